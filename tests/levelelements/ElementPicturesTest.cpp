// The pictures of the block classes and the effect clips in the atlas the build generates, through the
// depositary's class look-up: a class takes its own frames only, never those of a class whose name it
// begins (Fragile96x96 beside Fragile96x96Circle).
#include <gmock/gmock.h>

#include "levels/ShippedLevelAssets.h"
#include "view/levelElements/blocks/MaterialBlockTable.h"
#include "view/levelElements/blocks/StructuralElements.h"

using namespace levels_test;

namespace {

class ElementPictures : public ShippedLevelAssets {
  public:
    void SetUp() override {
        ShippedLevelAssets::SetUp();
        game = std::make_unique<GameDepositary>();
        ASSERT_TRUE(runUntil([&] { return game->completed(); }, 2000));
    }
    std::unique_ptr<GameDepositary> game;
};

TEST_F(ElementPictures, EveryBlockAndStructuralClassShowsExactlyItsOnePicture) {
    std::vector<BlockClass> rows = MaterialBlockTable::classes();
    for (const auto& row : StructuralElements::classes())
        if (row.name != "GamePirate")  // no layout can place it
            rows.push_back(row);
    for (const auto& row : rows) {
        auto textures = game->getTextures("Asset" + row.name);
        EXPECT_EQ(textures.size(), 1u) << row.name;
    }
}

TEST_F(ElementPictures, EveryEffectClipHasItsFrames) {
    const std::pair<const char*, std::size_t> clips[] = {
        {"AnimationBonus", 10}, {"AnimationDestroyBox", 10}, {"AnimationIce", 10},
        {"AnimationGreen", 10}, {"AnimationSpring", 12},     {"AnimationShootCannon", 10},
        {"AnimationSafe", 12},  {"AnimationBoss1", 16},      {"AnimationBoss2", 16},
        {"AnimationBoss3", 16}, {"LevelExplosionBomb", 12},
    };
    for (const auto& [name, frames] : clips) {
        auto textures = game->getTextures(std::string("Asset") + name);
        EXPECT_EQ(textures.size(), frames) << name;
        for (const auto& t : textures) {
            ASSERT_TRUE(t);
            // every frame of a clip on one canvas, so that the clip does not jump
            EXPECT_EQ(t->width(), textures[0]->width()) << name;
            EXPECT_EQ(t->height(), textures[0]->height()) << name;
        }
    }
}

}  // namespace
