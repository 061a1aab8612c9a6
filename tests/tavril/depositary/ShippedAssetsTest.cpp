/*
 * Loads the real generated assets through the manager and checks that the names the game relies on
 * can be found. The fixture points the environment at the build's package, the test adds four
 * depositaries in a fixed order and pumps frames until the manager reports ready, and the add-ons'
 * atlas loads beside them. Progress, log and lookups are then checked in turn, so an asset that is
 * renamed, dropped or cut into another number of frames shows up here.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DepositaryFixture.h"
#include "game/depositary/GameDepositary.h"
#include "game/depositary/GameFontDepositary.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "platform/display/Texture.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

// The game's four depositaries and the add-ons' own over the package the build generated (tb_assets).
class ShippedAssets : public DepositaryFixture {
  public:
    // The environment has to be in place before the add-ons are reset and their store is opened,
    // so that the fresh instance works with these directories. The package is read from the build
    // tree, while the data directory stays under the fixture's own root_.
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
};

TEST_F(ShippedAssets, TheGamesDepositariesLoadInOrderAndAnswerWhatTheScreensAndGatesAsk) {
    // Progress values and the ready event go into one list, so their order relative to each other
    // is checked as well.
    std::vector<std::string> events;
    auto progress = manager().addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, [&](const VelmoraGameFrameworkEvent& e) {
            events.push_back(VelmoraTraceModule::text(*e.get<double>("progress")));
        });
    auto ready =
        manager().addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                   [&](const VelmoraGameFrameworkEvent&) { events.push_back("ready"); });
    manager().add(VelmoraDepositaryType::of<GameFormDepositary>("GameFormDepositary"));
    manager().add(VelmoraDepositaryType::of<GameMediaDepositary>("GameMediaDepositary"));
    manager().add(VelmoraDepositaryType::of<GameFontDepositary>("GameFontDepositary"));
    manager().add(VelmoraDepositaryType::of<GameDepositary>("GameDepositary"));
    // Not added to the manager, so the manager's ready event says nothing about it. That is why
    // the wait below also asks for its own completed().
    AddonsDepositary addonsAtlas;
    // The check for an empty list comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(runUntil(
        [&] { return !events.empty() && events.back() == "ready" && addonsAtlas.completed(); }, 2000));
    // Four depositaries give steps of 1 / 4: progress starts at 0, grows by 0.25 as each one
    // finishes and reaches 1 before ready is sent.
    EXPECT_EQ(events, (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1", "ready"}));
    // No page, picture, sound or layout table failed.
    for (const auto& m : messages())
        if (m.find(" Error ") != std::string::npos)
            ADD_FAILURE() << m;

    auto form = manager().atlasDepositary(GameFormDepositary::NAME);
    ASSERT_NE(form, nullptr);
    // The expected number of pages is taken from the package itself, so adding an atlas page needs
    // no change here.
    EXPECT_EQ(form->getAtlases().size(), GameFormDepositary::pageNumbers(TB_BINARY_DIR).size());
    for (const char* panel : {"AssetVorota1Part1", "AssetVorota1Part2", "AssetVorota2"})
        EXPECT_EQ(manager().getTextures(GameFormDepositary::NAME, panel).size(), 1u) << panel;
    // A switch has two pictures of the same object, one texture for each frame. The size is pinned
    // in pixels, so a change of the export scale fails here.
    auto toggle = manager().getTextures(GameFormDepositary::NAME, "AssetToggleSwitch");
    ASSERT_EQ(toggle.size(), 2u);
    EXPECT_EQ(toggle[0]->width(), 140);
    EXPECT_EQ(toggle[0]->height(), 72);
    auto intro = manager().getVirtualDisplayObjectByName("AssetFormIntro");
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->getChildrenByName("form"), nullptr);

    // Counts of animation frames: losing one in the export would still load without an error, so
    // only the number reveals it.
    EXPECT_EQ(manager().getTextures(GameDepositary::NAME, "AssetLevelExplosionBomb").size(), 12u);
    EXPECT_EQ(manager().getTextures(GameDepositary::NAME, "AssetBombFire").size(), 8u);
    EXPECT_EQ(addonsAtlas.getTexturesByDisplayObject("AssetPreloader").size(), 1u);

    auto music = manager().getMedia(GameMediaDepositary::NAME, "AssetMenuMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->className(), "AssetMenuMusic");
    // An empty library name makes the manager look through the depositaries it has, so a caller
    // need not know which one holds the click.
    EXPECT_NE(manager().getMedia({}, "AssetSoundClick"), nullptr);
}

}  // namespace
