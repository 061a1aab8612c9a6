/*
 * Drives a button through the stage's pointer input and checks its pressed look, its cancelling
 * and re-arming, its disabled state and its TRIGGERED event. The fixture puts the button in a menu
 * on a stage and listens on the menu, so the event is counted only if it bubbles up from the
 * button. Presses and releases are given in stage coordinates and pass through handlePointer, as
 * real input would.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"

using namespace platform::display;
using display_test::solidTexture;

namespace {

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(400, 400);
        menu = std::make_shared<Sprite>();
        up = solidTexture(100, 40);
        down = solidTexture(100, 40);
        button = std::make_shared<Button>(up, "Play");
        button->setPosition(50, 50);  // 50..150 x 50..90
        menu->addChild(button);
        stage->addChild(menu);
        token = menu->addEventListener(Event::TRIGGERED, [this](Event& e) {
            ++triggered;
            triggerTarget = e.target();
        });
    }
    void touch(TouchPhase phase, float x, float y) { stage->handlePointer(phase, x, y); }

    // Members are destroyed in reverse order, so the token goes before the menu it listens on.
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> menu;
    std::shared_ptr<Texture> up, down;
    std::shared_ptr<Button> button;
    platform::Connection token;
    int triggered = 0;
    EventDispatcher* triggerTarget = nullptr;
};

TEST_F(ButtonTest, TapTriggersABubblingEventAndTheScaleReturns) {
    touch(TouchPhase::Began, 60, 60);
    EXPECT_TRUE(button->isDown());
    // Child 0 holds what the button shows. It takes the shrink and the fade, while the button's
    // own transform stays as set.
    const DisplayObject* contents = button->getChildAt(0);
    EXPECT_FLOAT_EQ(contents->scaleX(), 0.9f);
    // Shrunk about its centre: the picture keeps its middle at the button's middle.
    const Rectangle shrunk = contents->getBounds(button.get());
    // At 0.9 the 100 wide contents become 90 wide and must span 5..95, which keeps the middle at
    // 50.
    EXPECT_NEAR(shrunk.x + shrunk.width / 2, 50, 1e-3);
    EXPECT_NEAR(shrunk.width, 90, 1e-3);
    EXPECT_EQ(triggered, 0);

    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(triggerTarget, button.get());
    EXPECT_FALSE(button->isDown());
    EXPECT_FLOAT_EQ(contents->scaleX(), 1.f);
    EXPECT_FLOAT_EQ(contents->x(), 0.f);
    // The whole button is what the touch lands on, label included.
    EXPECT_EQ(stage->hitTest({100, 70}), button.get());
}

TEST_F(ButtonTest, DraggingAwayCancelsAndComingBackRearms) {
    touch(TouchPhase::Began, 60, 60);
    touch(TouchPhase::Moved, 300, 300);
    EXPECT_FALSE(button->isDown());
    // x = 160 is 10 beyond the right edge at 150 and still counts as on the button; 300 is far
    // enough away to cancel.
    touch(TouchPhase::Moved, 160, 60);  // within the margin
    EXPECT_TRUE(button->isDown());
    touch(TouchPhase::Moved, 300, 300);
    touch(TouchPhase::Ended, 300, 300);
    EXPECT_EQ(triggered, 0);
    EXPECT_FLOAT_EQ(button->getChildAt(0)->scaleX(), 1.f);
}

TEST_F(ButtonTest, DownPictureAndNoShrinkWithTwoPictures) {
    button->setDownState(down);
    button->setScaleWhenDown(1);
    // The pointer is taken before the press on purpose: the same Image must stay in place and only
    // swap its texture. Both textures look alike, so the checks tell them apart by identity.
    const auto* picture = dynamic_cast<const Sprite*>(button->getChildAt(0))->getChildAt(0);
    touch(TouchPhase::Began, 60, 60);
    EXPECT_EQ(dynamic_cast<const Image*>(picture)->texture(), down);
    EXPECT_FLOAT_EQ(button->getChildAt(0)->scaleX(), 1.f);
    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(dynamic_cast<const Image*>(picture)->texture(), up);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTouchesAndFade) {
    button->setEnabled(false);
    EXPECT_FLOAT_EQ(button->getChildAt(0)->alpha(), 0.5f);
    touch(TouchPhase::Began, 60, 60);
    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(button->isDown());
    // A new alpha takes effect at once on a button that is already disabled.
    button->setAlphaWhenDisabled(1);
    EXPECT_FLOAT_EQ(button->getChildAt(0)->alpha(), 1.f);
    button->setEnabled(true);
    touch(TouchPhase::Began, 60, 60);
    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, RemovalDuringAPressResetsTheButton) {
    touch(TouchPhase::Began, 60, 60);
    // The fixture's own pointer keeps the button alive once the menu has let go of it.
    button->removeFromParent();
    EXPECT_FALSE(button->isDown());
    EXPECT_FLOAT_EQ(button->getChildAt(0)->scaleX(), 1.f);
    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 0);
}

}  // namespace
