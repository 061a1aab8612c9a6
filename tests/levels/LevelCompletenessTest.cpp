#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/ShippedLevelAssets.h"

// The whole game's levels: every house holds its 25 levels, and each of them comes with its two recorded
// scripts, which the level runner's tests replay (KEY.txt wins the level, KEY.stars.txt wins it with all
// three stars). These name every level still missing, so they fail until the table is complete.

namespace {

namespace fs = std::filesystem;

constexpr int HOUSES = 3, LEVELS_PER_HOUSE = 25;

std::vector<std::string> everyLevelKey() {
    std::vector<std::string> keys;
    for (int house = 1; house <= HOUSES; ++house)
        for (int level = 1; level <= LEVELS_PER_HOUSE; ++level)
            keys.push_back("AssetHouse_" + std::to_string(house) + "_Level_" + std::to_string(level));
    return keys;
}

TEST(LevelTableComplete, EveryHouseHoldsLevels1To25) {
    const auto table = levels_test::committedTable();
    ASSERT_TRUE(table.is_object()) << "assets/data/layouts/levels.json is not a JSON object";
    int missing = 0;
    for (const auto& key : everyLevelKey())
        if (!table.contains(key)) {
            ++missing;
            ADD_FAILURE() << key << ": not in assets/data/layouts/levels.json";
        }
    EXPECT_EQ(missing, 0) << missing << " of " << HOUSES * LEVELS_PER_HOUSE << " levels are missing";
}

TEST(LevelScripts, EveryLevelHasBothScripts) {
    const fs::path scripts = fs::path(TB_SOURCE_DIR) / "assets" / "scripts";
    int lacking = 0;
    for (const auto& key : everyLevelKey()) {
        std::string absent;
        for (const char* suffix : {".txt", ".stars.txt"})
            if (!fs::is_regular_file(scripts / (key + suffix)))
                absent += std::string(absent.empty() ? "" : " and ") + key + suffix;
        if (!absent.empty()) {
            ++lacking;
            ADD_FAILURE() << key << ": no assets/scripts/" << absent;
        }
    }
    EXPECT_EQ(lacking, 0) << lacking << " of " << HOUSES * LEVELS_PER_HOUSE << " levels lack a script";
}

}  // namespace
