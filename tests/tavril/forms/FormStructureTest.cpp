/*
 * Checks how one form's entry in a forms XML document is turned into numbers, flags, colours and a
 * list of items. The tests build a small document in memory, open a FormStructure on it by form
 * name and compare what the getters return, including the values given for missing or unreadable
 * text. The items come from structure(), which hands them back in document order, so the tests
 * address them by index. The number reader is tested by itself first, since flags, alpha, colours
 * and sizes are all written as text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tavril/forms/FormStructure.h"
#include "tavril/forms/FormStructureItem.h"

namespace {

// A parse failure marks the test as failed but does not stop it: the document is still returned,
// so the getters then run on whatever was parsed.
std::shared_ptr<pugi::xml_document> doc(const char* xml) {
    auto d = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(d->load_string(xml));
    return d;
}

TEST(FormStructureTest, ReadsNumbersAsTheRuntimeDoes) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blank text counts as 0, while text that is not wholly a number gives no value: "12px" is not
    // read as 12. Hexadecimal works with either case of the prefix, so "0x00FF00" gives 65280, but
    // the prefix needs valid digits after it.
    const Case cases[] = {{"", 0},
                          {"  ", 0},
                          {"1", 1},
                          {" 2 ", 2},
                          {"0.75", 0.75},
                          {"-3.5", -3.5},
                          {"0x00FF00", 0xFF00},
                          {"0XFFFFFF", 0xFFFFFF},
                          {"abc", std::nullopt},
                          {"12px", std::nullopt},
                          {"0x", std::nullopt},
                          {"0xZZ", std::nullopt},
                          {"nan", std::nullopt}};
    // The quotes in the message keep the empty and the blank case apart when one fails.
    for (const auto& c : cases) EXPECT_EQ(FormStructure::readNumber(c.text), c.value) << "'" << c.text << "'";
}

TEST(FormStructureTest, GivesTheEntryOfItsNameWithDefaults) {
    // The entries differ in what they leave out or spell badly: "odd" has text where numbers
    // belong, and "plain" has an empty popup element. Both must come out the same as an entry with
    // no such elements.
    auto xml = doc(R"(<forms>
      <form><name>main_menu</name><default>0</default><class>com.quorvex.game.forms.GameMainMenuForm</class>
        <asset>AssetFormMainMenu</asset><popup>0</popup><gate>gate_vertical_2_parts</gate>
        <music>AssetMenuMusic</music></form>
      <form><name>settings</name><popup>1</popup><popup_bg_alpha>0.7</popup_bg_alpha>
        <popup_bg_color>0x102030</popup_bg_color><popup_tween>bottom</popup_tween></form>
      <form><name>odd</name><popup>yes</popup><popup_bg_alpha>half</popup_bg_alpha>
        <popup_bg_color>black</popup_bg_color></form>
      <form><name>plain</name><popup></popup></form>
    </forms>)");

    struct Case {
        const char* name;
        bool exists, popup;
        double alpha;
        std::uint32_t color;
        const char* gate;
    };
    // The defaults are no popup, alpha 0.5, colour 0 and an empty gate. In "odd", "yes", "half"
    // and "black" are not numbers, so each falls back to its default and the form still exists.
    const Case cases[] = {{"main_menu", true, false, 0.5, 0, "gate_vertical_2_parts"},
                          {"settings", true, true, 0.7, 0x102030, ""},
                          {"odd", true, false, 0.5, 0, ""},
                          {"plain", true, false, 0.5, 0, ""},
                          {"absent", false, false, 0.5, 0, ""}};
    for (const auto& c : cases) {
        FormStructure s(xml, c.name);
        EXPECT_EQ(s.exists(), c.exists) << c.name;
        EXPECT_EQ(s.popup(), c.popup) << c.name;
        EXPECT_DOUBLE_EQ(s.popup_bg_alpha(), c.alpha) << c.name;
        EXPECT_EQ(s.popup_bg_color(), c.color) << c.name;
        EXPECT_EQ(s.gate(), c.gate) << c.name;
        // The requested name is kept even for "absent", where name() itself is empty because no
        // entry was found.
        EXPECT_EQ(s.requestedName(), c.name);
    }
    FormStructure menu(xml, "main_menu");
    EXPECT_EQ(menu.mainClass(), "com.quorvex.game.forms.GameMainMenuForm");
    EXPECT_EQ(menu.asset(), "AssetFormMainMenu");
    EXPECT_EQ(menu.music(), "AssetMenuMusic");
    EXPECT_EQ(FormStructure(xml, "settings").popup_tween(), "bottom");
    EXPECT_EQ(FormStructure(xml, "absent").name(), "");
    EXPECT_TRUE(FormStructure(xml, "absent").structure().empty());
}

TEST(FormStructureTest, ReadsItemsInOrder) {
    auto xml = doc(R"(<forms><form><name>ads</name><structure>
        <item><name>bg</name><below>1</below></item>
        <item><name>txt</name><caption>Credits</caption><framerate>24</framerate>
          <font><name>Rumpelstiltskin Regular</name><size>66</size><color>0xFFFFFF</color>
          <align>right</align><uppercase>1</uppercase></font>
          <top>10</top><right>4.5</right><action>ignored</action></item>
        <item><name>play_btn</name><sound>AssetSoundClick</sound><below>x</below><framerate>fast</framerate>
          <bottom></bottom></item>
      </structure></form></forms>)");
    auto items = FormStructure(xml, "ads").structure();
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(items[0].name(), "bg");
    EXPECT_TRUE(items[0].below());
    // The first item has no framerate element, so this is the default of 12.
    EXPECT_DOUBLE_EQ(items[0].framerate(), 12);
    EXPECT_FALSE(items[0].fontSize().has_value());

    const auto& txt = items[1];
    EXPECT_FALSE(txt.below());
    EXPECT_EQ(txt.caption(), "Credits");
    EXPECT_DOUBLE_EQ(txt.framerate(), 24);
    EXPECT_EQ(txt.fontName(), "Rumpelstiltskin Regular");
    // The getter returns an optional, so this comparison also fails when no size was read; no
    // separate has_value() check is needed.
    EXPECT_EQ(txt.fontSize(), 66);
    EXPECT_EQ(txt.fontColor(), 0xFFFFFFu);
    EXPECT_EQ(txt.fontAlign(), "right");
    EXPECT_TRUE(txt.uppercase());
    EXPECT_EQ(txt.top(), 10);
    EXPECT_EQ(txt.right(), 4.5);
    EXPECT_FALSE(txt.bottom().has_value());
    EXPECT_FALSE(txt.left().has_value());

    const auto& btn = items[2];
    EXPECT_EQ(btn.sound(), "AssetSoundClick");
    // The element is present but holds "x", which is not a number, so the flag stays false just as
    // it does when the element is missing. The framerate "fast" likewise gives the default of 12.
    EXPECT_FALSE(btn.below());
    EXPECT_DOUBLE_EQ(btn.framerate(), 12);
    EXPECT_FALSE(btn.bottom().has_value());  // empty: not anchored
    EXPECT_FALSE(btn.uppercase());
}

TEST(FormStructureTest, ColoursBeyondTheRangeClampAndNaNGivesBlack) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    // The outcome depends on the size of the number: 1e30 gives full white, while 16777216, which
    // is 0x1000000 and one above the largest colour, gives 0. Text that is no number and negative
    // values give black.
    for (const Case& c : {Case{"1e30", 0xFFFFFF}, Case{"1e308", 0xFFFFFF}, Case{"4294967296", 0},
                          Case{"0xFFFFFFFFFFFFFFFFFF", 0}, Case{"nan", 0}, Case{"-1e30", 0},
                          Case{"0x123456", 0x123456}, Case{"16777216", 0}}) {
        SCOPED_TRACE(c.text);
        // The same text goes into the popup background and into an item's font colour, so both
        // getters are held to the same result.
        const std::string xml = std::string("<forms><form><name>f</name><popup_bg_color>") + c.text +
                                "</popup_bg_color><structure><item><name>i</name><font><color>" + c.text +
                                "</color></font></item></structure></form></forms>";
        // The document is passed as a temporary, so the calls below rely on the entry holding on
        // to what it needs from it.
        FormStructure entry(doc(xml.c_str()), "f");
        EXPECT_EQ(entry.popup_bg_color(), c.expected);
        const auto items = entry.structure();
        // Stops this test before items[0] is read from an empty list.
        ASSERT_EQ(items.size(), 1u);
        // A font colour that could not be read may be an empty optional; value_or(0) lets that
        // count as black, the same as the popup colour's default.
        EXPECT_EQ(items[0].fontColor().value_or(0), c.expected);
    }
}

TEST(FormStructureTest, FontSizesBeyondTheLimitAreNotUsed) {
    FormStructure entry(doc(R"(<forms><form><name>f</name><structure>
        <item><name>huge</name><font><size>1e308</size></font></item>
        <item><name>negative</name><font><size>-5000</size></font></item>
        <item><name>largest</name><font><size>4096</size></font></item>
        <item><name>usual</name><font><size>32</size></font></item>
      </structure></form></forms>)"),
                        "f");
    const auto items = entry.structure();
    ASSERT_EQ(items.size(), 4u);
    // A size outside the limits is dropped rather than clamped: 1e308 does not become 4096, and
    // -5000 does not become 0. The upper limit is inclusive, as 4096 itself is kept.
    EXPECT_FALSE(items[0].fontSize().has_value());
    EXPECT_FALSE(items[1].fontSize().has_value());
    EXPECT_EQ(items[2].fontSize(), 4096);
    EXPECT_EQ(items[3].fontSize(), 32);
}

}  // namespace
