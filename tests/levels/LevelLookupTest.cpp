/*
 * Looks up levels, composite templates and hint templates by key, through a depositary manager
 * that runs over the shipped assets. The fixture registers four depositaries and waits for the
 * ready event, so the lookups meet stores that have reported themselves loaded. The tests then
 * check which store answers a key, in what order and with what values the children come back, and
 * whether repeated lookups share one stored record.
 */
#include <gmock/gmock.h>

#include "game/depositary/GameFontDepositary.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "levels/ShippedLevelAssets.h"
#include "tavril/depositary/VirtualDisplayObject.h"

using namespace levels_test;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The four depositaries of the game, registered as the main class registers them, over the shipped package.
class LevelLookup : public ShippedLevelAssets {
  public:
    // If the wait below fails, the fatal assertion makes the test framework skip the test body, so
    // no lookup runs on depositaries that are not ready.
    void SetUp() override {
        ShippedLevelAssets::SetUp();
        bool ready = false;
        // Listening starts before the first add, so the event is caught even if it is raised while
        // depositaries are still being registered.
        auto token = manager().addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                                [&ready](const VelmoraGameFrameworkEvent&) { ready = true; });
        manager().add(VelmoraDepositaryType::of<GameFormDepositary>("GameFormDepositary"));
        manager().add(VelmoraDepositaryType::of<GameMediaDepositary>("GameMediaDepositary"));
        manager().add(VelmoraDepositaryType::of<GameFontDepositary>("GameFontDepositary"));
        manager().add(VelmoraDepositaryType::of<GameDepositary>("GameDepositary"));
        ASSERT_TRUE(runUntil([&] { return ready; }, 2000));
        // Becoming ready does not rule out errors on the way, so a logged message holding " Error
        // " fails the test as well.
        for (const auto& m : messages())
            if (m.find(" Error ") != std::string::npos)
                ADD_FAILURE() << m;
    }
};

std::vector<std::pair<std::string, std::string>> classesAndNames(const VirtualDisplayObject& root) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : root.childrens()) out.emplace_back(c->className(), c->name());
    return out;
}

TEST_F(LevelLookup, TheSmallestLevelGivesItsNineRecordsInOrderWithTheirValuesAsStored) {
    auto level = manager().getVirtualDisplayObjectByName("AssetHouse_1_Level_4");
    ASSERT_NE(level, nullptr);
    // ElementsAre fixes the count as well as the order, so the repeated stones and stars must each
    // appear. The indexes used below count from 0: 2 is the safe, 4 the bomb and 6 the rope.
    EXPECT_THAT(
        classesAndNames(*level),
        ElementsAre(Pair("AssetLevelElementStone192x64", "st1"), Pair("AssetLevelElementStone192x64", "st1"),
                    Pair("AssetLevelElementSafeTwo", "safe_2"), Pair("AssetLevelElementBonus", "bonus"),
                    Pair("AssetLevelElementBomb", "bomb_top"),
                    Pair("AssetLevelElementConnectorChain", "connector"),
                    Pair("AssetLevelElementRope", "rope"), Pair("AssetLevelElementBonus", "bonus"),
                    Pair("AssetLevelElementBonus", "bonus")));
    // Read exactly as stored, floating-point noise and all.
    EXPECT_EQ(level->childrens()[2]->dxX(), 329.90000000000003);
    EXPECT_EQ(level->childrens()[4]->dyY(), 221.55);
    EXPECT_EQ(level->childrens()[6]->height(), 164.25);
    // A class path in front of the key is dropped, as for every symbol.
    EXPECT_EQ(manager().getVirtualDisplayObjectByName("levels.AssetHouse_1_Level_4")->objectPtr(),
              level->objectPtr());
}

TEST_F(LevelLookup, KeysBeyondTheTableGiveNoRecord) {
    // Keys are matched as text, not as numbers: "Level_04" must not find level 4, and a key
    // without its "Asset" prefix must not find the level either.
    for (const char* key : {"AssetHouse_1_Level_26", "AssetHouse_4_Level_1", "AssetHouse_0_Level_4",
                            "AssetHouse_1_Level_04", "House_1_Level_4", "AssetCompositeLevelElementRocket"})
        EXPECT_EQ(manager().getVirtualDisplayObjectByName(key), nullptr) << key;
}

TEST_F(LevelLookup, EveryTemplateGivesItsPartsAndLookupsShareTheStoredRecord) {
    for (const char* key : LevelTableValidator::TEMPLATES) {
        auto first = manager().getVirtualDisplayObjectByName(key);
        auto second = manager().getVirtualDisplayObjectByName(key);
        ASSERT_NE(first, nullptr) << key;
        EXPECT_GE(first->childrens().size(), 3u) << key;
        // Two lookups give two separate handles, yet both point at the same stored object, so the
        // record behind a handle has to be treated as shared.
        EXPECT_NE(first, second);
        EXPECT_EQ(&first->object(), &second->object()) << key << " is copied on lookup";
    }
    auto swing = manager().getVirtualDisplayObjectByName("AssetCompositeLevelElementSwing");
    EXPECT_THAT(classesAndNames(*swing), ElementsAre(Pair("AssetLevelElementStaticSmallTriangle", "triangle"),
                                                     Pair("AssetLevelElementSwingBoard", "boardSwing"),
                                                     Pair("AssetLevelElementLittleBox", "littleBoxLeft"),
                                                     Pair("AssetLevelElementLittleBox", "littleBoxRight")));
}

TEST_F(LevelLookup, TheHintTemplatesComeFromTheScreenStoreAndNoStoreShadowsTheLevelTable) {
    auto form = manager().atlasDepositary(GameFormDepositary::NAME);
    auto game = manager().atlasDepositary(GameDepositary::NAME);
    ASSERT_TRUE(form && game);
    for (int i = 1; i <= 15; ++i) {
        const std::string key = "AssetHelp" + std::to_string(i);
        auto help = manager().getVirtualDisplayObjectByName(key);
        ASSERT_NE(help, nullptr) << key;
        // Comparing the stored pointers, not the contents, shows that the manager's answer came
        // from the screen store itself.
        EXPECT_EQ(help->objectPtr(), form->getVirtualDisplayObjectByName(key)->objectPtr()) << key;
        EXPECT_EQ(game->getVirtualDisplayObjectByName(key), nullptr) << key << " is held twice";
    }
    // The screen store is asked first, so a level key there would hide the level.
    const auto table = committedTable();
    // The keys come from the committed table, so a newly added level is covered here without a
    // change to the test.
    for (const auto& [key, record] : table.items()) {
        EXPECT_EQ(form->getVirtualDisplayObjectByName(key), nullptr) << key;
        EXPECT_NE(game->getVirtualDisplayObjectByName(key), nullptr) << key;
    }
}

}  // namespace
