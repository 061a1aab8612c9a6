/*
 * Runs the busy overlay on a test stage frame by frame: it fades in, turns its spinner and takes
 * itself off its parent when disposed. startAddons must come before create for the overlay to have
 * pictures; without it the overlay still joins the stage, but empty. The stage, the frame stepping
 * and the package folder come from ScreensFixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/display/tween/Tweener.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/view/VelmoraBusySprite.h"

namespace {

namespace display = platform::display;

class BusySpriteTest : public ScreensFixture {
  protected:
    // The add-ons' start-up with the fixture's own pictures in the package.
    void startAddons() {
        std::filesystem::copy(std::filesystem::path(TB_SOURCE_DIR) / "tests/tavril/ui/fixtures",
                              root_ / "package", std::filesystem::copy_options::recursive);
        auto& addons = VelmoraGameFrameworkAddons::instance();
        auto descriptor = std::make_shared<pugi::xml_document>();
        descriptor->load_string("<application><id>busy.test</id></application>");
        addons.ini(nullptr, "screens", {}, {}, descriptor);
        // The layout checks rely on this rectangle: the background covers it and the spinner sits
        // in its middle, 768 / 2 = 384 and 1364 / 2 = 682.
        addons.setResolution({0, 0, 768, 1364});
        auto pictures = addons.addonsDepositary();
        ASSERT_NE(pictures, nullptr);
        // Each round handles the loads and then lets one delay frame pass, as completion may need
        // both in turn. The limit of 100 turns a load that never completes into a failed assertion
        // instead of a hang.
        for (int i = 0; i < 100 && !pictures->completed(); ++i) {
            drainLoads();
            addons.nativeDelays().frame();
        }
        ASSERT_TRUE(pictures->completed());
    }
};

TEST_F(BusySpriteTest, FadesInAndTurnsUntilDisposed) {
    startAddons();
    auto overlay = VelmoraBusySprite::create();
    ASSERT_EQ(overlay->parent(), stage_.get());
    auto background = overlay->background();
    auto spinner = overlay->spinner();
    ASSERT_TRUE(background && spinner);
    EXPECT_EQ(overlay->getChildIndex(background.get()), 0);
    EXPECT_EQ(background->quadWidth(), 768);
    EXPECT_EQ(background->quadHeight(), 1364);
    EXPECT_EQ(spinner->x(), 384);
    EXPECT_EQ(spinner->y(), 682);
    EXPECT_FLOAT_EQ(spinner->pivotX(), 15.5f);  // the first picture, turning about its centre

    frame(5);
    EXPECT_EQ(background->alpha(), 0);
    EXPECT_EQ(spinner->alpha(), 0);
    frame(10);
    EXPECT_FLOAT_EQ(background->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(spinner->alpha(), 0.9f);

    // 36 frames in all: one full turn.
    frame(21);
    EXPECT_NEAR(spinner->rotation(), 2 * std::numbers::pi, 1e-4);

    overlay->dispose();
    EXPECT_EQ(stage_->numChildren(), 0);
    EXPECT_TRUE(spinner->isDisposed());
}

TEST_F(BusySpriteTest, DisposedWithinItsFirstFramesLeavesNoTween) {
    startAddons();
    auto holder = std::make_shared<display::Sprite>();
    stage_->addChild(holder);
    auto overlay = VelmoraBusySprite::create(holder);
    EXPECT_EQ(overlay->parent(), holder.get());
    auto spinner = overlay->spinner();
    frame(3);
    const float turned = spinner->rotation();
    EXPECT_NEAR(turned, 3 * VelmoraBusySprite::TURN_STEP, 1e-5);
    overlay->dispose();
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(stage_->tweens().count(), 0u);
    // With the 3 frames before, this runs past frame 15, where a live spinner would be at 0.9, so
    // a fade or turn that outlived dispose would show here.
    frame(20);
    EXPECT_EQ(spinner->alpha(), 0);
    EXPECT_EQ(spinner->rotation(), turned);
}

TEST_F(BusySpriteTest, WithoutASpinnerItShowsNothingAndStillRuns) {
    // No add-ons start-up in this run, so no pictures.
    auto overlay = VelmoraBusySprite::create();
    EXPECT_EQ(overlay->parent(), stage_.get());
    EXPECT_EQ(overlay->spinner(), nullptr);
    EXPECT_EQ(overlay->numChildren(), 0);
    // 40 frames cover the fade and more than a full turn, with no spinner to move.
    frame(40);
    overlay->dispose();
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(stage_->numChildren(), 0);
}

}  // namespace
