/*
 * Feeds hand-written JSON records to VirtualDisplayObject and checks what its getters make of
 * good, missing and absurd values. A record describes one display object: short keys hold its
 * kind, class, name, geometry and text settings, and "ch" lists its children. Wrappers point into
 * shared, constant JSON instead of copying it, so several tests are about sharing and lifetime.
 * The last two check limits on nesting and size, where the refusal must also leave a log line.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

using Json = nlohmann::json;

// The wrapper receives shared ownership of the parsed record, so the result can be used after this
// function returns. Malformed text makes Json::parse throw, which fails the test that passed it.
std::shared_ptr<VirtualDisplayObject> wrap(const char* text) {
    return VirtualDisplayObject::cloneByObject(std::make_shared<const Json>(Json::parse(text)));
}

// Each key gets a value of its own, so a getter that reads a neighbouring key, such as x for dxX,
// cannot pass by chance.
TEST(VirtualDisplayObject, ReadsEveryKeyOfAClipAndItsChildrenInOrder) {
    auto record = wrap(R"({"t":0,"cl":"AssetFormIntro","n":"root","x":10,"y":20,"dxX":5,"dyY":15,"w":300,
        "h":200,"sx":1.5,"sy":0.5,"r":45,"nf":3,"pr":{},"ch":[
        {"t":1,"cl":"AssetButtonPlay","n":"play","x":1,"y":2},
        {"t":2,"cl":"flash.text.TextField","n":"caption","fn":"Rumpelstiltskin Regular","fs":32,
         "fc":16711680,"fa":"center","txt":"Play"}]})");
    EXPECT_EQ(record->type(), 0u);
    EXPECT_EQ(record->className(), "AssetFormIntro");
    EXPECT_EQ(record->name(), "root");
    EXPECT_EQ(record->x(), 10);
    EXPECT_EQ(record->y(), 20);
    EXPECT_EQ(record->dxX(), 5);
    EXPECT_EQ(record->dyY(), 15);
    EXPECT_EQ(record->width(), 300);
    EXPECT_EQ(record->height(), 200);
    EXPECT_EQ(record->scaleX(), 1.5);
    EXPECT_EQ(record->scaleY(), 0.5);
    EXPECT_EQ(record->rotation(), 45);
    EXPECT_EQ(record->totalFrames(), 3);
    ASSERT_EQ(record->childrens().size(), 2u);
    EXPECT_EQ(record->childrens()[0]->name(), "play");
    EXPECT_EQ(record->childrens()[0]->type(), 1u);
    const auto text = record->getChildrenByName("caption");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->type(), 2u);
    // The caption has no "nf" key. A missing number reads as NaN and not as 0, which lets a caller
    // tell "not given" from a real zero.
    EXPECT_TRUE(std::isnan(text->totalFrames()));
    EXPECT_EQ(text->fontName(), "Rumpelstiltskin Regular");
    EXPECT_EQ(text->fontSize(), 32);
    // Colours are stored as plain decimal numbers: 16711680 is 0xFF0000, with red in the highest
    // of the three bytes.
    EXPECT_EQ(text->fontColor(), 0xFF0000);
    EXPECT_EQ(text->fontAlign(), "center");
    EXPECT_EQ(text->text(), "Play");
}

TEST(VirtualDisplayObject, EdgeCasesOfRecords) {
    struct Case {
        const char* what;
        const char* record;
        std::size_t children;
        const char* lookUp;      // a child name to look up, or null
        const char* foundClass;  // the class of the child found, or null for none
    };
    // Children are wrapped only for kind 0, which is also what a missing or fractional "t" reads
    // as. So "t":0.5 keeps its child, while 1, 2 and the unknown 7 drop theirs. Children without a
    // usable name still count in the list but cannot be found by name, not even by an empty one.
    const Case cases[] = {
        {"the last of two equal names is mapped", R"({"ch":[{"n":"bonus","cl":"A"},{"n":"bonus","cl":"B"}]})",
         2, "bonus", "B"},
        {"a button has no child wrappers", R"({"t":1,"ch":[{"n":"up"}]})", 0, "up", nullptr},
        {"a text field has no child wrappers", R"({"t":2,"ch":[{"n":"x"}]})", 0, "x", nullptr},
        {"an absent ch means no children", R"({"t":0})", 0, "x", nullptr},
        {"a ch that is not a list means no children", R"({"ch":{"n":"x"}})", 0, "x", nullptr},
        {"an unknown kind is not a clip", R"({"t":7,"ch":[{"n":"x"}]})", 0, "x", nullptr},
        {"a kind that is not whole reads as 0", R"({"t":0.5,"ch":[{"n":"x","cl":"C"}]})", 1, "x", "C"},
        {"a child is matched by its whole name", R"({"ch":[{"n":"marker1","cl":"M"}]})", 1, "marker",
         nullptr},
        {"a child without a name text answers no name", R"({"ch":[{"cl":"U"},{"n":7,"cl":"V"}]})", 2, "",
         nullptr},
    };
    for (const Case& c : cases) {
        auto record = wrap(c.record);
        EXPECT_EQ(record->childrens().size(), c.children) << c.what;
        auto found = record->getChildrenByName(c.lookUp);
        if (c.foundClass) {
            ASSERT_NE(found, nullptr) << c.what;
            EXPECT_EQ(found->className(), c.foundClass) << c.what;
        } else {
            EXPECT_EQ(found, nullptr) << c.what;
        }
    }
}

// Callers have to handle NaN from the getters, and toInt is the way to an integer, since
// converting NaN or an out-of-range double with a plain cast is undefined in C++.
TEST(VirtualDisplayObject, MissingOrWrongNumbersReadAsNaNAndNeverReachAnIntegerAsNaN) {
    auto record = wrap(R"({"x":"12","y":null,"w":[1],"sx":2})");
    for (double v : {record->x(), record->y(), record->dxX(), record->dyY(), record->rotation()})
        EXPECT_TRUE(std::isnan(v));
    // The text "12" is not parsed as a number: a value of the wrong type counts as absent and the
    // fallback is used.
    EXPECT_EQ(record->numberOr("x", 7), 7);
    EXPECT_EQ(record->numberOr("sx", 7), 2);
    EXPECT_EQ(record->type(), 0u);
    EXPECT_EQ(record->className(), "");
    // Without a "pr" key params() still answers an empty object, so callers can look up keys in it
    // without a check for null.
    EXPECT_TRUE(record->params().is_object());
    EXPECT_TRUE(record->params().empty());

    struct Case {
        double value;
        int fallback;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and both infinities give the fallback. Finite values are rounded, with halves going away
    // from zero (2.5 to 3, -2.5 to -3), and values beyond the int range stop at its ends, as 1e12
    // does.
    for (const Case& c : {Case{nan, 0, 0}, Case{nan, -3, -3}, Case{inf, 1, 1}, Case{-inf, 1, 1},
                          Case{2.5, 0, 3}, Case{-2.5, 0, -3}, Case{1e12, 0, std::numeric_limits<int>::max()},
                          Case{-1e12, 0, std::numeric_limits<int>::min()}, Case{381.4, 0, 381}})
        EXPECT_EQ(VirtualDisplayObject::toInt(c.value, c.fallback), c.expected) << c.value;
}

TEST(VirtualDisplayObject, FontFiltersRebuildDropShadowsAndGlowsOnlyAndFreshEachTime) {
    auto record = wrap(R"({"t":2,"ff":[
        {"class":"GlowFilter","color":255,"blurX":3,"blurY":3,"strength":4,"alpha":0.5},
        {"class":"BevelFilter","distance":9},
        {"class":"DropShadowFilter","distance":2,"angle":90,"color":3875861,"quality":2},
        {"class":"GlowFilter","inner":true,"knockout":"yes"}]})");
    auto filters = record->fontFilters();
    // Four entries go in and three come out: the BevelFilter is skipped without leaving a gap, so
    // the drop shadow moves up to index 1.
    ASSERT_EQ(filters.size(), 3u);
    using Kind = VirtualDisplayObject::FontFilter::Kind;
    EXPECT_EQ(filters[0].kind, Kind::Glow);
    EXPECT_EQ(filters[0].color, 255u);
    EXPECT_EQ(filters[0].blurX, 3);
    EXPECT_EQ(filters[0].strength, 4);
    EXPECT_EQ(filters[0].alpha, 0.5);
    EXPECT_EQ(filters[1].kind, Kind::DropShadow);
    EXPECT_EQ(filters[1].distance, 2);
    EXPECT_EQ(filters[1].angle, 90);
    // 3875861 in the record is the same number as 0x3b2415.
    EXPECT_EQ(filters[1].color, 0x3b2415u);
    EXPECT_EQ(filters[1].quality, 2);
    EXPECT_EQ(filters[1].blurX, 4);  // a key not given keeps the kind's default
    EXPECT_EQ(filters[2].kind, Kind::Glow);
    EXPECT_TRUE(filters[2].inner);
    EXPECT_FALSE(filters[2].knockout);  // a value of the wrong type is ignored
    // This glow gives no colour, so it has the default for its kind, red.
    EXPECT_EQ(filters[2].color, 0xFF0000u);

    // The returned list belongs to the caller. Changing it must not show in the next call, which
    // builds its filters from the record again.
    filters[0].color = 1;
    EXPECT_EQ(record->fontFilters()[0].color, 255u);
    EXPECT_TRUE(wrap(R"({"t":2})")->fontFilters().empty());
}

TEST(VirtualDisplayObject, WrappersShareTheStoredRecordAndChildrenKeepItAlive) {
    auto table =
        std::make_shared<const Json>(Json::parse(R"({"AssetHelp01":{"ch":[{"n":"help_1","cl":"H"}]}})"));
    // Points into the table and owns nothing. It stays valid as long as something holds the whole
    // table.
    const Json* stored = &table->at("AssetHelp01");
    // The shared pointer refers to the inner record but shares ownership of the whole table. That
    // keeps the record in place without a copy, and both wrappers see the same address.
    auto first = VirtualDisplayObject::cloneByObject(VirtualDisplayObject::RecordPtr(table, stored));
    auto second = VirtualDisplayObject::cloneByObject(VirtualDisplayObject::RecordPtr(table, stored));
    EXPECT_EQ(&first->object(), stored);
    EXPECT_EQ(&second->object(), stored);
    auto child = first->getChildrenByName("help_1");
    // Once these three are released, only the child can still hold the table. If children kept a
    // bare pointer, the className() call below would read freed memory.
    table.reset();
    first.reset();
    second.reset();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->className(), "H");

    // A wrapper without a record must be usable and act as one without children. Setting a record
    // and then null shows that the children follow the current record and do not linger from the
    // one before.
    VirtualDisplayObject empty;
    EXPECT_TRUE(empty.childrens().empty());
    empty.setObject(std::make_shared<const Json>(Json::parse(R"({"ch":[{"n":"a"}]})")));
    EXPECT_EQ(empty.childrens().size(), 1u);
    empty.setObject(nullptr);
    EXPECT_TRUE(empty.childrens().empty());
}

// The framework's log lines of one test, as the game writes them (category "system" enabled).
struct SystemLog {
    // Declared before the sink, which appends to it. Members are destroyed in reverse order, so
    // the sink goes first and can never write to a list that is gone. The sink also captures this,
    // so an object of this type must stay where it was made.
    std::vector<std::string> lines;
    platform::ScopedLogSink sink{[this](std::string_view, std::string_view m) { lines.emplace_back(m); }};
    SystemLog() { VelmoraTraceModule::instance().enableCategory(VelmoraTraceModule::SYSTEM); }
    // Puts the shared trace settings back, so the category enabled here does not stay on for later
    // tests.
    ~SystemLog() { VelmoraTraceModule::resetForTests(); }
};

TEST(VirtualDisplayObject, ChildrenNestedPastTheLimitAreLeftOutWithALogLine) {
    SystemLog log;
    auto& logged = log.lines;
    // 50,000 levels of children, as a damaged forms layout held them.
    constexpr int kLevels = 50000;
    // The text is built in a loop, one opening for each level, an empty record in the middle and
    // then as many closings.
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += R"({"n":"c","ch":[)";
    text += "{}";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    auto record = VirtualDisplayObject::cloneByObject(std::make_shared<const Json>(Json::parse(text)));
    int depth = 0;
    // Follows the first child down until a wrapper reports none and counts the steps. Without the
    // limit this would reach 50,000; the excess levels must simply be absent, with no failure for
    // the part that is kept.
    for (auto at = record; !at->childrens().empty(); at = at->childrens().front()) ++depth;
    EXPECT_EQ(depth, VirtualDisplayObject::MAX_DEPTH);
    bool reported = false;
    for (const auto& line : logged)
        reported = reported || line.find("nested deeper than") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(VirtualDisplayObject, AbsurdScalesAndSizesAreRefusedWithALogLine) {
    SystemLog log;
    auto& logged = log.lines;
    // Together with the accepted record below, these values bracket the limits: a scale of -100
    // passes and -101 does not, a width of 4096 passes and a height of 5000 does not. The sign
    // does not matter for scales.
    auto record = wrap(R"({"n":"big","sx":30000,"sy":-101,"w":1e30,"h":5000,"fs":1e300})");
    for (double v :
         {record->scaleX(), record->scaleY(), record->width(), record->height(), record->fontSize()})
        EXPECT_TRUE(std::isnan(v));
    // One line for each of the five reads above. The count covers everything the sink received, so
    // calling another refused getter before this point would change it.
    EXPECT_EQ(logged.size(), 5u);
    // Values at the edge stay unchanged, and a height of 0 is given here as an ordinary size.
    auto sound = wrap(R"({"sx":-100,"sy":0.01,"w":4096,"h":0,"fs":72})");
    EXPECT_EQ(sound->scaleX(), -100);
    EXPECT_EQ(sound->width(), 4096);
    EXPECT_EQ(sound->fontSize(), 72);
}

}  // namespace
