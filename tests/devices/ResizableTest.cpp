// Resizable blocks: the steps of a growth and a shrink, the body reshaped in place, the "_on" rule, the
// circle's radius and the pivot rule.
#include "devices/DevicesFixture.h"
#include "platform/physics/PivotJoint.h"
#include "view/levelElements/settings/AdapterLevelElementResizable.h"

namespace devices_test {
namespace {

using physics::Vec2;

class ResizableTest : public DevicesFixture {
  public:
    // A big box: 100 square in the layout, its 4 frames 200 square.
    std::shared_ptr<LevelElement> box(const std::string& id) {
        return make("LevelElementResizeBigBox", id, 300, 300, 100, 100, 0, 4, 200, 200);
    }
    std::shared_ptr<LevelElement> circle(const std::string& id, double deg = 0) {
        return make("LevelElementResizeBigCircle", id, 300, 300, 100, 100, deg, 4, 200, 200);
    }
    static std::shared_ptr<AdapterLevelElementResizable> resizer(const std::shared_ptr<LevelElement>& el) {
        return std::dynamic_pointer_cast<AdapterLevelElementResizable>(el->adapter());
    }
    void tap(const std::shared_ptr<LevelElement>& el) { model->activateElement(el); }
    static physics::Bounds size(const std::shared_ptr<LevelElement>& el) {
        return el->arrBodies().front()->bounds();
    }
};

// Each step reshapes the same body (a rectangle with its corner on the origin, unturned, free to move but
// not to turn) and shows the next frame: a growth takes 4 ticks, a shrink 5.
TEST_F(ResizableTest, EachStepReshapesTheSameBodyAndThePictureFollows) {
    auto el = box("resizeBigBox_off");
    ASSERT_TRUE(el && resizer(el));
    const auto body = el->arrBodies().front();
    EXPECT_TRUE(body->movementLocked()) << "it stands still until it is first resized";
    tap(el);
    EXPECT_EQ(sounds, (std::vector<std::string>{"AssetSound14"}));
    const std::vector<int> growFrames{0, 1, 2, 3};
    for (std::size_t i = 0; i < growFrames.size(); ++i) {
        SCOPED_TRACE("growth tick " + std::to_string(i + 1));
        tick();
        ASSERT_EQ(el->arrBodies().size(), 1u);
        EXPECT_EQ(el->arrBodies().front(), body) << "the same body";
        ASSERT_EQ(body->shapes().size(), 1u);
        EXPECT_NEAR(size(el).width(), 198, 1e-6) << "full size from the first step";
        EXPECT_NEAR(size(el).height(), 198, 1e-6);
        EXPECT_EQ(body->angle(), 0);
        EXPECT_TRUE(body->rotationLocked());
        EXPECT_FALSE(body->movementLocked());
        EXPECT_EQ(el->content()->currentFrame(), growFrames[i]);
        EXPECT_EQ(resizer(el)->startResize(), i + 1 < growFrames.size());
        if (i > 0) {  // the first step moves the picture off its pivot after placing the body
            EXPECT_NEAR(body->position().x, el->x(), 1e-3) << "the picture stands on the body";
            EXPECT_NEAR(body->position().y, el->y() + 170, 1e-3);
        }
    }
    tap(el);
    EXPECT_EQ(sounds.back(), "AssetSound18");
    const std::vector<int> shrinkFrames{3, 2, 1, 0, 0};
    for (std::size_t i = 0; i < shrinkFrames.size(); ++i) {
        SCOPED_TRACE("shrink tick " + std::to_string(i + 1));
        tick();
        EXPECT_EQ(el->arrBodies().front(), body);
        EXPECT_NEAR(size(el).width(), 100, 1e-6);
        EXPECT_EQ(el->content()->currentFrame(), shrinkFrames[i]);
        EXPECT_EQ(resizer(el)->startResize(), i + 1 < shrinkFrames.size());
    }
    EXPECT_TRUE(resizer(el)->isIncreases());
}

TEST_F(ResizableTest, ATapWhileAResizeRunsChangesNothing) {
    auto el = box("resizeBigBox_off");
    tap(el);
    tick(2);
    tap(el);
    EXPECT_EQ(sounds, (std::vector<std::string>{"AssetSound14"}));
    tick(2);
    EXPECT_FALSE(resizer(el)->startResize());
    EXPECT_FALSE(resizer(el)->isIncreases()) << "grown, the next tap shrinks";
    EXPECT_NEAR(size(el).width(), 198, 1e-6);
}

TEST_F(ResizableTest, AnOnBlockIsGrownAfterTheFirstTickWithoutASound) {
    auto el = box("resizeBigBox_on");
    tick();
    EXPECT_NEAR(size(el).width(), 198, 1e-6);
    EXPECT_EQ(el->content()->currentFrame(), 3);
    EXPECT_FALSE(resizer(el)->startResize());
    EXPECT_TRUE(sounds.empty());
    tap(el);
    EXPECT_EQ(sounds, (std::vector<std::string>{"AssetSound18"}));
}

// The joints of a reshaped body stay on it and keep holding what hangs from it.
TEST_F(ResizableTest, JointsOnAResizedBlockKeepHolding) {
    world->space()->setGravity({0, 0});
    auto el = box("resizeBigBox_off");
    auto ball = make("LevelElementBall", "ball", 330, 460, 40, 40);
    const auto body = el->arrBodies().front();
    const auto& b = ball->arrBodies().front();
    auto joint = physics::PivotJoint::create(body, b, body->worldToLocal(b->position()), {0, 0});
    world->space()->add(joint);
    const Vec2 ballAt = b->position();
    tap(el);
    tick(120);
    EXPECT_NE(joint->space(), nullptr);
    EXPECT_EQ(joint->bodyA(), el->arrBodies().front());
    EXPECT_NEAR((body->localToWorld(joint->anchorA()) - b->localToWorld({0, 0})).length(), 0, 1.0)
        << "the ball hangs from the block, not from where the block was";
    EXPECT_GT((b->position() - ballAt).length(), 10) << "and went with it";
}

// The circle's radius stays between half the small and half the full width, also when the block is turned
// by an odd multiple of 45 degrees (where its unturned width cannot be worked back from its bounds).
TEST_F(ResizableTest, ACirclesRadiusStaysWithinItsSizesAtEveryTurn) {
    for (double deg : {0.0, 45.0, 135.0, -45.0}) {
        SCOPED_TRACE(deg);
        auto el = circle("resizeBigCirck_off", deg);
        ASSERT_TRUE(el);
        const auto& body = el->arrBodies().front();
        for (int round = 0; round < 2; ++round) {
            tap(el);
            for (int i = 0; i < 6; ++i) {
                tick();
                ASSERT_EQ(body->shapes().size(), 1u);
                const double r = body->shapes().front().radius;
                EXPECT_TRUE(std::isfinite(r));
                EXPECT_GE(r, 50);
                EXPECT_LE(r, el->widthMax() / 2 + 1e-9);
            }
            EXPECT_FALSE(resizer(el)->startResize());
        }
        EXPECT_TRUE(std::isfinite(el->widthMax()));
        el->destroy(true);
    }
}

// Deliberately as given: a remembered pivot with a coordinate of 0 counts as not remembered, so a block
// tapped with such a pivot takes the pivot again at its next tap, after the growth has made it (0, 0).
TEST_F(ResizableTest, APivotCoordinateOfZeroCountsAsNotRemembered) {
    struct Case {
        float pivotY;
        display::Point afterShrink;
    };
    for (const auto& c : std::vector<Case>{{0, {0, 0}}, {40, {25, 40}}}) {
        SCOPED_TRACE(c.pivotY);
        auto el = box("resizeBigBox_off");
        el->setPivot(25, c.pivotY);
        tap(el);
        tick(4);
        EXPECT_EQ(el->pivotX(), 0);
        EXPECT_EQ(el->pivotY(), 0);
        tap(el);
        tick(5);
        EXPECT_EQ(el->pivotX(), c.afterShrink.x);
        EXPECT_EQ(el->pivotY(), c.afterShrink.y);
        el->destroy(true);
    }
}

}  // namespace
}  // namespace devices_test
