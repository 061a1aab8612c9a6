/*
 * Exercises a two-picture switch that flips between its on and off buttons at each tap and sends
 * CHANGE. The buttons are built two frames after create, so a test calls make, steps two frames
 * and then taps; taps before that do nothing. A switch disposed earlier must not be built at all,
 * and one disposed later must stay silent.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayTestSupport.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/ui/VelmoraGameToggleSwitche2.h"

namespace {

namespace display = platform::display;

class ToggleSwitchTest : public ScreensFixture {
  protected:
    std::shared_ptr<VelmoraGameToggleSwitche2> make(bool selected) {
        on = display_test::solidTexture(60, 30, 0x00FF00FF);
        off = display_test::solidTexture(60, 30, 0xFF0000FF);
        auto t = VelmoraGameToggleSwitche2::create(on, off, selected);
        t->setPosition(100, 200);
        stage_->addChild(t);
        changes = 0;
        listener = t->addEventListener(display::Event::CHANGE, [this](display::Event&) { ++changes; });
        return t;
    }
    void tap() {
        // The middle of the switch: 100 + 60 / 2 = 130 and 200 + 30 / 2 = 215. Began and Ended at
        // the same point make one tap.
        stage_->handlePointer(display::TouchPhase::Began, 130, 215);
        stage_->handlePointer(display::TouchPhase::Ended, 130, 215);
    }
    // The picture that shows: "on", "off" or "" (none, or both).
    std::string showing(const VelmoraGameToggleSwitche2& t) const {
        // The buttons are null until built; both flags are then false, which gives the empty
        // string.
        bool onShows = t.onButton() && t.onButton()->visible();
        bool offShows = t.offButton() && t.offButton()->visible();
        if (onShows == offShows)
            return "";
        return onShows ? "on" : "off";
    }

    std::shared_ptr<display::Texture> on, off;
    int changes = 0;
    platform::Connection listener;
};

TEST_F(ToggleSwitchTest, BuildsTwoFramesLaterAndFlipsOnEachTap) {
    auto t = make(true);
    EXPECT_TRUE(t->selected());
    tap();  // nothing there yet
    frame(1);
    EXPECT_EQ(t->numChildren(), 0);
    tap();
    EXPECT_EQ(changes, 0);
    frame(1);
    ASSERT_EQ(t->numChildren(), 2);
    EXPECT_EQ(showing(*t), "on");
    EXPECT_EQ(t->onButton()->upState(), on);
    EXPECT_EQ(t->offButton()->upState(), off);
    EXPECT_FLOAT_EQ(t->onButton()->scaleWhenDown(), 1.f);
    EXPECT_TRUE(t->selected());

    tap();
    EXPECT_FALSE(t->selected());
    EXPECT_EQ(showing(*t), "off");
    EXPECT_EQ(changes, 1);
    tap();
    EXPECT_TRUE(t->selected());
    EXPECT_EQ(showing(*t), "on");
    EXPECT_EQ(changes, 2);

    t->clearEvents();
    tap();
    EXPECT_EQ(changes, 2);
}

TEST_F(ToggleSwitchTest, StartsOffAndFlipsOn) {
    auto t = make(false);
    frame(2);
    EXPECT_EQ(showing(*t), "off");
    tap();
    EXPECT_TRUE(t->selected());
    EXPECT_EQ(showing(*t), "on");
}

TEST_F(ToggleSwitchTest, ASwitchDisposedBeforeItsBuildIsNeverBuilt) {
    auto t = make(true);
    std::weak_ptr<VelmoraGameToggleSwitche2> weak = t;
    frame(1);
    t->removeFromParent(true);  // disposes first, then removes (and would dispose again)
    EXPECT_TRUE(t->isDisposed());
    EXPECT_EQ(t->parent(), nullptr);
    // The parent has let go, so this is the last strong reference: the expired weak pointer proves
    // that the waiting build does not keep the switch alive.
    t.reset();
    EXPECT_TRUE(weak.expired());
    frame(3);  // the delayed build finds nothing to build
    EXPECT_EQ(VelmoraGameFrameworkAddons::instance().displayDelays().pending(), 0u);
}

TEST_F(ToggleSwitchTest, RemovingAlwaysDisposesOnce) {
    auto t = make(true);
    frame(2);
    // Fetched first, because onButton() returns null once the switch is disposed.
    auto onButton = t->onButton();
    t->removeFromParent();  // without the flag: disposed all the same
    EXPECT_TRUE(t->isDisposed());
    EXPECT_TRUE(onButton->isDisposed());
    EXPECT_EQ(t->onButton(), nullptr);
    // A second dispose must do no harm. Putting the switch back on the stage lets the tap aim at
    // it again, and still no CHANGE may arrive.
    t->dispose();
    stage_->addChild(t);
    tap();
    EXPECT_EQ(changes, 0);
}

}  // namespace
