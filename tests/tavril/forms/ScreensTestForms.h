/*
 * Provides the form, gate and asset classes that screen tests run against, and a fixture that
 * wires them into the framework's managers. A test usually calls loadAssets(), then useForms()
 * with its own XML, and drives time with frame(). The forms write each hook call into one shared
 * journal, which the test compares with the expected order. The gate spreads its work over six
 * frames, so the states before, during and after the cover can be observed.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/display/DisplayTestSupport.h"
#include "platform/display/Quad.h"
#include "tavril/depositary/VelmoraDepositaryType.h"
#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

namespace screens_test {

namespace display = platform::display;

// What the test forms' hooks saw, in order: "opened:<name>", "closed:<name>", "action:<name>:<value>",
// "created:<name>".
inline std::vector<std::string>& journal() {
    // An inline function's static is one object for the whole program, so the forms and the tests
    // write to and read from the same list. It outlives each test, which is why SetUp() clears it.
    static std::vector<std::string> j;
    return j;
}

// A form class that writes its hooks into the journal and notes what it saw while opening.
class RecordingForm : public VelmoraGameFrameworkAbstractForm {
  public:
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
    // Static, so a test can read it without a pointer to the form and after the form has gone.
    static inline unsigned popupsSeen = 0;
    static inline bool sawMemberInOpened = false;
    bool member = false;  // set where a screen's own construction would set it, after the base's part

    using VelmoraGameFrameworkAbstractForm::reportAction;

  protected:
    // The popup count is taken while the hook runs, so a test learns whether the manager had
    // already counted this form at that moment.
    void formOpened() override {
        popupsSeen = VelmoraGameFrameworkFormManager::popupsAmount();
        // True only when formCreated() ran on this object before formOpened(), because that is
        // where member is set.
        sawMemberInOpened = member;
        journal().push_back("opened:" + formStructure()->name());
    }
    void formCreated() override {
        member = true;
        journal().push_back("created:" + formStructure()->name());
    }
    void formClosed() override {
        // The suffix appears when the game container is missing or no longer attached to a parent.
        // A test that expects plain "closed:name" therefore also checks that the hook runs before
        // the container is taken away.
        journal().push_back("closed:" + formStructure()->name() +
                            (gameContainer() && gameContainer()->parent() ? "" : " (no game container)"));
    }
    void formAction(const std::string& value) override {
        journal().push_back("action:" + formStructure()->name() + ":" + value);
    }
};

// Covers three frames after it starts and finishes three frames after that.
class SlowGate : public VelmoraGameFrameworkAbstractGate {
  public:
    static constexpr const char* NAME = "slow";
    using VelmoraGameFrameworkAbstractGate::VelmoraGameFrameworkAbstractGate;

  protected:
    // Replaces the base engine, so close() and finish() must be called from here or the gate would
    // never end. The second delay is set only when the first has run, which puts the finish at
    // frame six.
    void engine() override {
        addChild(std::make_shared<display::Quad>(768.f, 1364.f));
        // The delayed calls hold a raw this, so each checks the weak pointer first and does
        // nothing if the gate has been destroyed. A shared pointer here would keep the gate alive
        // until the delays ran.
        std::weak_ptr<display::DisplayObject> weak = shared_from_this();
        VelmoraGameFramework::instance().delay(
            [this, weak] {
                if (!weak.lock())
                    return;
                close();
                VelmoraGameFramework::instance().delay(
                    [this, weak] {
                        if (weak.lock())
                            finish();
                    },
                    3);
            },
            3);
    }
};

// The fixture's atlas page with its layout table.
class TestFormDepositary : public VelmoraGameFrameworkAbstractAtlasDepositary {
  public:
    TestFormDepositary()
        : VelmoraGameFrameworkAbstractAtlasDepositary("depositary_test", {"dep/xml/test_form.xml"},
                                                      {"dep/png/test_form.png"}, {},
                                                      "dep/layouts/test_form.json") {}
};

// Screens over the fixture's assets: the screen layer on the stage, the test gate and form class
// registered, the forms XML given.
class FormsFixture : public ScreensFixture {
  protected:
    // The base part must come first: it resets the managers and creates stage_, and what is
    // registered or attached below would otherwise be lost or have no stage.
    void SetUp() override {
        ScreensFixture::SetUp();
        journal().clear();
        RecordingForm::popupsSeen = 0;
        // No overwrite option is given, so copying throws if a file of the same name is already in
        // the package folder.
        std::filesystem::copy(std::filesystem::path(TB_SOURCE_DIR) / "tests/tavril/forms/fixtures",
                              root_ / "package", std::filesystem::copy_options::recursive);
        screens = std::make_shared<display::Sprite>();
        gates = std::make_shared<display::Sprite>();
        // Later children are drawn over earlier ones, so the gates layer has to be added after the
        // screens to cover them.
        stage_->addChild(screens);
        stage_->addChild(gates);
        VelmoraGameFrameworkGatesManager::instance().setGateContainer(gates);
        VelmoraGameFrameworkGatesManager::instance().add<SlowGate>();
        auto& manager = VelmoraGameFrameworkFormManager::instance();
        manager.addFormClass<RecordingForm>("test.forms.RecordingForm");
    }

    // Loads the fixture's depositary through the asset store.
    void loadAssets() {
        auto& store = VelmoraGameFrameworkDepositaryManager::instance();
        bool ready = false;
        auto c = store.addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                        [&](const auto&) { ready = true; });
        store.add(VelmoraDepositaryType::of<TestFormDepositary>("TestFormDepositary"));
        // Each round moves the display frames, the pending loads and the native delays, as loading
        // may wait on any of them. The limit of 200 rounds turns a load that never completes into
        // a failure instead of an endless loop.
        for (int i = 0; i < 200 && !ready; ++i) {
            frame();
            drainLoads();
            VelmoraGameFrameworkAddons::instance().nativeDelays().frame();
        }
        // A fatal assertion leaves only this helper; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(ready);
    }

    // Hands the form manager the screens layer and the parsed document. With XML that does not
    // parse, the manager is left without either.
    void useForms(const std::string& formsXml) {
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(formsXml.c_str()));
        VelmoraGameFrameworkFormManager::instance().ini(screens, doc);
    }

    // Null has two meanings here: no form is open, or the last one in the list is not a
    // RecordingForm.
    std::shared_ptr<RecordingForm> top() const {
        const auto& forms = VelmoraGameFrameworkFormManager::instance().forms();
        return forms.empty() ? nullptr : std::dynamic_pointer_cast<RecordingForm>(forms.back());
    }
    // Names come in the manager's list order, so the last one belongs to the form that top() looks
    // at.
    std::vector<std::string> openNames() const {
        std::vector<std::string> out;
        for (const auto& f : VelmoraGameFrameworkFormManager::instance().forms())
            out.push_back(f->formStructure()->name());
        return out;
    }

    std::shared_ptr<display::Sprite> screens;
    std::shared_ptr<display::Sprite> gates;
};

}  // namespace screens_test
