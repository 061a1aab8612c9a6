/*
 * Checks how the text of a level script becomes timed actions, and how those actions become single
 * touches per tick. Parsing gives either a script or an error text, so the tests read the script
 * when one is expected and the message when a fault is. The last test goes through files, where
 * the message starts with the path in place of the word "line".
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "LevelScript.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using Kind = LevelScript::Kind;
using Phase = LevelScript::Phase;

namespace {

TEST(LevelScriptReader, ReadsEachFormOfActionWithCommentsAndBlankLines) {
    std::string error;
    auto script = LevelScript::parse(
        "# cut the rope, then set the bomb off\n"
        "\n"
        "30 swipe 330 160 440 160.5   # across the rope\r\n"
        "\t 90  tap  400 700\n"
        "100 swipe 0 0 768 1364 3\n"
        "104 tap 768 1364",
        error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->actions();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].kind, Kind::Swipe);
    EXPECT_EQ(a[0].tick, 30u);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_DOUBLE_EQ(a[0].y2, 160.5);
    EXPECT_EQ(a[0].ticks, LevelScript::DEFAULT_SWIPE_TICKS);
    EXPECT_EQ(a[1].kind, Kind::Tap);
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[2].ticks, 3u);
    // The last action is the tap at tick 104, and its finger lifts one tick later, at 105.
    EXPECT_EQ(script->lastTick(), 105u);

    // Down at its tick, up a tick later; the swipe moves in equal steps and lifts where it ends.
    const auto touches = script->touches();
    ASSERT_EQ(touches.at(90).size(), 1u);
    EXPECT_EQ(touches.at(90)[0].phase, Phase::Down);
    EXPECT_EQ(touches.at(91)[0].phase, Phase::Up);
    EXPECT_DOUBLE_EQ(touches.at(91)[0].x, 400);
    // The swipe starts at tick 100 and takes 3 ticks over 768 units, so each step is 256: x is 256
    // at 101, 512 at 102 and 768 at 103. Tick 103 holds two touches, the final move and then the
    // lift at the same place.
    EXPECT_DOUBLE_EQ(touches.at(101)[0].x, 256);
    EXPECT_EQ(touches.at(103).size(), 2u);
    EXPECT_EQ(touches.at(103)[0].phase, Phase::Move);
    EXPECT_DOUBLE_EQ(touches.at(103)[0].y, 1364);
    EXPECT_EQ(touches.at(103)[1].phase, Phase::Up);
}

TEST(LevelScriptReader, AScriptWithoutActionsPlaysNoTouch) {
    std::string error;
    auto script = LevelScript::parse("# nothing to do\n\n   \n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->actions().empty());
    EXPECT_EQ(script->lastTick(), 0u);
}

TEST(LevelScriptReader, EachFaultIsNamedWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A null message marks a text that must parse. A tap at 12 lifts at 13, so the next action may
    // start at 14 but not at 13. The swipe at 20 gives no length and is said to lift at 26, so the
    // default length is 6 ticks here.
    const Case cases[] = {
        {"tap 10 10", "line 1: 'tap' is not a tick"},
        {"0 tap 10 10", "line 1: '0' is not a tick"},
        {"-5 tap 10 10", "line 1: '-5' is not a tick"},
        {"1.5 tap 10 10", "line 1: '1.5' is not a tick"},
        {"1000001 tap 10 10", "line 1: '1000001' is not a tick"},
        {"99999999999999999999 tap 1 1", "is not a tick"},
        {"12", "line 1: a tick without an action"},
        {"# fine\n12 jump 10 10", "line 2: 'jump' is not an action (tap or swipe)"},
        {"12 Tap 10 10", "'Tap' is not an action"},
        {"12 tap 10", "line 1: tap takes a point"},
        {"12 tap 10 10 10", "tap takes a point"},
        {"12 swipe 10 10 20", "line 1: swipe takes two points"},
        {"12 swipe 10 10 20 20 5 5", "swipe takes two points"},
        {"12 tap ten 10", "line 1: 'ten' is not a coordinate"},
        {"12 tap 1e3 10", "'1e3' is not a coordinate"},
        {"12 tap nan 10", "'nan' is not a coordinate"},
        {"12 tap 10. 10", nullptr},
        {"12 tap - 10", "'-' is not a coordinate"},
        {"12 tap 769 10", "line 1: x 769 lies outside the 768 by 1364 design space"},
        {"12 tap 10 -0.5", "y -0.5 lies outside"},
        {"12 swipe 10 10 10 1400", "y 1400 lies outside"},
        {"12 swipe 10 10 20 20 0", "'0' is not a swipe length"},
        {"12 swipe 10 10 20 20 601", "'601' is not a swipe length"},
        {"12 tap 10 10\n13 tap 10 10",
         "line 2: tick 13 comes before the touch of line 1 has lifted (tick 13)"},
        {"12 tap 10 10\n14 tap 10 10", nullptr},
        {"20 swipe 1 1 2 2\n\n25 tap 1 1",
         "line 3: tick 25 comes before the touch of line 1 has lifted (tick 26)"},
        {"20 tap 1 1\n10 tap 1 1", "line 2: tick 10 comes before"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = LevelScript::parse(c.text, error);
        if (!c.message) {
            EXPECT_TRUE(script) << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(script) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
}

TEST(LevelScriptReader, AFileNamesItselfInItsFaults) {
    TempDir dir;
    const auto file = dir.path() / "AssetHouse_1_Level_4.txt";
    std::ofstream(file) << "10 tap 1 1\n11 tap 2 2\n";
    std::string error;
    EXPECT_FALSE(LevelScript::load(file, error));
    // Both taps are well formed; the second is refused because the first lifts at tick 11, the
    // very tick the second starts.
    EXPECT_EQ(error, file.string() + ":2: tick 11 comes before the touch of line 1 has lifted (tick 11)");
    EXPECT_FALSE(LevelScript::load(dir.path() / "none.txt", error));
    EXPECT_THAT(error, HasSubstr("none.txt: cannot be read"));
    EXPECT_FALSE(LevelScript::load(dir.path(), error)) << "a folder is no script";
    // One byte over the limit is enough. The script inside was already refused for its timing, so
    // the check for "larger than" shows that the size is what is reported now.
    std::filesystem::resize_file(file, LevelScript::MAX_FILE_BYTES + 1);
    EXPECT_FALSE(LevelScript::load(file, error));
    EXPECT_THAT(error, HasSubstr("larger than"));
}

}  // namespace
