// The material block family and the plain structural pieces: what each class sets, the naming grammar,
// the exceptions, and the class name an element made at run time fetches its picture by.
#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "LevelElementsFixture.h"
#include "model/GameElementKinds.h"
#include "model/NotificationBodies.h"
#include "platform/display/MovieClip.h"
#include "view/levelElements/blocks/MaterialBlockTable.h"
#include "view/levelElements/blocks/StructuralElements.h"
#include "view/levelElements/blocks/TabledLevelElement.h"

using namespace levelelements_test;

namespace {

// Pins what each block class sets and which class names exist. The parameterised test builds
// sample classes on the play field and compares them with expected rows, using the fixture's asks
// list to see which behaviour was requested. The grammar tests need no field: they generate the
// names independently, compare them with the material table, and check both tables against the
// element definitions. The last group builds blocks by name, by a run-time request and by repeated
// creation, to check pictures and behaviours.
constexpr const char* TAP = "touch_action_activate_element";
constexpr const char* REMOVABLE = "AdapterLevelElementRemovable";
constexpr const char* WORLD_JOINT = "AdapterLevelElementWorldJoint";

// Field order is the order of the positional rows below. An empty string means that the class sets
// nothing there. The two flags default to false, so only LevelElementSmallBoard and GamePirate
// spell them out.
struct Expected {
    const char* name;
    const char* touchAction;
    const char* adapter;
    const char* clip;
    const char* sound;
    bool compositePart = false;
    bool ownPicture = false;
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

// Uses WithParamInterface and not TestWithParam, because the fixture already descends from
// ::testing::Test and a second copy of that base would make the class ambiguous.
class BlockSettings : public LevelElementsFixture, public ::testing::WithParamInterface<Expected> {};

TEST_P(BlockSettings, TheClassSetsItsTouchClipSoundBehaviourAndFlags) {
    const Expected& want = GetParam();
    auto element = build(want.name);
    ASSERT_TRUE(element) << "not in the class registry";
    EXPECT_EQ(element->className(), want.name);
    EXPECT_EQ(element->touchAction(), want.touchAction);
    EXPECT_EQ(element->animationClassName(), want.clip);
    EXPECT_EQ(element->soundRemoveId(), want.sound);
    EXPECT_EQ(element->isCompositePart(), want.compositePart);
    EXPECT_EQ(element->needGetContent(), want.ownPicture);
    if (std::string(want.adapter).empty()) {
        EXPECT_TRUE(asks.empty());
        EXPECT_FALSE(element->adapter());
    } else {
        ASSERT_EQ(asks.size(), 1u) << "one behaviour per element";
        EXPECT_EQ(asks[0].first, want.adapter);
        EXPECT_EQ(asks[0].second, element.get());
        auto adapter = std::dynamic_pointer_cast<StandInAdapter>(element->adapter());
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->levelElement().get(), element.get());
    }
}

// The rows sample the families and pin the odd cases. Wood sounds follow no rule of shape or size:
// 64x64 has AssetSound03 and its circle AssetSound04, while for 192x192 it is the other way round.
// Each name also becomes a test name, so a class may be listed once only.
INSTANTIATE_TEST_SUITE_P(
    Families, BlockSettings,
    ::testing::Values(
        // the family rows
        Expected{"LevelElementStone192x64", "", "", "", ""},
        Expected{"LevelElementStone96x96Circle", "", "", "", ""},
        Expected{"LevelElementSteel192x192Circle", "", "", "", ""},
        Expected{"LevelElementSteel192x192Triangle", "", "", "", ""},
        Expected{"LevelElementIce96x96Triangle", TAP, REMOVABLE, "AnimationIce", "AssetSound16"},
        Expected{"LevelElementIce64x32", TAP, REMOVABLE, "AnimationIce", "AssetSound16"},
        Expected{"LevelElementGreen96x96", TAP, REMOVABLE, "AnimationDestroyBox", "AssetSound15"},
        Expected{"LevelElementGreen64x64Triangle", TAP, REMOVABLE, "AnimationDestroyBox", "AssetSound15"},
        Expected{"LevelElementFragile96x96", "", REMOVABLE, "AnimationDestroyBox", "AssetSound10"},
        Expected{"LevelElementFragile96x96Circle", "", REMOVABLE, "AnimationDestroyBox", "AssetSound10"},
        // wood: the sound goes class by class
        Expected{"LevelElementTree64x64", "", REMOVABLE, "AnimationDestroyBox", "AssetSound03"},
        Expected{"LevelElementTree64x64Circle", "", REMOVABLE, "AnimationDestroyBox", "AssetSound04"},
        Expected{"LevelElementTree192x192Circle", "", REMOVABLE, "AnimationDestroyBox", "AssetSound03"},
        Expected{"LevelElementTree192x192", "", REMOVABLE, "AnimationDestroyBox", "AssetSound04"},
        Expected{"LevelElementTree128x128Trangle", "", REMOVABLE, "AnimationDestroyBox", "AssetSound03"},
        Expected{"LevelElementTree160x160Trangle", "", REMOVABLE, "AnimationDestroyBox", "AssetSound04"},
        // the exceptions: the names without a size
        Expected{"LevelElementIceRect", TAP, REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementIceCube", TAP, REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementIceSmallCube", TAP, REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementIceTriangle", TAP, REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementIceBigTriangle", TAP, REMOVABLE, "AnimationIce", "AssetSound16"},
        Expected{"LevelElementGreenRect", TAP, REMOVABLE, "AnimationGreen", "AssetSound15"},
        Expected{"LevelElementGreenCircle", TAP, REMOVABLE, "AnimationGreen", "AssetSound15"},
        Expected{"LevelElementGreenBrick", TAP, REMOVABLE, "AnimationGreen", "AssetSound15"},
        Expected{"LevelElementGreenBox", TAP, REMOVABLE, "AnimationGreen", "AssetSound15"},
        Expected{"LevelElementFragileBox", "", REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementFragileSmallRect", "", REMOVABLE, "AnimationIce", ""},
        Expected{"LevelElementFragileCircle", "", REMOVABLE, "AnimationIce", ""},
        // the plain structural pieces, one of each group
        Expected{"LevelElementStaticSmallTriangle", "", "", "", ""},
        Expected{"LevelElementSteelBox", "", "", "", ""}, Expected{"LevelElementBeam1", "", "", "", ""},
        Expected{"LevelElementStaticWoodBox", "", REMOVABLE, "AnimationDestroyBox", ""},
        Expected{"LevelElementBoard", "", REMOVABLE, "AnimationDestroyBox", ""},
        Expected{"LevelElementSmallFixedBoard", "", REMOVABLE, "AnimationDestroyBox", ""},
        Expected{"LevelElementSmallFixedBoardCenter", "", WORLD_JOINT, "", ""},
        Expected{"LevelElementSmallFixedBoardLeft", "", WORLD_JOINT, "", ""},
        Expected{"LevelElementSmallBoard", "", "", "", "", true, false},
        Expected{"GamePirate", "", "", "", "", false, true}),
    [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// The grammar, written out on its own: every size and shape of every family, and the unsized names.
std::set<std::string> grammarNames() {
    std::set<std::string> names;
    // Each family passes through five widths, 64 to 192 in steps of 32. The table is not
    // consulted, so an error in it cannot repeat itself here.
    for (std::string family : {"Stone", "Steel", "Ice", "Green", "Fragile", "Tree"}) {
        for (int w = 64; w <= 192; w += 32) {
            const std::string square = std::to_string(w) + "x" + std::to_string(w);
            // Heights run from 32 up to the width, so width 64 gives 64x32 and 64x64, but 32x64 is
            // no name. Over the five widths this makes 2+3+4+5+6 = 20 names for each family except
            // Steel.
            if (family != "Steel")
                for (int h = 32; h <= w; h += 32)
                    names.insert("LevelElement" + family + std::to_string(w) + "x" + std::to_string(h));
            // Steel has a circle and a triangle at 192 only, Stone at 64 to 160, and the other
            // families at all five widths.
            const bool shaped = family == "Steel" ? w == 192 : family != "Stone" || w <= 160;
            if (shaped) {
                names.insert("LevelElement" + family + square + "Circle");
                // Wood class names end in Trangle; that spelling is part of the name and has to
                // stay for the two sets to be equal.
                names.insert("LevelElement" + family + square + (family == "Tree" ? "Trangle" : "Triangle"));
            }
        }
    }
    // These carry no size, so the loops cannot make them: five for Ice, four for Green and three
    // for Fragile.
    for (const char* word :
         {"IceRect", "IceCube", "IceSmallCube", "IceBigTriangle", "IceTriangle", "GreenRect", "GreenCircle",
          "GreenBrick", "GreenBox", "FragileBox", "FragileSmallRect", "FragileCircle"})
        names.insert(std::string("LevelElement") + word);
    return names;
}

// A set drops repeated names, so a caller that cares about duplicates must compare its size with
// the number of rows.
std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const auto& row : MaterialBlockTable::classes()) names.insert(row.name);
    return names;
}

TEST(MaterialBlockGrammar, TheTableHoldsEveryNameOfTheGrammarAndNoOther) {
    const auto table = tableNames();
    EXPECT_EQ(table.size(), MaterialBlockTable::classes().size()) << "a name twice";
    EXPECT_EQ(table, grammarNames());
    std::map<std::string, int> perFamily;
    for (const auto& name : table) ++perFamily[MaterialBlockTable::familyOf(name)];
    // Rectangles, shapes and unsized names add up: Stone 20+8, Steel 0+2, Ice 20+10+5, Green
    // 20+10+4, Fragile 20+10+3, Tree 20+10. A name that familyOf puts elsewhere adds a key or
    // shifts a count, and the match fails.
    EXPECT_THAT(perFamily,
                ::testing::UnorderedElementsAre(::testing::Pair("Stone", 28), ::testing::Pair("Steel", 2),
                                                ::testing::Pair("Ice", 35), ::testing::Pair("Green", 34),
                                                ::testing::Pair("Fragile", 33), ::testing::Pair("Tree", 30)));
}

// The element kinds of the definitions name the family's members; each must be a class, and a kind that
// only begins like a family word (LevelElementSteelBox) is a structural piece.
TEST(MaterialBlockGrammar, EveryKindOfTheDefinitionsIsAClassOfOneOfTheTwoTables) {
    // regex_match needs the whole name, hence the trailing wildcard. LevelElementSteelBox matches
    // too, which is why the check below accepts either table.
    const std::regex member("LevelElement(Stone|Steel|Ice|Green|Fragile|Tree).*");
    const auto table = tableNames();
    std::set<std::string> structural;
    for (const auto& row : StructuralElements::classes()) structural.insert(row.name);
    std::set<std::string> kinds;
    // Every kind is collected, but only family-like names are looked up in the tables. The loops
    // after this one go the other way, from the tables to the kinds.
    for (auto kind : game_element_kinds::kNames) {
        const std::string name(kind);
        kinds.insert(name);
        if (std::regex_match(name, member)) {
            EXPECT_TRUE(table.count(name) || structural.count(name)) << name;
        }
    }
    for (const auto& name : table) EXPECT_TRUE(kinds.count(name)) << name << " has no element definition";
    for (const auto& name : structural)
        if (name != "GamePirate") {  // no layout can place it, so it has no definition
            EXPECT_TRUE(kinds.count(name)) << name << " has no element definition";
        }
    EXPECT_FALSE(table.count("LevelElementSteelBox"));
}

// The family word decides the row for every member; the per-class table above pins the exceptions.
TEST(MaterialBlockGrammar, EveryMemberFollowsItsFamilyRule) {
    // The clips a removable member may name. The check stays this loose because unsized names can
    // differ from their family: LevelElementGreen96x96 names AnimationDestroyBox,
    // LevelElementGreenRect names AnimationGreen.
    const std::set<std::string> clips = {"AnimationIce", "AnimationDestroyBox", "AnimationGreen"};
    for (const auto& row : MaterialBlockTable::classes()) {
        SCOPED_TRACE(row.name);
        const std::string family = MaterialBlockTable::familyOf(row.name);
        const bool inert = family == "Stone" || family == "Steel";
        EXPECT_EQ(row.touchAction, family == "Ice" || family == "Green" ? TAP : "");
        EXPECT_EQ(row.adapter, inert ? "" : REMOVABLE);
        if (inert) {
            EXPECT_EQ(row.animationClassName, "");
            EXPECT_EQ(row.soundRemoveId, "");
        } else {
            EXPECT_TRUE(clips.count(row.animationClassName));
        }
        if (family == "Tree") {
            EXPECT_THAT(row.soundRemoveId, ::testing::AnyOf("AssetSound03", "AssetSound04"));
        }
        // Ice can be held to one clip, unsized names included. Its sound is not checked here, as
        // LevelElementIceRect has none while LevelElementIce64x32 has AssetSound16.
        if (family == "Ice") {
            EXPECT_EQ(row.animationClassName, "AnimationIce");
        }
        EXPECT_FALSE(row.compositePart);
        EXPECT_FALSE(row.ownPicture);
    }
}

class MaterialBlocks : public LevelElementsFixture {};

TEST_F(MaterialBlocks, EveryClassOfBothTablesIsBuiltByNameAndCarriesItsName) {
    std::vector<BlockClass> rows = MaterialBlockTable::classes();
    for (const auto& row : StructuralElements::classes()) rows.push_back(row);
    for (const auto& row : rows) {
        auto factory = Imports::getClassByName(std::string(Imports::LEVEL_ELEMENTS) + row.name);
        ASSERT_TRUE(factory) << row.name;
        // Made with null for both arguments and not put on the field, so the comparison needs
        // neither a record nor a creation. GamePirate is included here, unlike in the definitions
        // check.
        auto element = std::dynamic_pointer_cast<TabledLevelElement>(factory(nullptr, nullptr));
        ASSERT_TRUE(element) << row.name;
        EXPECT_EQ(element->row(), row);
        EXPECT_EQ(element->className(), row.name);
        EXPECT_TRUE(element->isPhysicsObject());
    }
}

// An element made at run time has no layout class name: it fetches its picture by its own class name.
TEST_F(MaterialBlocks, ABlockMadeAtRunTimeFetchesItsOwnPictures) {
    definitions.insert("LevelElementFragile96x96");
    pictures["AssetLevelElementFragile96x96"] = 1;
    PhysicsElementRequest request;
    request.leClass = "LevelElementFragile96x96";
    request.pCoords = platform::display::Point{100, 200};
    bus().sendNotification("create_physics_level_element", request);
    auto& made = physicsController.lock()->elements;
    ASSERT_EQ(made.size(), 1u);
    auto block = std::dynamic_pointer_cast<TabledLevelElement>(made[0]);
    ASSERT_TRUE(block);
    ASSERT_TRUE(block->content());
    EXPECT_EQ(block->content()->numFrames(), 1);
    EXPECT_EQ(block->className(), "LevelElementFragile96x96");
    EXPECT_EQ(block->animationClassName(), "AnimationDestroyBox");
}

TEST_F(MaterialBlocks, ThePirateFetchesItsPictureWhenCreatedWithoutOne) {
    // Three frames are offered, so the count shows that content and frameEnd both come from this
    // entry. The row's ownPicture flag marks the class as one that fetches them.
    pictures["AssetGamePirate"] = 3;
    auto pirate = build("GamePirate");
    ASSERT_TRUE(pirate);
    ASSERT_TRUE(pirate->content());
    EXPECT_EQ(pirate->content()->numFrames(), 3);
    EXPECT_EQ(pirate->frameEnd(), 3);
    // A block without the flag and without a picture stays without one.
    pictures["AssetLevelElementStone192x64"] = 1;
    // The stone's picture is there to be fetched, so its missing content is due to the flag and
    // not to a missing entry.
    auto stone = build("LevelElementStone192x64");
    ASSERT_TRUE(stone);
    EXPECT_FALSE(stone->content());
}

// A second creation (an element put on display again) asks for no second behaviour.
TEST_F(MaterialBlocks, ARemovableBlockOwnsExactlyOneBehaviour) {
    auto ice = build("LevelElementIce96x96");
    ASSERT_TRUE(ice);
    auto first = ice->adapter();
    // build() has already created the block by putting it into the world, so this is the second
    // creation. Comparing the pointer catches a replaced behaviour, and the count catches a
    // request whose result was thrown away.
    ice->create();
    EXPECT_EQ(ice->adapter(), first);
    EXPECT_EQ(asks.size(), 1u);
}

// With no removable behaviour built, a block is placed without one instead of failing.
TEST_F(MaterialBlocks, ABlockWhoseBehaviourIsNotBuiltPlaysWithout) {
    AdapterRegistry::add("AdapterLevelElementRemovable", nullptr);
    auto ice = build("LevelElementIce96x96");
    ASSERT_TRUE(ice);
    EXPECT_FALSE(ice->adapter());
    EXPECT_EQ(ice->touchAction(), TAP);
    EXPECT_EQ(ice->animationClassName(), "AnimationIce");
}

}  // namespace
