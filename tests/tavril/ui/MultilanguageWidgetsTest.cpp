/*
 * Checks that the wrappers which put localised words on buttons and text fields follow the current
 * language. Each wrapper takes the widget's own text as its word id, shows the translation, and
 * renews it when FRAMEWORK_CHANGE_LANGUAGE goes out on the framework bus. The words and the
 * language live in the shared Loc instance, so the tests set the language there and read the
 * result from the widget.
 */
#include <gtest/gtest.h>

#include "platform/display/Button.h"
#include "platform/display/DisplayTestSupport.h"
#include "platform/display/TextField.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/ui/VelmoraGameMultilanguageButton.h"
#include "tavril/ui/VelmoraGameMultilanguageTextField.h"

namespace {

namespace display = platform::display;
using Loc = VelmoraGameFrameworkLocalisation;

class MultilanguageWidgetsTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        auto& loc = Loc::instance();
        ASSERT_EQ(loc.language(), "ENG");
        addWord("Credits", "Credits", "Разработчики");
        addWord("Rate Game", "Rate this game", "Оцените игру");
        // The placeholder is upper case in English and lower case in Russian, so one value has to
        // match both spellings.
        addWord("score", "Score: {VALUE}!", "Счёт: {value}!");
    }
    static void addWord(const std::string& id, const std::string& eng, const std::string& rus) {
        VelmoraGameFrameworkMultilanguageWord w(id);
        w.setENG(eng);
        w.setRUS(rus);
        Loc::instance().addWord(w);
    }
    static std::shared_ptr<display::Button> button(const std::string& caption) {
        auto b = std::make_shared<display::Button>(display_test::solidTexture(40, 20), caption);
        b->setName("play_btn");
        return b;
    }
    static std::shared_ptr<display::TextField> field(const std::string& text) {
        return std::make_shared<display::TextField>(200.f, 40.f, text);
    }
};

TEST_F(MultilanguageWidgetsTest, ButtonsAndFieldsFollowTheLanguage) {
    struct Case {
        const char* label;  // the button's label
        const char* text;   // the field's editor text
        bool uppercase;
        const char* eng;
        const char* rus;
    };
    // Upper case is applied after translation: "Rate Game" finds "Rate this game" and shows "RATE
    // THIS GAME", and Cyrillic letters need the same. An id with no word, such as "Untranslated",
    // shows as it is in both languages.
    const Case cases[] = {
        {"Credits", "Credits\r\r", false, "Credits", "Разработчики"},  // the field's id loses its returns
        {"Rate Game", "Rate Game", true, "RATE THIS GAME", "ОЦЕНИТЕ ИГРУ"},
        {"", "", false, "", ""},  // no caption: no word, no label
        {"Untranslated", "Untranslated", false, "Untranslated", "Untranslated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The round before ended in Russian, and the wrappers below show the language in force
        // when they are made.
        Loc::instance().setLanguage("ENG");
        auto b = button(c.label);
        auto f = field(c.text);
        VelmoraGameMultilanguageButton wb(b, c.uppercase);
        VelmoraGameMultilanguageTextField wf(f, c.uppercase);
        EXPECT_EQ(b->text(), c.eng);
        EXPECT_EQ(f->text(), c.eng);
        EXPECT_TRUE(f->autoScale());
        EXPECT_EQ(wb.name(), "play_btn");

        Loc::instance().setLanguage("RUS");
        EXPECT_EQ(b->text(), c.rus);
        EXPECT_EQ(f->text(), c.rus);
    }
}

TEST_F(MultilanguageWidgetsTest, AValueFillsThePlaceholderInAnyCase) {
    auto b = button("score");
    auto f = field("score");
    VelmoraGameMultilanguageButton wb(b);
    VelmoraGameMultilanguageTextField wf(f);
    EXPECT_EQ(b->text(), "Score: {VALUE}!");  // no value yet: the placeholder shows

    wb.setValue("12");
    // "$1" would be a group reference in a regex replacement string; the field has to show it as
    // plain text.
    wf.setValue("$1");
    EXPECT_EQ(b->text(), "Score: 12!");
    EXPECT_EQ(f->text(), "Score: $1!");
    Loc::instance().setLanguage("RUS");
    EXPECT_EQ(b->text(), "Счёт: 12!");

    // A new id is translated at once, here into Russian. Its word has no placeholder, so the value
    // set earlier does not appear.
    wf.setId("Credits");
    EXPECT_EQ(f->text(), "Разработчики");
}

TEST_F(MultilanguageWidgetsTest, RawTextAndSwitchingOffTheLanguage) {
    auto f = field("Credits");
    VelmoraGameMultilanguageTextField wf(f);
    auto& fw = VelmoraGameFramework::instance();
    // Taken with wf subscribed. Switching off, on and on again must end at this same count, so the
    // second switching on must not subscribe twice.
    const auto before = fw.bus().listenerCount(VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE);

    // Raw text lasts until the next language change: the wrapper keeps its id, so "Credits" is
    // then translated again.
    wf.setText("3 / 25");
    EXPECT_EQ(f->text(), "3 / 25");
    Loc::instance().setLanguage("RUS");
    EXPECT_EQ(f->text(), "Разработчики");

    wf.setMultilanguage(false);
    Loc::instance().setLanguage("ENG");
    EXPECT_EQ(f->text(), "Разработчики");

    wf.setMultilanguage(true);
    wf.setMultilanguage(true);
    EXPECT_EQ(f->text(), "Разработчики");  // switching on shows nothing by itself
    EXPECT_EQ(fw.bus().listenerCount(VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE), before);
    // English is already set, but wf missed that change while it was off. The text turns to
    // "Credits" because setting the same language again still sends the change.
    Loc::instance().setLanguage("ENG");
    EXPECT_EQ(f->text(), "Credits");
}

TEST_F(MultilanguageWidgetsTest, AWrapperGoneDuringALanguageChangeIsNotCalled) {
    auto f = field("Credits");
    auto wf = std::make_unique<VelmoraGameMultilanguageTextField>(f);
    auto b = button("Credits");
    auto wb = std::make_unique<VelmoraGameMultilanguageButton>(b);
    // A listener that came first drops both wrappers while the change is delivered (a screen closing).
    auto c = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE, [&](const auto&) {
            wf.reset();
            wb.reset();
        });
    // The wrappers subscribed before this listener: make them come later by subscribing again.
    auto f2 = field("Credits");
    auto late = std::make_unique<VelmoraGameMultilanguageTextField>(f2);
    auto c2 = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE, [&](const auto&) { late.reset(); });
    auto f3 = field("Credits");
    auto last = std::make_unique<VelmoraGameMultilanguageTextField>(f3);

    Loc::instance().setLanguage("RUS");
    // Russian on f2 means late got the change before c2 reset it; the other way round it would
    // still read "Credits". f3 shows that destroying wrappers in the middle of a delivery does not
    // stop it from reaching one that subscribed later.
    EXPECT_EQ(f2->text(), "Разработчики");
    EXPECT_EQ(f3->text(), "Разработчики");
    EXPECT_EQ(late, nullptr);

    // Disposed wrappers let go of their widget and ignore later changes.
    last->dispose();
    EXPECT_EQ(last->textFiled(), nullptr);
    Loc::instance().setLanguage("ENG");
    EXPECT_EQ(f3->text(), "Разработчики");
}

}  // namespace
