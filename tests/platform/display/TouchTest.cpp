/*
 * Feeds pointer events in window pixels to a Stage and records which listeners hear them, with the
 * target, phase and local position they see. The fixture nests a button in a panel on the stage
 * and gives all three a listener that appends to one shared list, so the order of the list is the
 * order of bubbling. Tests clear that list between steps to look at one part of a touch. A touch
 * runs from Began through Moved to Ended, and the later phases depend on where it began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

using namespace platform::display;

namespace {

struct Seen {
    std::string listener;
    std::string target;
    TouchPhase phase;
    Point local;  // in the listener's space
};

// A 768 x 1364 stage shown at half size, 10 pixels from the window's left edge.
class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(768, 1364);
        // The viewport is 384 pixels wide for 768 stage units, so one window pixel is two units.
        stage->setViewport({10, 0, 384, 682});
        panel = std::make_shared<Sprite>();
        panel->setName("panel");
        panel->setPosition(100, 200);
        button = std::make_shared<Quad>(200, 100);
        button->setName("button");
        button->setPosition(50, 50);  // stage 150..350 x 250..350
        panel->addChild(button);
        stage->addChild(panel);
        for (DisplayObject* o :
             {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(panel.get()),
              static_cast<DisplayObject*>(button.get())}) {
            // Each listener captures its own object, so getLocation gives the point in that
            // listener's space and not the target's.
            tokens.push_back(o->addEventListener(Event::TOUCH, [this, o](Event& e) {
                auto& te = static_cast<TouchEvent&>(e);
                const Touch& t = te.touch();
                seen.push_back(
                    {o->name(), t.target() ? t.target()->name() : "", t.phase(), t.getLocation(o)});
            }));
        }
        // Naming the stage after adding its listener is fine, as names are read when an event
        // arrives.
        stage->setName("stage");
    }
    // Window pixels of a stage point.
    void pointer(TouchPhase phase, float stageX, float stageY) {
        // Undoes the viewport: stage point 160, 260 becomes window 90, 130, which maps back as (90
        // - 10) * 2 = 160 and 130 * 2 = 260.
        stage->handlePointer(phase, 10 + stageX / 2, stageY / 2);
    }

    // Members are destroyed from the last to the first, so the tokens go before the objects they
    // came from.
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> panel;
    std::shared_ptr<Quad> button;
    std::vector<platform::Connection> tokens;
    std::vector<Seen> seen;
};

TEST_F(TouchTest, PhasesGoToTheObjectTheTouchBeganOnAndBubble) {
    pointer(TouchPhase::Began, 160, 260);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].listener, "button");
    EXPECT_EQ(seen[1].listener, "panel");
    EXPECT_EQ(seen[2].listener, "stage");
    for (const auto& s : seen) {
        EXPECT_EQ(s.target, "button");
        EXPECT_EQ(s.phase, TouchPhase::Began);
    }
    // The button's corner is at 100 + 50 = 150 and 200 + 50 = 250 on the stage, which leaves 10
    // and 10.
    EXPECT_NEAR(seen[0].local.x, 10, 1e-3);  // in the button's own space
    EXPECT_NEAR(seen[0].local.y, 10, 1e-3);
    EXPECT_NEAR(seen[1].local.x, 60, 1e-3);   // in the panel's
    EXPECT_NEAR(seen[2].local.x, 160, 1e-3);  // on the stage

    // Moving off the button still reports to it; so does the end.
    seen.clear();
    pointer(TouchPhase::Moved, 700, 1000);
    pointer(TouchPhase::Ended, 700, 1000);
    // Two events reach three listeners each: entries 0 to 2 are the move, 3 to 5 the end.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].target, "button");
    EXPECT_EQ(seen[0].phase, TouchPhase::Moved);
    // 700 - 150 = 550, far past the button's width of 200: positions are not clamped to the
    // target.
    EXPECT_NEAR(seen[0].local.x, 550, 1e-3);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);

    // After the end, moves without a touch are ignored.
    seen.clear();
    pointer(TouchPhase::Moved, 160, 260);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchTest, EmptyStageAreaTargetsTheStageAndOutsideNothing) {
    pointer(TouchPhase::Began, 600, 100);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "stage");
    pointer(TouchPhase::Ended, 600, 100);
    seen.clear();
    // Window x 2 would be (2 - 10) * 2 = -16 on the stage, so not even the stage is hit.
    stage->handlePointer(TouchPhase::Began, 2, 10);  // in the bar left of the viewport
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchTest, UntouchableContainersAndStoppedStagesTakeNoTouches) {
    // Switching off the container takes its button out of the hit test too, and the touch falls to
    // the stage behind.
    panel->setTouchable(false);
    pointer(TouchPhase::Began, 160, 260);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "stage");
    pointer(TouchPhase::Ended, 160, 260);

    seen.clear();
    panel->setTouchable(true);
    stage->stop();
    pointer(TouchPhase::Began, 160, 260);
    EXPECT_TRUE(seen.empty());
    stage->start();
    pointer(TouchPhase::Began, 160, 260);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TouchTest, TargetDisposedDuringTheTouchHearsNoMore) {
    pointer(TouchPhase::Began, 160, 260);
    // Disposing ends the touch for the whole chain: the panel and stage listeners hear nothing
    // more either.
    button->dispose();
    seen.clear();
    pointer(TouchPhase::Moved, 170, 260);
    pointer(TouchPhase::Ended, 170, 260);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchTest, GetTouchMatchesTheTargetsAncestorsAndPhase) {
    const TouchEvent* captured = nullptr;
    // Left empty until the listener runs; the assertion on captured guards the dereferences below.
    std::optional<bool> onPanel, onOther, endedOnPanel;
    auto other = std::make_shared<Sprite>();
    auto t = panel->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        captured = &te;
        onPanel = te.getTouch(panel.get()) != nullptr;
        onOther = te.getTouch(other.get()) != nullptr;
        endedOnPanel = te.getTouch(panel.get(), TouchPhase::Ended) != nullptr;
    });
    pointer(TouchPhase::Began, 160, 260);
    // The event may be gone once pointer returns, so its address is compared with null and not
    // followed.
    ASSERT_NE(captured, nullptr);
    EXPECT_TRUE(*onPanel);
    EXPECT_FALSE(*onOther);
    EXPECT_FALSE(*endedOnPanel);
}

}  // namespace
