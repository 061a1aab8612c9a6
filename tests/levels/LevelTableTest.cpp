/*
 * Holds the committed level table against LevelTableValidator, then shows that the validator
 * notices faults. The fixture loads the game's pictures, the table and the names of the defined
 * element classes, and the violations method hands all three to the validator. One test expects no
 * complaint about the table as it stands. The other two change a private copy of it per case: one
 * looks for a given message after a seeded fault, the other makes sure that permitted places
 * beyond the stage draw no complaint about an edge.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <pugixml.hpp>
#include <set>

#include "levels/ShippedLevelAssets.h"
#include "model/GameElementsRepository.h"

using namespace levels_test;
using json = nlohmann::json;

namespace {

class LevelTable : public ShippedLevelAssets {
  public:
    // The wait for the depositary comes before the tests because the validator takes its picture
    // frames from it. The assertions are fatal, so a missing table or definition file ends the
    // test here instead of producing a long list of follow-on violations.
    void SetUp() override {
        ShippedLevelAssets::SetUp();
        game = std::make_unique<GameDepositary>();
        ASSERT_TRUE(runUntil([&] { return game->completed(); }, 2000));
        table = committedTable();
        ASSERT_TRUE(table.is_object()) << "assets/data/layouts/levels.json is not a JSON object";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((std::string(TB_SOURCE_DIR) + "/assets/data/GameElements.xml").c_str()));
        for (const auto& [name, record] : GameElementsRepository::read(doc)) defined.insert(name);
        // With an empty set the validator would call every class undefined; stopping here gives
        // one clear failure instead.
        ASSERT_FALSE(defined.empty());
    }
    // The validator asks for class names without their "Asset" prefix, such as "LevelElementBomb",
    // so the set has to hold them in that form. The two sources are temporaries that live until
    // the check returns.
    std::vector<std::string> violations(const json& t) const {
        return LevelTableValidator::check(t, picturesOf(*game),
                                          [this](const std::string& cls) { return defined.count(cls) > 0; });
    }
    std::unique_ptr<GameDepositary> game;
    json table;
    std::set<std::string> defined;  // the classes of the shipped element definitions
};

TEST_F(LevelTable, EveryEntryMeetsTheRulesOfTheTable) {
    for (const auto& v : violations(table)) ADD_FAILURE() << v;
    // The smallest level and the templates are in; the table grows by one entry per level.
    EXPECT_TRUE(table.contains("AssetHouse_1_Level_4"));
}

TEST_F(LevelTable, EachSeededFaultIsFound) {
    const std::string h14 = "AssetHouse_1_Level_4";
    // Gives a reference into the copy passed in, so an assignment through it changes that copy.
    // Indexes count from 0: 0 and 1 are the stones, 2 the safe, 3, 7 and 8 the stars, 4 the bomb,
    // 5 the connector and 6 the rope. The child must exist, because indexing a mutable JSON value
    // past its end would add to it.
    auto at = [&](json& t, int child) -> json& { return t[h14]["ch"][child]; };
    // Builds a record with all fifteen keys, so the rules on record shape stay silent. The corner
    // equals the registration point, and a case chooses just the name and the place.
    auto spawner = [](const std::string& name, double x, double y) {
        return json{{"nf", 1},
                    {"dyY", y},
                    {"t", 0},
                    {"sx", 1},
                    {"cl", "AssetLevelElementRandomCreation"},
                    {"w", 64},
                    {"ch", json::array()},
                    {"x", x},
                    {"n", name},
                    {"y", y},
                    {"pr", json::object()},
                    {"dxX", x},
                    {"sy", 1},
                    {"h", 64},
                    {"r", 0}};
    };
    struct Case {
        const char* fault;
        std::function<void(json&)> make;
        const char* found;
    };
    // Each case gives a fault, the change that makes it and a part of the message it must cause.
    // One change may break several rules: erasing child 8 leaves two stars and also eight
    // children, below the minimum of nine. The checks therefore look for the expected message
    // among the others.
    const std::vector<Case> cases = {
        {"a star less", [&](json& t) { t[h14]["ch"].erase(8); }, "2 stars, not 3"},
        {"a button name", [&](json& t) { at(t, 4)["n"] = "bomb_button"; }, "\"instance\" or \"button\""},
        {"a hold word in a free label", [&](json& t) { at(t, 0)["n"] = "stone_bottom"; },
         "\"bot\" in the name"},
        {"an on switch nothing reads", [&](json& t) { at(t, 0)["n"] = "st_one"; }, "\"_on\" in a name"},
        {"a bomb far above the stage",
         [&](json& t) {
             // At -300 the bomb is more than 250 above the stage, so the message must carry the
             // added note on removal at once. Its corner moves along and lies 22.85 higher, at
             // -322.85.
             at(t, 4)["y"] = -300;
             at(t, 4)["dyY"] = -322.85;
         },
         "beyond the top edge of the 768 x 1364 stage, where only a name holding \"notCheckTop\" may stand "
         "(removed at once"},
        {"the exemption of another side",
         [&](json& t) {
             // The name exempts the bottom side alone, so standing above the top edge must still
             // be reported.
             at(t, 4)["y"] = -300;
             at(t, 4)["n"] = "bomb_notCheckBot";
         },
         "beyond the top edge"},
        {"a bomb just above the stage, out of sight", [&](json& t) { at(t, 4)["y"] = -20; },
         "beyond the top edge"},
        {"a slab just beyond the right edge", [&](json& t) { at(t, 1)["x"] = 780; }, "beyond the right edge"},
        {"a slab just beyond the left edge", [&](json& t) { at(t, 0)["x"] = -0.05; }, "beyond the left edge"},
        {"a star below the floor", [&](json& t) { at(t, 3)["y"] = 1400; }, "beyond the bottom edge"},
        {"two safes of one class", [&](json& t) { t[h14]["ch"].push_back(at(t, 2)); },
         "a second safe of this class"},
        {"a safe with another's name", [&](json& t) { at(t, 2)["n"] = "safe_1"; },
         "this safe is named \"safe_2\""},
        {"no explosive", [&](json& t) { t[h14]["ch"].erase(4); }, "0 explosives, not 1 to 6"},
        {"a class without pictures", [&](json& t) { at(t, 5)["cl"] = "AssetLevelElementGhost"; },
         "no pictures of 'AssetLevelElementGhost'"},
        {"a class without a definition", [&](json& t) { at(t, 5)["cl"] = "AssetLevelElementGhost"; },
         "no element definition of 'LevelElementGhost'"},
        {"a spawner of a class without a definition",
         [&](json& t) {
             // The place is fine, since y 1400 lies below the spawner limit of 1347.15. The fault
             // is the class inside the name, which the validator takes out and looks up without
             // "Asset".
             t[h14]["ch"].push_back(spawner("random_AssetLevelElementGhost_inteval1f0_force0", 300, 1400));
         },
         "no element definition of 'LevelElementGhost'"},
        {"a gap in a house", [&](json& t) { t.erase("AssetHouse_2_Level_7"); },
         "AssetHouse_2_Level_7: root: missing: the levels of house 2 run from 1 without gaps"},
        {"a text-field key", [&](json& t) { at(t, 3)["txt"] = "x"; }, "key 'txt' is not a record key"},
        {"a record key missing", [&](json& t) { at(t, 3).erase("dxX"); }, "no 'dxX'"},
        {"a button record", [&](json& t) { at(t, 3)["t"] = 1; }, "kind 't' is not 0"},
        {"parameters",
         [&](json& t) {
             // Nested braces of this form make a JSON object with the key "a", which is no longer
             // the empty object the rule wants.
             at(t, 3)["pr"] = {{"a", 1}};
         },
         "parameters 'pr' are not empty"},
        {"a turn beyond the half circle", [&](json& t) { at(t, 0)["r"] = -180; }, "rotation not above -180"},
        {"a stretched block", [&](json& t) { at(t, 0)["sy"] = 1.2; }, "only ropes are stretched"},
        {"a size off the picture", [&](json& t) { at(t, 0)["w"] = 100; }, "does not fit the picture's frame"},
        {"two sizes of a kind", [&](json& t) { at(t, 7)["h"] = 45; }, "another size than the other records"},
        {"a value off the 0.05 grid", [&](json& t) { at(t, 3)["x"] = 364.12; }, "in steps of 0.05"},
        {"a wrong frame count", [&](json& t) { at(t, 4)["nf"] = 1; }, "frame count 1"},
        {"a root not at the origin", [&](json& t) { t[h14]["x"] = 5; }, "not at the origin"},
        {"a root off its content", [&](json& t) { t[h14]["w"] = 400; }, "not the bounds of the children"},
        {"a key with a leading zero",
         [&](json& t) {
             // The level number may not begin with a zero, so this key is no level key although
             // "4" would be one.
             t["AssetHouse_1_Level_04"] = t[h14];
             t["AssetHouse_1_Level_04"]["cl"] = "AssetHouse_1_Level_04";
         },
         "AssetHouse_1_Level_04: root: neither a level key"},
        {"a level 26", [&](json& t) { t["AssetHouse_1_Level_26"] = t[h14]; }, "neither a level key"},
        {"a root under another key", [&](json& t) { t["AssetHouse_2_Level_1"] = t[h14]; },
         "class 'AssetHouse_1_Level_4' is not its key"},
        {"a root name used twice",
         [&](json& t) { t["AssetCompositeLevelElementSwing"]["n"] = "instance162"; },
         "is also the root name of"},
        {"a template missing", [&](json& t) { t.erase("AssetCompositeLevelElementBarrowTr"); },
         "AssetCompositeLevelElementBarrowTr: root: the template is missing"},
        {"a template without a role",
         [&](json& t) { t["AssetCompositeLevelElementCannonLeft"]["ch"][0]["n"] = "barrel"; },
         "no part named with the role 'trunk'"},
        {"a turned template part", [&](json& t) { t["AssetCompositeLevelElementSwing"]["ch"][1]["r"] = 45; },
         "a part is turned"},
        {"a composite of another size",
         [&](json& t) {
             // This is a copy, so the template keeps its own width and the two can differ. The
             // empty child list is allowed for a composite and leaves the width of 150 as the
             // thing to find.
             json barrow = t["AssetCompositeLevelElementSimpleBarrow"];
             barrow["n"] = "barrow";
             barrow["x"] = barrow["dxX"] = 300;
             barrow["y"] = barrow["dyY"] = 700;
             barrow["w"] = 150;
             barrow["ch"] = json::array();
             t[h14]["ch"].push_back(barrow);
         },
         "a composite has its template's size"},
        {"a teleport named otherwise",
         [&](json& t) {
             // The name has the right form apart from its direction, which must be right, left,
             // down or up. The changed class may break other rules too, which the search for one
             // message tolerates.
             at(t, 0)["cl"] = "AssetLevelElementTeleport";
             at(t, 0)["n"] = "teleport_1_sideways";
         },
         "a teleport is named"},
        {"a teleport word on a block", [&](json& t) { at(t, 0)["n"] = "teleport_1_right"; },
         "makes it a teleport"},
        {"a spawner with a zero interval",
         [&](json& t) {
             t[h14]["ch"].push_back(spawner("random_AssetLevelElementBomb_inteval0f0_force10", 300, 1400));
         },
         "the spawner's interval is 0"},
        {"a spawner of a class without pictures",
         [&](json& t) {
             // The ending "included" is a marker, not part of the class, so the message must name
             // the class without it.
             t[h14]["ch"].push_back(
                 spawner("random_AssetLevelElementGhostincluded_inteval1f0_force0", 300, 1400));
         },
         "the spawner names 'AssetLevelElementGhost'"},
        {"a spawner piece that is no word",
         [&](json& t) {
             // The misspelled word is reported as an unknown piece; the name then also lacks its
             // one force word.
             t[h14]["ch"].push_back(spawner("random_AssetLevelElementBall_inteval1f0_forse9", 300, 1400));
         },
         "is none of its words"},
        {"a spawner inside the scene",
         [&](json& t) {
             // The point (300, 700) is within the limits on all four sides, while a spawner has to
             // reach at least one of them.
             t[h14]["ch"].push_back(spawner("random_AssetLevelElementBall_inteval3f0_force3500", 300, 700));
         },
         "a spawner stands at or beyond an edge"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps the seeded faults from adding up.
        json broken = table;
        c.make(broken);
        const auto found = violations(broken);
        EXPECT_THAT(found, ::testing::Contains(::testing::HasSubstr(c.found))) << c.fault;
    }
}

// Beyond a side stands only what that side's word exempts from removal, and the spawners at the edges.
TEST_F(LevelTable, ExemptedNamesAndSpawnersMayStandBeyondTheStage) {
    const std::string h14 = "AssetHouse_1_Level_4";
    auto at = [&](json& t, int child) -> json& { return t[h14]["ch"][child]; };
    struct Case {
        const char* place;
        std::function<void(json&)> make;
    };
    const std::vector<Case> cases = {
        {"a bomb high above the top, named for it",
         [&](json& t) {
             // The exemption has no limit on distance in the stage rule, so even 400 above the top
             // is accepted.
             at(t, 4)["y"] = -400;
             at(t, 4)["n"] = "bomb_notCheckTop";
         }},
        {"a slab left of the stage, named for it",
         [&](json& t) {
             at(t, 0)["x"] = -100;
             at(t, 0)["n"] = "st_notCheckLeft";
         }},
        {"a slab on the stage's right and bottom edges",
         [&](json& t) {
             // The edges belong to the stage: the rule asks for x above 768 or y above 1364, and
             // equal values pass.
             at(t, 1)["x"] = 768;
             at(t, 1)["y"] = 1364;
         }},
        {"a spawner below the bottom",
         [&](json& t) {
             // The slab is copied before the copy is changed and appended, so the original stays
             // as it was.
             json s = at(t, 0);
             s["cl"] = "AssetLevelElementRandomCreation";
             s["n"] = "random_AssetLevelElementBall_inteval3f0_force3500";
             s["y"] = 1400;
             t[h14]["ch"].push_back(s);
         }},
    };
    for (const auto& c : cases) {
        json moved = table;
        c.make(moved);
        // The phrase belongs to the stage rule's message alone. Moving x or y without the stored
        // corner changes the registration offset, which another rule may report, and such messages
        // do not count here.
        EXPECT_THAT(violations(moved),
                    ::testing::Not(::testing::Contains(::testing::HasSubstr("edge of the 768"))))
            << c.place;
    }
}

}  // namespace
