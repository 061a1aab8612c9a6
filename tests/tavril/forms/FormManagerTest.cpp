/*
 * Tests how the form manager turns requests into open forms. A normal form waits until its gate
 * has covered the screen and then replaces every open form, while a pop-up opens at once on top of
 * them. Small form classes close themselves, throw or change the screen at awkward moments, to
 * show that the manager finishes its gate and keeps serving requests. The fixture records the gate
 * and form events, and the frame counts follow the slow gate, which covers after three frames and
 * ends after six.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "tavril/forms/ScreensTestForms.h"

namespace {

using namespace screens_test;
using Manager = VelmoraGameFrameworkFormManager;

// Forms without templates: the manager's behaviour does not depend on what a form shows.
const char* kForms = R"(<forms>
  <form><name>intro</name><default>1</default><class>test.forms.RecordingForm</class><gate>none</gate></form>
  <form><name>menu</name><class>test.forms.RecordingForm</class><gate>slow</gate></form>
  <form><name>level</name><class>test.forms.RecordingForm</class><gate>slow</gate></form>
  <form><name>settings</name><class>test.forms.RecordingForm</class><popup>1</popup><gate>slow</gate></form>
  <form><name>help</name><class>test.forms.RecordingForm</class><popup>1</popup></form>
  <form><name>ghost</name><class>test.forms.NotRegistered</class><gate>slow</gate></form>
  <form><name>ghost_popup</name><class>test.forms.NotRegistered</class><popup>1</popup></form>
  <form><name>leaving</name><class>test.forms.LeavingForm</class><gate>slow</gate></form>
  <form><name>broken</name><class>test.forms.BrokenForm</class><gate>slow</gate></form>
  <form><name>shy</name><class>test.forms.ShyForm</class><gate>slow</gate></form>
  <form><name>acting</name><class>test.forms.ActingForm</class><gate>slow</gate></form>
  <form><name>broken_popup</name><class>test.forms.BrokenForm</class><popup>1</popup></form>
</forms>)";

// Closes itself as soon as it is open; notes whether its class's set-up ran on the closed form.
class LeavingForm : public VelmoraGameFrameworkAbstractForm {
  public:
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
    // The manager creates the form and the form is soon gone, so the test reads the result from
    // the class and not from an object.
    static inline int createdWhileDisposed = 0;

  protected:
    // A normal form is disposed inside close, so control returns to the opening code with a form
    // that is already dead. The set-up hook must not follow.
    void formOpened() override { close(); }
    void formCreated() override {
        if (formDisposed())
            ++createdWhileDisposed;
    }
};

// Closes itself on its own opening announcement; notes whether its opening hook ran on the closed form.
class ShyForm : public VelmoraGameFrameworkAbstractForm {
  public:
    ShyForm(Layer layer, Entry entry, const OptionalFormParams& params)
        : VelmoraGameFrameworkAbstractForm(std::move(layer), std::move(entry), params) {
        // Added in the constructor so that it is in place before the form announces its opening.
        // The close then falls between the announcement and the opening hook.
        listener_ = addEventListener("game_form_open", [this](platform::display::Event&) { close(); });
    }
    static inline int openedWhileDisposed = 0;

  protected:
    void formOpened() override {
        if (formDisposed())
            ++openedWhileDisposed;
    }

  private:
    platform::Connection listener_;
};

// Notes whether its action hook ran on the closed form.
class ActingForm : public VelmoraGameFrameworkAbstractForm {
  public:
    using VelmoraGameFrameworkAbstractForm::reportAction;
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
    static inline int actedWhileDisposed = 0;

  protected:
    void formAction(const std::string&) override {
        if (formDisposed())
            ++actedWhileDisposed;
    }
};

// Fails while opening, as a screen whose own set-up raises an error.
class BrokenForm : public VelmoraGameFrameworkAbstractForm {
  public:
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    // The exception leaves the hook in the middle of the opening, after the form has been
    // announced.
    void formOpened() override { throw std::runtime_error("no level data"); }
};

class FormManagerTest : public FormsFixture {
  protected:
    void SetUp() override {
        FormsFixture::SetUp();
        useForms(kForms);
        Manager::instance().addFormClass<LeavingForm>("test.forms.LeavingForm");
        Manager::instance().addFormClass<BrokenForm>("test.forms.BrokenForm");
        Manager::instance().addFormClass<ActingForm>("test.forms.ActingForm");
        // These counters are static and outlive a test, so each test has to start them from zero.
        ActingForm::actedWhileDisposed = 0;
        Manager::instance().addFormClass<ShyForm>("test.forms.ShyForm");
        ShyForm::openedWhileDisposed = 0;
        LeavingForm::createdWhileDisposed = 0;
        // Only the listed event types go into the events list, so tests can compare the whole list
        // with an expected sequence.
        record({VelmoraGameFrameworkEvent::GATE_START, VelmoraGameFrameworkEvent::GATE_CLOSE,
                VelmoraGameFrameworkEvent::GATE_FINISH, VelmoraGameFrameworkEvent::FORM_OPEN,
                VelmoraGameFrameworkEvent::FORM_CLOSE});
    }
    // Opens a normal form through the slow gate, to its end.
    void open(const std::string& name, OptionalFormParams params = std::nullopt) {
        Manager::instance().go(name, std::move(params));
        // Six frames take the slow gate through covering, the change of form and uncovering. The
        // check after it makes sure that the next request will not be refused because of a running
        // gate.
        frame(6);
        ASSERT_FALSE(VelmoraGameFrameworkGatesManager::instance().active());
    }
    static std::vector<bool> activeFlags() {
        std::vector<bool> out;
        // The flags come in stacking order, oldest form first, so they line up with the list of
        // open names.
        for (const auto& f : Manager::instance().forms()) out.push_back(f->active());
        return out;
    }
};

TEST_F(FormManagerTest, StartOpensTheDefaultFormWithinTheCall) {
    // No frame is advanced here: the unregistered gate name falls back to the default gate, which
    // covers and finishes within the call.
    Manager::instance().start();
    EXPECT_EQ(openNames(), (std::vector<std::string>{"intro"}));
    // The form opens inside the manager's handling of the cover, before this later listener hears it.
    EXPECT_EQ(events, (std::vector<std::string>{"game_gate_start", "game_form_open", "game_gate_close",
                                                "game_gate_finish"}));
    EXPECT_TRUE(logged("iniForm,intro"));
    EXPECT_TRUE(logged("Error create gate. Gate 'none' is not exist. Turn On Default Gate"));
    EXPECT_EQ(screens->numChildren(), 1);
    EXPECT_EQ(gates->numChildren(), 0);
}

TEST_F(FormManagerTest, ARepeatedRequestIsIgnoredAndHandsItsParamsToTheWaitingForm) {
    auto& m = Manager::instance();
    m.go("menu", FormParams{1});
    m.go("menu", FormParams{2});
    // Three frames bring the gate to its covered point, where the form is created. It receives the
    // parameters of the second request, although the first one started the gate.
    frame(3);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(top()->formParams(), (FormParams{2}));
    frame(3);
    // A single close event proves that the repeated request did not queue a second gate.
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_gate_close"), 1);

    // Once open, a request for the same name starts nothing until some form closes.
    m.go("menu", FormParams{3});
    EXPECT_FALSE(VelmoraGameFrameworkGatesManager::instance().active());
    // The third set of parameters is dropped too: only a form that is still waiting takes over new
    // ones.
    EXPECT_EQ(top()->formParams(), (FormParams{2}));
}

TEST_F(FormManagerTest, ANormalRequestDuringAGateIsRefused) {
    auto& m = Manager::instance();
    m.go("menu", FormParams{"first"});
    frame(1);
    m.go("level");
    EXPECT_TRUE(logged("Warnign ini Form 'level' - Becouse gate is active"));
    frame(5);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(top()->formParams(), (FormParams{"first"}));

    // Covered but not finished: still refused.
    m.go("level");
    // The gate had ended, so "level" was accepted. After three frames the form has changed but the
    // gate is still uncovering, which is the stretch tested next.
    frame(3);
    EXPECT_TRUE(VelmoraGameFrameworkGatesManager::instance().active());
    // The forms XML has no such name. The running gate is enough to refuse the request.
    m.go("menu_other");
    EXPECT_TRUE(logged("Warnign ini Form 'menu_other' - Becouse gate is active"));
}

TEST_F(FormManagerTest, PopupsOpenAtOnceOverTheOthersAndCountThemselves) {
    open("menu");
    auto& m = Manager::instance();
    // Removes the events of opening "menu", so that the next comparison sees the pop-up alone.
    events.clear();
    m.go("settings");
    EXPECT_EQ(events, (std::vector<std::string>{"game_form_open"}));  // no gate, its own gate ignored
    // The count a pop-up sees already includes itself: 1 for the first and 2 for the second.
    EXPECT_EQ(RecordingForm::popupsSeen, 1u);
    m.go("help");
    EXPECT_EQ(RecordingForm::popupsSeen, 2u);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu", "settings", "help"}));
    // Only the topmost form is active. When it closes, the one below it becomes active again.
    EXPECT_EQ(activeFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Manager::popupsAmount(), 2u);

    top()->close();
    frame(40);  // the close animation
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu", "settings"}));
    EXPECT_EQ(activeFlags(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Manager::popupsAmount(), 1u);
}

TEST_F(FormManagerTest, ANormalFormClosesEveryOpenFormOldestFirst) {
    open("menu");
    auto& m = Manager::instance();
    m.go("settings");
    m.go("help");
    // Cleared so that the journal holds just the change of screen: three closes, oldest first, and
    // only then the new form's two hooks.
    journal().clear();
    open("level");
    EXPECT_EQ(journal(), (std::vector<std::string>{"closed:menu", "closed:settings", "closed:help",
                                                   "opened:level", "created:level"}));
    EXPECT_EQ(openNames(), (std::vector<std::string>{"level"}));
    EXPECT_EQ(activeFlags(), (std::vector<bool>{true}));
    EXPECT_EQ(Manager::popupsAmount(), 0u);
    EXPECT_EQ(screens->numChildren(), 1);

    // The change cleared the name, so the level may ask for itself again and is replaced.
    auto first = top();
    open("level");
    EXPECT_EQ(openNames(), (std::vector<std::string>{"level"}));
    // Since "first" still holds the old form, its address cannot be reused, and a different
    // pointer really means a new object.
    EXPECT_NE(top(), first);
    EXPECT_TRUE(first->formDisposed());
}

TEST_F(FormManagerTest, APopupAcceptedDuringAGateLeavesTheGatedFormItsSlot) {
    open("menu");
    auto& m = Manager::instance();
    m.go("level", FormParams{7});
    frame(1);
    // The gate for "level" is one frame old. The pop-up opens over "menu" without waiting, and the
    // level's name and parameters must survive this second request.
    m.go("help");
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu", "help"}));
    frame(5);
    // When the gate covers, the new form closes the pop-up along with "menu", so the count returns
    // to 0.
    EXPECT_EQ(openNames(), (std::vector<std::string>{"level"}));
    EXPECT_EQ(top()->formParams(), (FormParams{7}));
    EXPECT_EQ(Manager::popupsAmount(), 0u);
}

TEST_F(FormManagerTest, AMissingFormClassLetsTheGateEndAndKeepsTheOpenForms) {
    open("menu");
    auto menu = top();
    auto& m = Manager::instance();
    m.go("ghost");
    // The full length of the slow gate. The class turns out to be missing at the covered point,
    // yet the gate must still uncover, or every later normal request would be refused.
    frame(6);
    EXPECT_FALSE(VelmoraGameFrameworkGatesManager::instance().active());
    EXPECT_TRUE(logged("Error: Form class 'test.forms.NotRegistered' of form 'ghost' is not exist"));
    // Nothing is closed for a form that cannot be built, so the old screen stays usable.
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(gates->numChildren(), 0);

    // A pop-up of no class leaves the count as it was.
    m.go("ghost_popup");
    EXPECT_EQ(Manager::popupsAmount(), 0u);

    // A name the forms XML lacks: logged once, then served from the cache; the default gate runs.
    m.go("nowhere");
    m.go("nowhere");
    auto ms = messages();
    EXPECT_EQ(std::count(ms.begin(), ms.end(), "Error: Form 'nowhere' is not found"), 1);
    // An unknown name still yields an entry object, and its exists flag tells it apart from a real
    // one.
    EXPECT_FALSE(m.entry("nowhere")->exists());
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu"}));
    EXPECT_FALSE(menu->formDisposed());

    // Later requests are still served.
    open("level");
    EXPECT_EQ(openNames(), (std::vector<std::string>{"level"}));
}

TEST_F(FormManagerTest, AFormThatClosesWhileOpeningIsNotSetUpOrStacked) {
    open("menu");
    open("leaving");
    EXPECT_EQ(LeavingForm::createdWhileDisposed, 0);
    // The list is empty, not back at "menu": the old screen was closed for the new form, which
    // then closed itself.
    EXPECT_TRUE(openNames().empty());
    open("shy");
    EXPECT_EQ(ShyForm::openedWhileDisposed, 0);
    EXPECT_TRUE(openNames().empty());
    EXPECT_EQ(screens->numChildren(), 0);
    // An ordinary request afterwards shows that the self-closing forms left no gate or name behind
    // that would block it.
    open("level");
    EXPECT_EQ(openNames(), (std::vector<std::string>{"level"}));
}

TEST_F(FormManagerTest, AFormThatFailsWhileOpeningLetsTheGateEndAndLaterRequestsBeServed) {
    open("menu");
    auto& m = Manager::instance();
    m.go("broken");
    // The form is created while frames advance, so an exception that escaped the manager would
    // surface here. For the pop-up below it would surface in go itself, because pop-ups open
    // within the call.
    EXPECT_NO_THROW(frame(6));
    EXPECT_FALSE(VelmoraGameFrameworkGatesManager::instance().active());
    EXPECT_EQ(gates->numChildren(), 0);
    EXPECT_TRUE(logged(
        "Error: Form class 'test.forms.BrokenForm' of form 'broken' could not be created,no level data"));
    // The failed form is released; the menu had closed when it announced its opening.
    EXPECT_TRUE(openNames().empty());
    EXPECT_EQ(screens->numChildren(), 0);

    open("menu");
    EXPECT_NO_THROW(m.go("broken_popup"));
    EXPECT_EQ(Manager::popupsAmount(), 0u);
    // A pop-up does not close what lies below it, so unlike the failed normal form it leaves
    // "menu" open, and it is not counted.
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu"}));
    m.go("help");
    EXPECT_EQ(openNames(), (std::vector<std::string>{"menu", "help"}));
}

TEST_F(FormManagerTest, AnActionWhoseListenerChangesTheScreenAtOnceSkipsTheClosedFormsHook) {
    open("acting");
    // The shared pointer keeps the object alive after the manager lets go of it, so its state can
    // still be read after the change of screen.
    auto acting = std::dynamic_pointer_cast<ActingForm>(Manager::instance().forms().back());
    ASSERT_TRUE(acting);
    // The intro's gate is not registered: the default gate changes the screen within the request.
    auto c = acting->addEventListener("game_form_action",
                                      [](platform::display::Event&) { Manager::instance().go("intro"); });
    // Called directly in place of a tap. The listener disposes the form while this call is still
    // running, so the code that follows the event has to notice that before it reaches the action
    // hook.
    acting->reportAction("play_btn");
    EXPECT_TRUE(acting->formDisposed());
    EXPECT_EQ(openNames(), (std::vector<std::string>{"intro"}));
    EXPECT_EQ(ActingForm::actedWhileDisposed, 0);
}

TEST_F(FormManagerTest, HooksRunOnTheBuiltClassInOrder) {
    open("menu");
    EXPECT_EQ(journal(), (std::vector<std::string>{"opened:menu", "created:menu"}));
    // Set-up that a screen does after the base's part of its creation is not there yet in formOpened.
    EXPECT_FALSE(RecordingForm::sawMemberInOpened);
    // By the end of the opening the member is set, so work that depends on it belongs in the later
    // hook.
    EXPECT_TRUE(top()->member);
}

TEST_F(FormManagerTest, AnnouncesItselfReadyOnTheFirstDepositaryReadyOnly) {
    int ready = 0;
    auto c = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_FORM_MANAGER_READY, [&](const auto&) { ++ready; });
    // The depositary event is sent by hand, twice. Only the first makes the manager announce
    // itself, so listeners can start their work there without guarding against a repeat.
    VelmoraGameFramework::instance().dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_READY);
    VelmoraGameFramework::instance().dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_READY);
    EXPECT_EQ(ready, 1);
}

}  // namespace
