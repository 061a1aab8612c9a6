/*
 * Runs the game's own depositaries against a small package written by each test. Unlike the
 * general ones, they choose their paths and names themselves, so a test has to put its files
 * exactly where each class looks. The form, game and media depositaries are driven through loads
 * and frames until they complete, while the font depositary is ready as soon as it is constructed.
 * Most checks concern which files are picked up and what happens when one is absent.
 */
#include <gtest/gtest.h>

#include "DepositaryFixture.h"
#include "WavFile.h"
#include "game/depositary/GameDepositary.h"
#include "game/depositary/GameFontDepositary.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "platform/display/FontRegistry.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

class GameDepositaries : public DepositaryFixture {};

TEST_F(GameDepositaries, TheFormDepositaryLoadsPageOneAndEveryFurtherFormPageInNumberOrder) {
    // Puts the picture into the x2 folder, where this depositary reads it; the fixture's page()
    // would write it one folder higher.
    auto formPage = [this](const std::string& name, const std::vector<std::string>& regions) {
        write("dep/xml/" + name + ".xml", atlasXml(regions));
        copyFixture("red16x8.png", "dep/png/x2/" + name + ".png");
    };
    formPage("assets_form_1", {"AssetVorota1Part1", "AssetToggleSwitch0001", "AssetToggleSwitch0002"});
    // Page 10 is written before page 2 to show that the order is numeric: sorted as text, 10 would
    // come before 2.
    formPage("assets_form_10", {"AssetGameBg03"});
    formPage("assets_form_2", {"AssetGameBg01", "AssetGameBg02"});
    // This file and the next must not count as pages: "x" is no number, and "02" has a leading
    // zero and would otherwise name page 2 twice.
    write("dep/xml/assets_form_x.xml", "<TextureAtlas/>");
    write("dep/xml/assets_form_02.xml", "<TextureAtlas/>");
    write("data/layouts/forms.json", R"({"AssetFormIntro":{"ch":[{"n":"form"}]}})");

    EXPECT_EQ(GameFormDepositary::pageNumbers(root_ / "package"), (std::vector<int>{1, 2, 10}));
    // A folder that does not exist still yields page one, so the list is never empty here.
    EXPECT_EQ(GameFormDepositary::pageNumbers(root_ / "nowhere"), (std::vector<int>{1}));

    GameFormDepositary form;
    ASSERT_TRUE(runUntil([&] { return form.completed(); }));
    EXPECT_EQ(form.name(), GameFormDepositary::NAME);
    // Three atlases stand for pages 1, 2 and 10; the gap between 2 and 10 does not end the search.
    EXPECT_EQ(form.getAtlases().size(), 3u);
    EXPECT_EQ(form.getTextures("AssetToggleSwitch").size(), 2u);
    EXPECT_NE(form.getTexture("AssetGameBg03"), nullptr);
    ASSERT_NE(form.getVirtualDisplayObjectByName("AssetFormIntro"), nullptr);
    EXPECT_NE(form.getVirtualDisplayObjectByName("AssetFormIntro")->getChildrenByName("form"), nullptr);
}

TEST_F(GameDepositaries, TheGameDepositaryCompletesWithBothPagesAndWithoutItsLevelTable) {
    std::filesystem::create_directories(root_ / "package/dep/png/x2");
    write("dep/xml/assets_game_1.xml",
          atlasXml({"AssetLevelExplosionBomb0001", "AssetLevelExplosionBomb0002"}));
    write("dep/xml/assets_game_2.xml", atlasXml({"AssetLevelElementBonus0001"}));
    copyFixture("red16x8.png", "dep/png/x2/assets_game_1.png");
    copyFixture("blue16x8.png", "dep/png/x2/assets_game_2.png");
    GameDepositary game;
    ASSERT_TRUE(runUntil([&] { return game.completed(); }));
    EXPECT_EQ(game.name(), "depositary_game");
    EXPECT_EQ(game.getAtlases().size(), 2u);
    EXPECT_EQ(game.getTextures("AssetLevelExplosionBomb").size(), 2u);
    // The level table was never written. The lookup gives null, and the depositary has completed
    // all the same with both pages in place.
    EXPECT_EQ(game.getVirtualDisplayObjectByName("AssetHouse_1_Level_1"), nullptr);
    EXPECT_EQ(count("depositary_game Error Layout table is not loaded data/layouts/levels.json"), 1u);
}

TEST_F(GameDepositaries, TheMediaDepositaryReadsTheSoundFolderManifest) {
    // The manifest maps a class name to a file in the same folder. Lookups use the class name,
    // without the file extension.
    write("dep/snd/media.json", R"({"AssetMenuMusic":"AssetMenuMusic.wav"})");
    write("dep/snd/AssetMenuMusic.wav", wavFile(30));
    GameMediaDepositary media;
    ASSERT_TRUE(runUntil([&] { return media.completed(); }));
    EXPECT_EQ(media.name(), "depositary_media");
    auto music = media.getMedia("AssetMenuMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->className(), "AssetMenuMusic");
}

TEST_F(GameDepositaries, TheFontDepositaryDrawsTheDataFamiliesWithTheBoldDisplayFace) {
    GameFontDepositary fonts;
    // Registration happens in the constructor, so no frames are run first. The checks below need
    // the font file to be installed on the machine.
    ASSERT_TRUE(fonts.registered()) << "fonts-dejavu-core provides " << GameFontDepositary::DISPLAY_FILE;
    auto& registry = platform::display::FontRegistry::shared();
    for (const char* family : {"Rumpelstiltskin Regular", "Alabama"}) {
        EXPECT_TRUE(registry.hasFamily(family)) << family;
        // Regular and bold requests resolve to the same file, so both styles are drawn with one
        // face.
        EXPECT_EQ(registry.resolve(family, false), GameFontDepositary::DISPLAY_FILE) << family;
        EXPECT_EQ(registry.resolve(family, true), GameFontDepositary::DISPLAY_FILE) << family;
    }

    lines.clear();
    // With a font file that does not exist, the family is left out of the shared registry and the
    // failure is logged; the constructor itself still returns normally.
    VelmoraGameFrameworkAbstractFontDepositary missing({"Nowhere Sans"}, "/nonexistent/font.ttf");
    EXPECT_FALSE(missing.registered());
    EXPECT_FALSE(registry.hasFamily("Nowhere Sans"));
    EXPECT_TRUE(logged("Error Font file is not exist /nonexistent/font.ttf"));
}

}  // namespace
