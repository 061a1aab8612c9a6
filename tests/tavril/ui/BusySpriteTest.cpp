#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/tween/Tweener.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/view/VelmoraBusySprite.h"

namespace {

namespace display = platform::display;

class BusySpriteTest : public ScreensFixture {};

TEST_F(BusySpriteTest, WithoutASpinnerItShowsNothingAndStillRuns) {
    // No add-ons pictures in this run.
    auto overlay = VelmoraBusySprite::create();
    EXPECT_EQ(overlay->parent(), stage_.get());
    EXPECT_EQ(overlay->spinner(), nullptr);
    EXPECT_EQ(overlay->numChildren(), 0);
    frame(40);
    overlay->dispose();
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(stage_->numChildren(), 0);
}

}  // namespace
