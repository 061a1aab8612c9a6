/*
 * Tests how a form is built from its XML entry and its asset, and how it then behaves until it is
 * disposed. Each test opens a form by name through the manager, which puts it on the shared stage,
 * and then inspects its elements, taps it or advances frames. Log lines, the hooks' journal and
 * event listeners show what happened and in which order. Normal forms here open and close within
 * the call, while pop-ups need frames for their animations, so the frame counts matter.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/forms/ScreensTestForms.h"
#include "tavril/ui/VelmoraGameMultilanguageButton.h"
#include "tavril/ui/VelmoraGameMultilanguageTextField.h"

namespace {

using namespace screens_test;
using Manager = VelmoraGameFrameworkFormManager;

// Each entry sets up one situation. In "menu", "ghost" and "broken" are items that yield no
// element. "anchors" names the same child again and again, so that each item shows one combination
// of edges from the same starting place. The three forms after it differ in what their asset
// provides, and the last two are pop-ups, which have no gate entry because they open without one.
const char* kForms = R"(<forms>
  <form><name>menu</name><class>test.forms.RecordingForm</class><asset>AssetFormTest</asset><gate>none</gate>
    <structure>
      <item><name>bg</name><below>1</below></item>
      <item><name>title</name></item>
      <item><name>note</name><caption>Rate Game</caption><font><name>DejaVu Sans Mono</name><size>24</size>
        <color>0x00FF00</color><align>right</align><uppercase>1</uppercase></font></item>
      <item><name>play_btn</name><sound>AssetSoundClick</sound><caption>Credits</caption>
        <font><size>18</size><color>0xFFFFFF</color></font></item>
      <item><name>one_btn</name></item>
      <item><name>spark</name><framerate>24</framerate></item>
      <item><name>ghost</name></item>
      <item><name>broken</name></item>
    </structure></form>
  <form><name>anchors</name><class>test.forms.RecordingForm</class><asset>AssetFormTest</asset><gate>none</gate>
    <structure>
      <item><name>badge</name><top>10</top></item>
      <item><name>badge</name><bottom>10</bottom></item>
      <item><name>badge</name><top>10</top><bottom>10</bottom></item>
      <item><name>badge</name><left>5</left></item>
      <item><name>badge</name><right>8</right></item>
      <item><name>badge</name><left>5</left><right>8</right></item>
      <item><name>badge_half</name><right>0</right><bottom>0.5</bottom></item>
      <item><name>badge</name><top>-2.5</top></item>
    </structure></form>
  <form><name>moved</name><class>test.forms.RecordingForm</class><asset>AssetFormMoved</asset><gate>none</gate>
    <structure><item><name>bg</name></item></structure></form>
  <form><name>whole</name><class>test.forms.RecordingForm</class><asset>AssetFormWithoutForm</asset>
    <gate>none</gate><structure><item><name>bg</name></item></structure></form>
  <form><name>bare</name><class>test.forms.RecordingForm</class><asset>AssetNowhere</asset><gate>none</gate>
    <structure><item><name>bg</name></item></structure></form>
  <form><name>settings</name><class>test.forms.RecordingForm</class><asset>AssetFormTest</asset>
    <popup>1</popup><popup_bg_alpha>0.5</popup_bg_alpha><popup_bg_color>0x000000</popup_bg_color>
    <structure><item><name>one_btn</name></item></structure></form>
  <form><name>help</name><class>test.forms.RecordingForm</class><asset>AssetFormTest</asset>
    <popup>1</popup><popup_tween>bottom</popup_tween><structure><item><name>one_btn</name></item></structure></form>
</forms>)";

// Gives every test the assets, the forms above and a single translated word, "Credits". Any other
// text therefore has no translation and is shown as written.
class AbstractFormTest : public FormsFixture {
  protected:
    void SetUp() override {
        FormsFixture::SetUp();
        loadAssets();
        useForms(kForms);
        VelmoraGameFrameworkLocalisation::instance();
        VelmoraGameFrameworkMultilanguageWord credits("Credits");
        credits.setENG("Credits");
        credits.setRUS("Разработчики");
        VelmoraGameFrameworkLocalisation::instance().addWord(credits);
    }
    std::shared_ptr<RecordingForm> open(const std::string& name) {
        // The normal forms here name the gate "none", so the form is already open when go returns
        // and no frame has to pass first.
        Manager::instance().go(name);
        auto t = top();
        // An ASSERT cannot be used in a function that returns a value, so a missing form is
        // reported here and the null pointer is still handed back.
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Both phases use the same point with no frame between them, so the touch counts as a press
    // and release on one element. The coordinates are those of the stage.
    void tap(float x, float y) {
        stage_->handlePointer(display::TouchPhase::Began, x, y);
        stage_->handlePointer(display::TouchPhase::Ended, x, y);
    }
};

TEST_F(AbstractFormTest, BuildsTheItemsFromTheTemplate) {
    auto form = open("menu");
    ASSERT_NE(form->virtualTemplate(), nullptr);
    EXPECT_EQ(form->virtualTemplate()->name(), "form");

    // Lists in item order; the missing child and the item without pictures are left out.
    ASSERT_EQ(form->formSprites().size(), 1u);
    // The eight items give six elements: "bg" is the sprite, "title" and "note" the fields,
    // "play_btn" and "one_btn" the buttons and "spark" the movie. The other two leave only a log
    // line, and neither stops the items around it from being built.
    ASSERT_EQ(form->formTextFields().size(), 2u);
    ASSERT_EQ(form->formButtons().size(), 2u);
    ASSERT_EQ(form->formMovies().size(), 1u);
    EXPECT_TRUE(logged("Warning. Structure 'AssetFormTestTemplate' don't have 'ghost' "));
    EXPECT_TRUE(
        logged("Error. iniFormElement. 'AssetNoPictures' Error Initialise Form Element,no pictures "
               "named 'AssetNoPictures'"))
        << ::testing::PrintToString(messages());

    // Layers: the background below the game container, the rest above it.
    auto bg = form->getFormImageByName("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->parent(), form->formContainerBelow().get());
    // A difference of exactly one means the three containers are direct neighbours, with no other
    // child between them.
    EXPECT_EQ(form->getChildIndex(form->formContainerBelow().get()) + 1,
              form->getChildIndex(form->gameContainer().get()));
    EXPECT_EQ(form->getChildIndex(form->gameContainer().get()) + 1,
              form->getChildIndex(form->formContainerAbove().get()));

    // Placement: the picture's corner, rounded half up; scale kept; rotation not applied.
    struct Placed {
        const display::DisplayObject* element;
        float x, y, sx;
    };
    auto play = form->getFormButtonByName("play_btn");
    auto spark = form->getFormMovieByName("spark");
    auto title = form->getFormTextFieldByName("title");
    ASSERT_TRUE(play && spark && title);
    // Each row holds the expected x, y and horizontal scale. Exact comparison is possible because
    // rounding leaves whole numbers.
    const Placed placed[] = {{title.get(), 101, 49, 1}, {play.get(), 200, 300, 1}, {spark.get(), -2, 3, 2}};
    for (const auto& p : placed) {
        EXPECT_EQ(p.element->x(), p.x) << p.element->name();
        EXPECT_EQ(p.element->y(), p.y) << p.element->name();
        EXPECT_EQ(p.element->scaleX(), p.sx) << p.element->name();
        EXPECT_EQ(p.element->rotation(), 0) << p.element->name();
    }

    // Buttons: two pictures up and down without shrinking, one picture shrinks to 0.9.
    EXPECT_NE(play->upState(), play->downState());
    EXPECT_FLOAT_EQ(play->scaleWhenDown(), 1.f);
    auto one = form->getFormButtonByName("one_btn");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->upState(), one->downState());
    EXPECT_FLOAT_EQ(one->scaleWhenDown(), 0.9f);
    EXPECT_TRUE(one->useHandCursor());

    // The clip plays in the juggler from its first frame at the item's rate; none of the pictures takes
    // touches.
    EXPECT_EQ(spark->numFrames(), 3);
    EXPECT_DOUBLE_EQ(spark->fps(), 24);
    EXPECT_TRUE(stage_->juggler().contains(spark.get()));
    EXPECT_FALSE(spark->touchable());
    EXPECT_FALSE(bg->touchable());
}

TEST_F(AbstractFormTest, TextFieldsTakeTheItemsFontElseTheRecords) {
    auto form = open("menu");
    auto title = form->getFormTextFieldByName("title");
    auto note = form->getFormTextFieldByName("note");
    ASSERT_TRUE(title && note);

    EXPECT_EQ(title->text(), "Credits");  // the record's text, carriage return gone, translated
    EXPECT_EQ(title->fontName(), "DejaVu Sans");
    EXPECT_EQ(title->fontSize(), 30);
    EXPECT_EQ(title->color(), 0xFF0000u);
    EXPECT_EQ(title->hAlign(), display::HAlign::Left);
    EXPECT_EQ(title->boxWidth(), 300);
    EXPECT_FALSE(title->touchable());

    EXPECT_EQ(note->text(), "RATE GAME");  // the caption, upper case (no translation registered)
    EXPECT_EQ(note->fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(note->fontSize(), 24);
    EXPECT_EQ(note->color(), 0x00FF00u);
    EXPECT_EQ(note->hAlign(), display::HAlign::Right);

    // Words, buttons and fields follow the language.
    auto play = form->getFormButtonByName("play_btn");
    EXPECT_EQ(play->text(), "Credits");
    // The switch reaches a form that is already open. "title" takes its text from the asset's
    // record and "play_btn" from its caption, but both hold the registered word, so both change
    // together.
    VelmoraGameFrameworkLocalisation::instance().setLanguage("RUS");
    EXPECT_EQ(play->text(), "Разработчики");
    EXPECT_EQ(title->text(), "Разработчики");
    ASSERT_NE(form->getFormMultilanguageButtonByName("play_btn"), nullptr);
    // The multilanguage wrappers refer to the very objects the plain lookups return, so a change
    // made through one is seen through the other.
    EXPECT_EQ(form->getFormMultilanguageButtonByName("play_btn")->button(), play);
    EXPECT_EQ(form->getFormMultilanguageTextFieldByName("note")->textFiled(), note);

    // A record's empty alignment with no item becomes "center".
    VirtualDisplayObject record(std::make_shared<const nlohmann::json>(
        nlohmann::json{{"t", 2}, {"w", 50}, {"h", 20}, {"txt", "x"}, {"fa", ""}}));
    EXPECT_EQ(VelmoraGameFrameworkAbstractForm::getTextFieldByVirtualObject(record)->hAlign(),
              display::HAlign::Center);
}

TEST_F(AbstractFormTest, LookupsOfMissingNamesLogAndGiveNone) {
    auto form = open("menu");
    struct Case {
        bool found;
        const char* message;
    };
    // The lookups run while this table is filled, so every message is already logged when the loop
    // starts. The last row asks for an item that the XML does list but that produced no element:
    // it is answered like an unknown name.
    const Case cases[] = {
        {form->getFormButtonByName("nope") != nullptr,
         "Error. getFormButtonByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormImageByName("nope") != nullptr,
         "Error. getFormImageByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormMovieByName("nope") != nullptr,
         "Error. getFormMovieByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormTextFieldByName("nope") != nullptr,
         "Error. getFormtextByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormMultilanguageButtonByName("nope") != nullptr,
         "Error. getFormMultilanguageButtonByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormMultilanguageTextFieldByName("nope") != nullptr,
         "Error. getFormMultilanguageTextFieldByName. 'nope' is not exist on form. Check asset file"},
        {form->getFormImageByName("broken") != nullptr,
         "Error. getFormImageByName. 'broken' is not exist on form. Check asset file"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.found) << c.message;
        EXPECT_TRUE(logged(c.message)) << c.message;
    }
}

TEST_F(AbstractFormTest, AnchorsItemsToTheVisibleEdges) {
    auto form = open("anchors");
    const auto& s = form->formSprites();
    // Seven of the eight items name the same child, yet each gets a sprite of its own. Stopping
    // here on a wrong size also protects the indexing below.
    ASSERT_EQ(s.size(), 8u);
    // An anchor is measured from the visible edge to the nearest side of the picture. For bottom
    // 10 that gives 1364 - 10 - 20 = 1334, and for right 8 it gives 768 - 8 - 40 = 720. When both
    // opposite edges are given, bottom wins over top and right over left, as the third and sixth
    // cases show. An axis without an anchor keeps the template's position.
    struct Case {
        float x, y;
    };
    // The badge is 40 by 20 at (300, 700); the half one 20 by 10. Visible area: 768 by 1364.
    const Case cases[] = {{300, 10},  {300, 1334}, {300, 1334}, {5, 700},
                          {720, 700}, {720, 700},  {748, 1354}, {300, -2}};
    // The last two cases show the rounding. The half badge lands at 1364 - 0.5 - 10 = 1353.5,
    // which becomes 1354, and a top of -2.5 becomes -2, not -3: halves go up, not away from zero.
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i]->x(), cases[i].x) << "item " << i;
        EXPECT_EQ(s[i]->y(), cases[i].y) << "item " << i;
    }
    EXPECT_EQ(s[1]->y() + s[1]->height(), 1354);  // bottom 10: the lower edge 10 above the bottom
}

TEST_F(AbstractFormTest, TemplatesMoveTheLayersOrAreMissing) {
    auto moved = open("moved");
    EXPECT_EQ(moved->formContainerAbove()->x(), 10);
    EXPECT_EQ(moved->formContainerAbove()->y(), 20);
    EXPECT_EQ(moved->gameContainer()->y(), 20);
    // The sprite's position is relative to its layer. The layer carries the template's offset and
    // the sprite keeps its own 5, so the offset is not counted twice.
    EXPECT_EQ(moved->formSprites().at(0)->x(), 5);

    auto whole = open("whole");
    EXPECT_TRUE(
        logged("Error VelmoraGameFrameworkAbstractForm: In virtual class 'test.forms.RecordingForm' "
               "movie 'form' is not exist"));
    // A missing "form" child is logged but is not fatal: the item is still found and built.
    EXPECT_EQ(whole->formSprites().size(), 1u);

    // With no asset at all the form still opens and joins the screen, only without a template or
    // elements.
    auto bare = open("bare");
    EXPECT_TRUE(
        logged("Error VelmoraGameFrameworkAbstractForm: Virtual Display Object "
               "'test.forms.RecordingForm' is not exist"));
    EXPECT_TRUE(logged("Warning. Structure don't exist"));
    EXPECT_EQ(bare->virtualTemplate(), nullptr);
    EXPECT_EQ(bare->parent(), screens.get());
    EXPECT_TRUE(bare->formSprites().empty());
}

TEST_F(AbstractFormTest, AButtonReportsItsItemNameAfterItsClickSound) {
    auto form = open("menu");
    std::string heard;
    auto c = form->addEventListener("game_form_action", [&](display::Event& e) {
        heard = static_cast<VelmoraGameFrameworkAbstractForm::ActionEvent&>(e).value();
        // Writing into the same list as the log gives the event a place among the messages, which
        // is what allows the order check further down.
        lines.push_back({"system", "action event"});
    });
    // Drops what opening the form wrote, so that only the tap's effects remain.
    journal().clear();
    lines.clear();
    // The button's corner is at (200, 300), so this point lies just inside it.
    tap(210, 305);
    EXPECT_EQ(journal(), (std::vector<std::string>{"action:menu:play_btn"}));
    EXPECT_EQ(heard, "play_btn");
    // The click sound is asked for first (this run has no sound library, so the asset store says so).
    auto ms = messages();
    auto sound =
        std::find(ms.begin(), ms.end(),
                  "Warning: VelmoraGameFrameworkDepositaryManager.getMedia('AssetSoundClick') Media is "
                  "not exist");
    auto action = std::find(ms.begin(), ms.end(), "action event");
    EXPECT_TRUE(sound != ms.end() && action != ms.end() && sound < action) << ::testing::PrintToString(ms);

    tap(410, 310);
    EXPECT_EQ(journal().back(), "action:menu:one_btn");

    // A closing pop-up no longer reacts, though it is still on the screen.
    auto settings = open("settings");
    // A pop-up starts at scale 0. These frames let it reach full size, so that its button is where
    // the tap goes.
    frame(40);
    tap(410, 310);
    EXPECT_EQ(journal().back(), "action:settings:one_btn");
    settings->close();
    journal().clear();
    tap(410, 310);
    EXPECT_TRUE(journal().empty());
    // No frame has passed since the close, so its animation has not run and the form still exists.
    // The empty journal above therefore comes from the closing state, not from the form being
    // gone.
    EXPECT_FALSE(settings->formDisposed());
}

TEST_F(AbstractFormTest, DisposalAnnouncesTheCloseBeforeTheHookAndReleasesEverything) {
    auto form = open("menu");
    std::vector<std::string> order;
    std::any value;
    auto c = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FORM_CLOSE, [&](const VelmoraGameFrameworkEvent& e) {
            order.push_back("bus close " + *e.get<std::string>("name"));
            // An event without a value leaves this empty, which keeps it distinct from a close
            // that passed one.
            value = e.data().count("value") ? e.data().at("value") : std::any();
        });
    auto c2 = form->addEventListener(VelmoraGameFrameworkEvent::FORM_CLOSE,
                                     [&](display::Event&) { order.push_back("form close"); });
    // These pointers are taken before the close because the form empties its lists on disposal.
    // Holding them keeps the objects alive for the checks afterwards.
    auto play = form->getFormButtonByName("play_btn");
    auto spark = form->getFormMovieByName("spark");
    auto container = form->gameContainer();
    journal().clear();

    // This is a normal form, so it is disposed before the call returns and no frame is needed.
    form->close(std::string("done"));
    order.push_back(journal().empty() ? "" : journal().back());
    EXPECT_EQ(order, (std::vector<std::string>{"bus close menu", "form close", "closed:menu"}));
    EXPECT_EQ(std::any_cast<std::string>(value), "done");
    EXPECT_TRUE(form->formDisposed());
    EXPECT_TRUE(play->isDisposed());
    EXPECT_TRUE(container->isDisposed());
    EXPECT_FALSE(stage_->juggler().contains(spark.get()));
    EXPECT_EQ(screens->numChildren(), 0);
    EXPECT_TRUE(form->formButtons().empty());

    form->close();  // a late close does nothing
    form->disposeForm();
    // Neither late call announced a second close, so the listeners added nothing.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(AbstractFormTest, PopupsFadeTheirBackdropInAfterTwentyFrames) {
    open("moved");
    auto settings = open("settings");
    auto backdrop = settings->popupBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(settings->getChildIndex(backdrop.get()), 0);
    EXPECT_EQ(backdrop->color(), 0x000000u);
    EXPECT_EQ(backdrop->quadWidth(), 768);
    // Scaled about its centre.
    EXPECT_FLOAT_EQ(settings->pivotX(), 384);
    EXPECT_FLOAT_EQ(settings->x(), 384);
    EXPECT_FLOAT_EQ(settings->scaleX(), 0);

    frame(20);
    // The fade's delay is checked on both sides: after 20 frames the backdrop is still fully
    // clear, and one frame later it has begun to show. The 30 frames after that take it to the 0.5
    // given in the XML.
    EXPECT_EQ(backdrop->alpha(), 0);
    frame(1);
    EXPECT_GT(backdrop->alpha(), 0);
    frame(30);
    EXPECT_FLOAT_EQ(backdrop->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(settings->scaleX(), 1);

    // A second pop-up: its backdrop stays clear and still takes the touches meant for what lies below.
    auto help = open("help");
    EXPECT_FLOAT_EQ(help->y(), 1364);  // slides up from the lower edge
    frame(60);
    EXPECT_EQ(help->popupBackdrop()->alpha(), 0);
    // The form rests at half of 1364. Its pivot is at its centre, so it starts with the centre on
    // the lower edge and ends with it in the middle of the screen.
    EXPECT_FLOAT_EQ(help->y(), 682);
    // The point is in the corner, away from the button. The topmost pop-up's backdrop answers
    // there, although its alpha is 0 and the first pop-up has a backdrop too.
    auto* hit = stage_->hitTest({5, 5});
    EXPECT_EQ(hit, help->popupBackdrop().get());
}

TEST_F(AbstractFormTest, APopupClosedEarlySkipsTheBackdropFade) {
    auto settings = open("settings");
    // Ten frames are fewer than the twenty the backdrop waits, so the close comes before any
    // fade-in has started.
    frame(10);
    settings->close();
    // Fixes the length of this short close: the form is still there 15 frames after the call and
    // is disposed on the 16th.
    frame(15);
    EXPECT_FALSE(settings->formDisposed());
    frame(1);
    EXPECT_TRUE(settings->formDisposed());
    EXPECT_EQ(Manager::popupsAmount(), 0u);
}

TEST_F(AbstractFormTest, AClosingPopupIsDisposedAtOnceByANormalForm) {
    open("moved");
    auto settings = open("settings");
    frame(40);
    // Notes one entry per close announcement, in order, so the list shows both how many closes
    // there were and which of them carried a value.
    std::vector<bool> hadValue;
    auto c = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FORM_CLOSE,
        [&](const VelmoraGameFrameworkEvent& e) { hadValue.push_back(e.data().count("value") > 0); });
    // The close is given a value, but the form is disposed by the next screen before its animation
    // ends. The pop-up's announcement then comes without that value.
    settings->close(1);
    // Three frames leave the close animation unfinished, which is the state that the next form has
    // to deal with.
    frame(3);
    EXPECT_FALSE(settings->formDisposed());
    open("bare");
    EXPECT_TRUE(settings->formDisposed());
    EXPECT_EQ(hadValue, (std::vector<bool>{false, false}));  // the old screen, then the pop-up: no value
    frame(40);                                               // its close animation has nothing left to do
    EXPECT_EQ(openNames(), (std::vector<std::string>{"bare"}));
}

}  // namespace
