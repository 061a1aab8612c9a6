/*
 * Checks the path from an atlas description to moving pictures: the XML is cut into named
 * textures, a name prefix selects the frames of a clip, and a ticker feeds the clip time. The
 * atlas tests share a fixture that parses one description and keeps what was logged meanwhile. The
 * clip and ticker tests advance time by hand, so the frame after each step can be worked out
 * exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "platform/base/Log.h"
#include "platform/display/AnimationTicker.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextureAtlas.h"

using namespace platform::display;
using display_test::solidTexture;

namespace {

// The fire frames are listed as 10, 02, 01, 03, while their x values rise by ten in name order, so
// x reveals how they were sorted. AssetOutside starts at 100 and is 400 wide, which does not fit a
// page 128 wide.
const char* kAtlasXml = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="page.png">
  <SubTexture name="AssetBombFire_10" x="30" y="0" width="10" height="10"/>
  <SubTexture name="AssetBombFire_02" x="10" y="0" width="10" height="10"/>
  <SubTexture name="AssetBombFire_01" x="0" y="0" width="10" height="10"/>
  <SubTexture name="AssetBombFire_03" x="20" y="0" width="10" height="10"/>
  <SubTexture name="AssetBomb" x="0" y="20" width="40" height="30" frameX="-5" frameY="-3" frameWidth="50" frameHeight="40"/>
  <SubTexture name="AssetOutside" x="100" y="100" width="400" height="30"/>
</TextureAtlas>)";

class AtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink lives only while the atlas is built, so `logged` holds what parsing reported
        // and nothing from the test body.
        platform::ScopedLogSink sink(
            [this](std::string_view, std::string_view m) { logged.emplace_back(m); });
        atlas = std::make_unique<TextureAtlas>(solidTexture(128, 64), kAtlasXml);
    }
    std::vector<std::string> logged;
    std::unique_ptr<TextureAtlas> atlas;
};

TEST_F(AtlasTest, PrefixGivesTexturesInNameOrder) {
    const auto frames = atlas->getTextures("AssetBombFire");
    ASSERT_EQ(frames.size(), 4u);
    const float expectedX[] = {0, 10, 20, 30};
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_FLOAT_EQ(frames[i]->pageRegion().x, expectedX[i]);
    EXPECT_EQ(atlas->getNames("AssetBombFire").front(), "AssetBombFire_01");
    // "AssetBomb" is a prefix of the fire frames too; an exact lookup is exact.
    EXPECT_EQ(atlas->getTextures("AssetBomb").size(), 5u);
    EXPECT_FLOAT_EQ(atlas->getTexture("AssetBomb")->pageRegion().y, 20);
    EXPECT_EQ(atlas->getTexture("AssetBombFire"), nullptr);
    EXPECT_TRUE(atlas->getTextures("Missing").empty());
}

TEST_F(AtlasTest, TrimFramesGiveTheFullSizeAndPlaceTheRegionInside) {
    const auto bomb = atlas->getTexture("AssetBomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->width(), 50);
    EXPECT_FLOAT_EQ(bomb->height(), 40);
    // A negative frame offset moves the region inwards: frameX -5 puts it at x 5. The 40 by 30
    // region then leaves 5 free on the right and 7 at the bottom of the 50 by 40 frame.
    const Rectangle c = bomb->contentRect();
    EXPECT_FLOAT_EQ(c.x, 5);
    EXPECT_FLOAT_EQ(c.y, 3);
    EXPECT_FLOAT_EQ(c.width, 40);
    EXPECT_FLOAT_EQ(c.height, 30);
    // An image takes the full frame size, not that of the trimmed region.
    auto image = std::make_shared<Image>(bomb);
    EXPECT_FLOAT_EQ(image->width(), 50);
    EXPECT_FLOAT_EQ(image->height(), 40);

    const auto plain = atlas->getTexture("AssetBombFire_01");
    EXPECT_FLOAT_EQ(plain->width(), 10);
    EXPECT_FLOAT_EQ(plain->contentRect().x, 0);
}

TEST_F(AtlasTest, RegionsOutsideThePageAndBadXmlAreReported) {
    EXPECT_EQ(atlas->getTexture("AssetOutside"), nullptr);
    // The single message comes from SetUp: the region that does not fit is dropped and named,
    // while the other entries still load.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("AssetOutside"), std::string::npos);

    platform::ScopedLogSink quiet([](std::string_view, std::string_view) {});
    // The text breaks off inside a tag. The constructor leaves an empty atlas, while fromFile()
    // below reports a missing file by returning no value.
    TextureAtlas broken(solidTexture(8, 8), "<TextureAtlas><SubTexture name=");
    EXPECT_TRUE(broken.empty());
    EXPECT_FALSE(TextureAtlas::fromFile(solidTexture(8, 8), "/nonexistent/atlas.xml").has_value());
}

TEST_F(AtlasTest, ClipFromPrefixStepsThroughFramesAndCompletes) {
    // At 10 frames a second each frame lasts 0.1 seconds, and four frames make a loop of 0.4.
    auto clip = std::make_shared<MovieClip>(atlas->getTextures("AssetBombFire"), 10);
    AnimationTicker ticker;
    ticker.add(clip);
    int completes = 0;
    auto t = clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_EQ(clip->currentFrame(), 0);

    // Leftover time carries over between steps. The total runs 0.05, 0.11, 0.21, 0.31 through
    // frames 0 to 3, then 0.41 wraps to frame 0 with the first COMPLETE. At 0.66 six frames have
    // passed, which is frame 2, and at 0.86 eight have, which is frame 0 and the second COMPLETE.
    struct Step {
        double dt;
        int frame;
        int completes;
    } steps[] = {{0.05, 0, 0}, {0.06, 1, 0}, {0.1, 2, 0}, {0.1, 3, 0},
                 {0.1, 0, 1},  {0.25, 2, 1}, {0.2, 0, 2}};
    for (const auto& s : steps) {
        ticker.advanceTime(s.dt);
        EXPECT_EQ(clip->currentFrame(), s.frame);
        EXPECT_EQ(completes, s.completes);
    }
    EXPECT_EQ(clip->texture(), atlas->getTexture("AssetBombFire_01"));

    // Without looping the clip stops on its last frame, completing once.
    clip->setLoop(false);
    clip->setCurrentFrame(2);
    // Half a second is worth five frames, but only one is left after frame 2. The surplus is
    // dropped, and the next step changes nothing because the clip is no longer playing.
    ticker.advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(completes, 3);
    ticker.advanceTime(0.5);
    EXPECT_EQ(completes, 3);

    // stop() rewinds; go-to clamps into the frames.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->goToFrame(99);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->goToFrame(-1);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST(MovieClip, WithoutFramesShowsNothingAndNeverFails) {
    auto clip = std::make_shared<MovieClip>(std::vector<std::shared_ptr<Texture>>{}, 12);
    int completes = 0;
    auto t = clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // Ten seconds without frames must neither complete a loop nor move the position, and
    // goToFrame(3) has nothing to clamp to but 0.
    clip->advanceTime(10);
    clip->goToFrame(3);
    EXPECT_EQ(clip->numFrames(), 0);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(clip->width(), 0);
    EXPECT_EQ(completes, 0);
}

TEST(AnimationTicker, MembersAreHeldWeaklyAndCanBePaused) {
    AnimationTicker ticker;
    auto frames = std::vector<std::shared_ptr<Texture>>{solidTexture(2, 2), solidTexture(2, 2)};
    // At one frame a second, each advanceTime(1) below moves a running clip by exactly one frame.
    auto a = std::make_shared<MovieClip>(frames, 1);
    auto b = std::make_shared<MovieClip>(frames, 1);
    ticker.add(a);
    // Adding a member again has no effect: three calls leave two members.
    ticker.add(a);
    ticker.add(b);
    EXPECT_EQ(ticker.size(), 2u);

    // A paused member stays in the ticker but receives no time.
    ticker.setPaused(b.get(), true);
    ticker.advanceTime(1);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(b->currentFrame(), 0);
    EXPECT_TRUE(ticker.isPaused(b.get()));

    ticker.setPaused(b.get(), false);
    ticker.remove(a.get());
    // The removed clip keeps frame 1. The other moves from 0 to 1, so the paused second is not
    // made up; with two frames, that would have wrapped it back to 0.
    ticker.advanceTime(1);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(b->currentFrame(), 1);

    // Disposing takes the clip out of the ticker even though `b` still owns it.
    b->dispose();
    EXPECT_FALSE(ticker.contains(b.get()));
    auto c = std::make_shared<MovieClip>(frames, 1);
    ticker.add(c);
    c.reset();
    ticker.advanceTime(1);  // the dead member is simply gone
    EXPECT_EQ(ticker.size(), 0u);
}

TEST(TextureAtlas, CoordinatesThatAreNotNumbersFailTheBoundsCheck) {
    std::vector<std::string> logged;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logged.emplace_back(m); });
    // Every ordered comparison with NaN is false, so a check that looks for values being too large
    // would let NaN through. A region has to be accepted only when its bounds prove to be inside
    // the page.
    TextureAtlas atlas(solidTexture(64, 64), R"(<TextureAtlas>
      <SubTexture name="nanX" x="nan" y="0" width="8" height="8"/>
      <SubTexture name="nanSize" x="0" y="0" width="NaN" height="8"/>
      <SubTexture name="infinite" x="0" y="0" width="8" height="inf"/>
      <SubTexture name="sound" x="0" y="0" width="8" height="8"/>
      <SubTexture name="nanFrame" x="0" y="0" width="8" height="8" frameX="nan" frameY="0" frameWidth="10" frameHeight="10"/>
    </TextureAtlas>)");
    EXPECT_EQ(atlas.getTexture("nanX"), nullptr);
    EXPECT_EQ(atlas.getTexture("nanSize"), nullptr);
    EXPECT_EQ(atlas.getTexture("infinite"), nullptr);
    ASSERT_NE(atlas.getTexture("sound"), nullptr);
    auto untrimmed = atlas.getTexture("nanFrame");
    ASSERT_NE(untrimmed, nullptr);
    // The region itself is sound, so the texture is kept at its own width of 8 instead of the
    // frame's 10.
    EXPECT_EQ(untrimmed->width(), 8) << "a frame that is not a number is not used";
    // Three dropped regions and one ignored frame make four messages.
    EXPECT_EQ(logged.size(), 4u);
}

}  // namespace
