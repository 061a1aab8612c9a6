// Composite devices built by the level builder from the shipped templates: their parts, their joints, and
// what removing a part does.
#include "devices/DevicesFixture.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/Material.h"
#include "platform/physics/PivotJoint.h"
#include "view/levelElements/composite/CompositeLevelElement.h"
#include "view/levelElements/settings/AdapterCompositeDevices.h"

namespace devices_test {
namespace {

using physics::Vec2;
using Strings = std::vector<std::string>;

// Adds the shipped composite templates, the pictures of their parts, and lookups for parts, bodies
// and joints. Each test builds its composite first and then reads the joints from the model.
class CompositesTest : public DevicesFixture {
  public:
    void SetUp() override {
        DevicesFixture::SetUp();
        useShippedTemplates();
        for (const char* cl : {"LevelElementTrunkCannonLeft", "LevelElementTrunkCannonRight"})
            standIn(std::string(Imports::LEVEL_ELEMENTS) + cl, {});
        // Replaces the whole map, including the ball's entry from the base SetUp. The numbers are
        // width, height and frame count.
        frames = {{"AssetLevelElementBarrowBoard", {196, 87, 1}},
                  {"AssetLevelElementWheelCannonBig", {77, 77, 1}},
                  {"AssetLevelElementGreen64x64Triangle", {98, 50, 1}},
                  {"AssetLevelElementStaticSmallTriangle", {92, 48, 1}},
                  {"AssetLevelElementSwingBoard", {230, 12, 1}},
                  {"AssetLevelElementLittleBox", {18, 25, 1}},
                  {"AssetLevelElementTrunkCannonLeft", {195, 164, 1}},
                  {"AssetLevelElementTrunkCannonRight", {195, 164, 1}}};
    }
    // Builds one composite of the template at (200, 500), turned by deg.
    std::shared_ptr<CompositeLevelElement> build(const std::string& key, double deg = 0) {
        // The level is built before the call returns, so it can be searched at once. Dropping the
        // five letters of "Asset" turns AssetCompositeLevelElementSwing into
        // CompositeLevelElementSwing, which living() finds as a part of the class name.
        buildLevel({layoutRecord("device", key, 200, 500, 200, 120, deg)});
        auto found = living(key.substr(5));
        EXPECT_EQ(found.size(), 1u) << key;
        // The check above does not stop the test, so callers must test for null before using the
        // root.
        return found.empty() ? nullptr : std::dynamic_pointer_cast<CompositeLevelElement>(found.front());
    }
    // Null when the root has no such child or the child is not a LevelElement.
    static std::shared_ptr<LevelElement> part(const std::shared_ptr<CompositeLevelElement>& root,
                                              const std::string& id) {
        return std::dynamic_pointer_cast<LevelElement>(root->getChildById(id));
    }
    // The first body stands for the element; a null or bodiless element gives null, so lookups can
    // be nested.
    static std::shared_ptr<physics::Body> body(const std::shared_ptr<LevelElement>& el) {
        return el && !el->arrBodies().empty() ? el->arrBodies().front() : nullptr;
    }
    // The pivot joint from a's body to b's body, or null.
    std::shared_ptr<physics::PivotJoint> pivot(const std::shared_ptr<LevelElement>& a,
                                               const std::shared_ptr<LevelElement>& b) {
        // The order matters: a joint made from b to a is not found. If several match, the first in
        // the model's list is returned.
        for (const auto& j : model->vecPhConstraint())
            if (auto p = std::dynamic_pointer_cast<physics::PivotJoint>(j);
                p && p->bodyA() == body(a) && p->bodyB() == body(b))
                return p;
        return nullptr;
    }
};

// Joints are counted over the whole model, which works because each build leaves just the one
// composite in the level.
TEST_F(CompositesTest, EachTemplateBuildsItsPartsAndJointsFromItsRecords) {
    struct Case {
        const char* key;
        Strings parts;       // in the template's order
        // The simple barrow has one pivot for each wheel (2), the triangle barrow adds one for
        // each triangle (4), and the swing has the fulcrum and two boxes (3), with an angle lock
        // for each box (2).
        int pivots, angles;  // joints the devices' own behaviours make (-1: another family's)
    };
    const std::vector<Case> cases = {
        {"AssetCompositeLevelElementSimpleBarrow", {"board_double", "wheelRight", "wheelLeft"}, 2, 0},
        {"AssetCompositeLevelElementBarrowTr",
         {"board", "trLeft", "trRight", "wheelRight", "wheelLeft"},
         4,
         0},
        {"AssetCompositeLevelElementSwing",
         {"triangle", "boardSwing", "littleBoxLeft", "littleBoxRight"},
         3,
         2},
        {"AssetCompositeLevelElementCannonLeft", {"trunk", "wheelLeft", "wheelRight"}, -1, -1},
        {"AssetCompositeLevelElementCannonRight", {"trunk", "wheelLeft", "wheelRight"}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto root = build(c.key);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->arrBodies().empty()) << "the root has no body";
        Strings ids;
        // Collecting the ids in child order lets one comparison catch missing, extra and reordered
        // parts.
        for (const auto& child : root->getAllChildren()) {
            ids.push_back(child->id());
            auto p = std::dynamic_pointer_cast<LevelElement>(child);
            ASSERT_TRUE(p && body(p)) << child->id();
            EXPECT_NE(body(p)->space(), nullptr);
            EXPECT_EQ(p->className().rfind("Asset", 0), 0u);
        }
        EXPECT_EQ(ids, c.parts);
        // For the cannons the parts and bodies have been checked by now; only their joints are
        // left open.
        if (c.pivots < 0)
            continue;
        int pivots = 0, angles = 0;
        for (const auto& j : model->vecPhConstraint()) {
            EXPECT_NE(j->space(), nullptr);
            if (std::dynamic_pointer_cast<physics::PivotJoint>(j))
                ++pivots;
            if (auto a = std::dynamic_pointer_cast<physics::AngleJoint>(j)) {
                ++angles;
                // Equal limits leave no play, so the two bodies cannot turn against each other.
                EXPECT_EQ(a->min(), a->max()) << "a lock";
            }
        }
        EXPECT_EQ(pivots, c.pivots);
        EXPECT_EQ(angles, c.angles);
    }
}

// In all these joints the board is body B, so the lookup goes from the part to the board.
TEST_F(CompositesTest, TheBarrowsPinTheirWheelsUnderTheBoardAndTheTrianglesOnIt) {
    auto root = build("AssetCompositeLevelElementBarrowTr");
    ASSERT_TRUE(root);
    auto board = part(root, "board");
    struct Case {
        const char* part;
        // The anchor on the board, with y growing downwards: 30 is below the board's origin, -65
        // above it.
        Vec2 onBoard;
        bool collide;
    };
    for (const auto& c : std::vector<Case>{{"wheelLeft", {-45, 30}, false},
                                           {"wheelRight", {47, 30}, false},
                                           {"trLeft", {-50, -65}, false},
                                           {"trRight", {50, -65}, false}}) {
        SCOPED_TRACE(c.part);
        auto p = part(root, c.part);
        auto joint = pivot(p, board);
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->anchorB(), c.onBoard);
        EXPECT_EQ(joint->collideBodies(), c.collide);
        // A wheel is pinned at its body's origin, so it can roll about it. A triangle is pinned at
        // half the width and height of its bounds; a box of 98 by 50 would give (49, 25).
        if (std::string(c.part).rfind("wheel", 0) == 0) {
            EXPECT_EQ(joint->anchorA(), (Vec2{0, 0}));
        } else {
            const auto box = body(p)->bounds();
            EXPECT_EQ(joint->anchorA(), (Vec2{box.width() / 2, box.height() / 2}));
        }
        // Both parts must list the very same joint object, so that removing either one can find it
        // and free it.
        auto filed = [&](const std::shared_ptr<LevelElement>& e) {
            const auto& list = e->arrPivotJoints();
            return std::find(list.begin(), list.end(), joint) != list.end();
        };
        EXPECT_TRUE(filed(p) && filed(board)) << "filed with both parts";
    }
}

// The swing's boxes keep the angle they have to the board, also on a turned seesaw (where a range from 0
// to the board's rotation would be inverted); the fulcrum gets no angle joint, so the board turns.
TEST_F(CompositesTest, TheSwingsBoxesKeepTheirAngleToTheBoard) {
    for (double deg : {0.0, -24.75}) {
        SCOPED_TRACE(deg);
        auto root = build("AssetCompositeLevelElementSwing", deg);
        ASSERT_TRUE(root);
        auto fulcrum = part(root, "triangle");
        auto board = part(root, "boardSwing");
        ASSERT_TRUE(pivot(fulcrum, board));
        // The anchor is given in the fulcrum's own frame, 30 above its centre of mass, so the same
        // value holds for the level and the turned swing.
        EXPECT_EQ(pivot(fulcrum, board)->anchorA(), (body(fulcrum)->localCentreOfMass() + Vec2{0, -30}));
        ASSERT_EQ(root->arrAngleJoinsWithRatio().size(), 2u);
        for (const auto& j : root->arrAngleJoinsWithRatio()) {
            auto a = std::dynamic_pointer_cast<physics::AngleJoint>(j);
            ASSERT_TRUE(a);
            // The board is body A and a box is body B, so the locked angle is the box's minus the
            // board's. If both were built at the same tilt, it would be 0.
            EXPECT_EQ(a->bodyA(), body(board));
            EXPECT_NE(a->bodyB(), body(fulcrum));
            EXPECT_EQ(a->min(), a->max());
            EXPECT_NEAR(a->min(), a->bodyB()->angle() - a->bodyA()->angle(), 1e-12);
        }
        // The width is read before any tick, while the board still lies as it was built. A width
        // of 230 would put the anchors at -115 + 10.8 = -104.2 and 115 - 11 = 104. The ticks come
        // last because they move the bodies.
        const double w = body(board)->bounds().width();
        EXPECT_EQ(pivot(board, part(root, "littleBoxLeft"))->anchorA(),
                  (body(board)->localCentreOfMass() + Vec2{-w / 2 + 10.8, -15}));
        EXPECT_EQ(pivot(board, part(root, "littleBoxRight"))->anchorA(),
                  (body(board)->localCentreOfMass() + Vec2{w / 2 - 11, -15}));
        tick(30);
    }
}

// Removing a part frees its joints; the joints filed with two parts are taken out once, and the level's
// clear after that changes nothing more.
TEST_F(CompositesTest, RemovingAPartFreesItsJoints) {
    auto root = build("AssetCompositeLevelElementSimpleBarrow");
    ASSERT_TRUE(root);
    // The template test lists this part as board_double; the lookup relies on getChildById finding
    // it as "board" too.
    auto board = part(root, "board");
    // A copy of the list, not a reference: it keeps the joints alive and reachable after the model
    // has dropped them.
    const auto joints = model->vecPhConstraint();
    ASSERT_EQ(joints.size(), 2u);
    tick(5);
    board->destroy(true);
    for (const auto& j : joints) EXPECT_EQ(j->space(), nullptr);
    // Only the joints leave the space; the wheels' bodies stay in the simulation.
    EXPECT_NE(body(part(root, "wheelLeft"))->space(), nullptr) << "the wheels roll on alone";
    tick(5);
    // Clears the level with the joints already freed, so a second removal has to leave them as
    // they are.
    model->removeAllObjects();
    for (const auto& j : joints) EXPECT_EQ(j->space(), nullptr);
}

// The triangles' pins hold them a little into the board's top edge; were the pair to collide, each step
// would push them apart against the pin and the barrow would rock and overturn on its own.
TEST_F(CompositesTest, ATriangleBarrowOnFlatGroundStaysAtRest) {
    // The picture size must be known before the level is built. The two stones meet at 100 + 192 =
    // 292 and give one level floor from 100 to 484, wider than the barrow on both sides.
    frames["AssetLevelElementStone192x64"] = {192, 64, 1};
    buildLevel({layoutRecord("st", "AssetLevelElementStone192x64", 100, 700, 192, 64),
                layoutRecord("st", "AssetLevelElementStone192x64", 292, 700, 192, 64),
                layoutRecord("barrow_tr", "AssetCompositeLevelElementBarrowTr", 150, 586, 195.5, 163.45)});
    auto roots = living("CompositeLevelElementBarrowTr");
    ASSERT_EQ(roots.size(), 1u);
    auto root = std::dynamic_pointer_cast<CompositeLevelElement>(roots.front());
    ASSERT_TRUE(root);
    auto board = body(part(root, "board"));
    ASSERT_TRUE(board);
    // Kept by value, since the body's position changes while the ticks run.
    const Vec2 start = board->position();
    tick(240);
    // The small tolerances leave room for settling; tipping over, rolling away or still moving
    // after 240 ticks fails.
    EXPECT_NEAR(board->angle(), 0, 0.05);
    EXPECT_NEAR(board->position().x, start.x, 5);
    EXPECT_LT(std::hypot(board->velocity().x, board->velocity().y), 5);
}

// When the triangle barrow's board goes, both triangles go too, each through its own removal, once; one
// tapped away before is not removed again.
TEST_F(CompositesTest, TheTriangleBarrowsTrianglesGoWithItsBoard) {
    auto root = build("AssetCompositeLevelElementBarrowTr");
    ASSERT_TRUE(root);
    auto board = part(root, "board");
    auto left = part(root, "trLeft");
    auto right = part(root, "trRight");
    auto removalOf = [](const std::shared_ptr<LevelElement>& e) {
        return std::dynamic_pointer_cast<StandInRemovable>(e->adapter());
    };
    ASSERT_TRUE(removalOf(left) && removalOf(right));
    // Activation only marks the triangle; the following tick removes it, so its death can be
    // checked only after that.
    model->activateElement(left);  // a tap
    tick();
    EXPECT_TRUE(left->isDead());
    EXPECT_FALSE(board->isDead());
    EXPECT_NE(pivot(part(root, "wheelLeft"), board)->space(), nullptr) << "board and wheels stay joined";
    board->destroy(true);
    // The board's end has to reach the right triangle's adapter, which then needs a tick of its
    // own to remove it.
    tick(3);
    EXPECT_TRUE(right->isDead());
    // The left triangle's one activation is the tap, the right one's comes from the board. A
    // second for the left would mean a removed triangle was activated again.
    EXPECT_EQ(removalOf(left)->activations, 1);
    EXPECT_EQ(removalOf(right)->activations, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<AdapterCompositeBarrowTr>(root->adapter())->removedElements());
    // Further ticks show that the board's removal is acted on once and not at every tick.
    tick(10);
    EXPECT_EQ(removalOf(right)->activations, 1);
}

TEST_F(CompositesTest, ATemplateLackingARoleIsLoggedAndThatJointSkipped) {
    // Changes this test's copy of the template, and must do so before the build reads it.
    auto& t = layouts["AssetCompositeLevelElementSimpleBarrow"]["ch"];
    for (auto it = t.begin(); it != t.end(); ++it)
        if ((*it)["n"] == "wheelRight") {
            // Erasing invalidates the iterator, so the loop has to end here.
            t.erase(it);
            break;
        }
    auto root = build("AssetCompositeLevelElementSimpleBarrow");
    ASSERT_TRUE(root);
    EXPECT_TRUE(logged(
        "Warning. AssetCompositeLevelElementSimpleBarrow: no part 'wheelRight'; its joints are not made"));
    // Of the barrow's two pivots only the left wheel's remains, so one missing part does not cost
    // the others their joints.
    EXPECT_EQ(model->vecPhConstraint().size(), 1u);
    EXPECT_TRUE(pivot(part(root, "wheelLeft"), part(root, "board")));
}

TEST_F(CompositesTest, TheHeavyBarrelWeighsOnePointFourTimesItsShape) {
    auto tonna = make("LevelElementTonna", "tonna", 300, 300, 80, 96);
    ASSERT_TRUE(tonna);
    // 80 by 96 is an area of 7680, so the shape's mass is 7.68 times the density and the barrel's
    // 10.752 times.
    const double shapeMass = 80 * 96 * physics::Material::wood().density / 1000;
    EXPECT_NEAR(body(tonna)->mass(), 1.4 * shapeMass, 1e-9);
    // Running the settings again must not multiply again; a second factor would give 1.4 * 1.4 =
    // 1.96 times the shape's mass.
    tonna->adapter()->initSettings();
    EXPECT_NEAR(body(tonna)->mass(), 1.4 * shapeMass, 1e-9) << "once";
}

}  // namespace
}  // namespace devices_test
