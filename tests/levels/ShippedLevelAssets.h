#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/depositary/GameDepositary.h"
#include "levels/LevelTableValidator.h"
#include "platform/display/Texture.h"
#include "tavril/depositary/DepositaryFixture.h"

namespace levels_test {

// The level layout table as it is committed.
inline nlohmann::json committedTable() {
    std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets/data/layouts/levels.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// A framework over the package the build generated (tb_assets): its atlas pages and data files.
class ShippedLevelAssets : public DepositaryFixture {
  public:
    void SetUp() override {
        DepositaryFixture::SetUp();
        VelmoraEnvironment env;
        env.profile = desktop();
        env.dataDir = root_ / "data";
        env.packageDir = TB_BINARY_DIR;
        VelmoraEnvironment::install(env);
        VelmoraGameFrameworkAddons::resetForTests();
        VelmoraGameFrameworkAddons::instance().openStore();
    }

    // The pictures of a class in a loaded game depositary, as the validator takes them.
    static LevelTableValidator::PictureSource picturesOf(const GameDepositary& game) {
        return [&game](const std::string& cl) -> std::optional<LevelTableValidator::Frame> {
            auto textures = game.getTextures(cl);
            if (textures.empty())
                return std::nullopt;
            return LevelTableValidator::Frame{textures[0]->width(), textures[0]->height()};
        };
    }
};

}  // namespace levels_test
