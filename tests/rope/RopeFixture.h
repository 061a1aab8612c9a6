#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geom/CatmullRom.h"
#include "model/GameElementsRepository.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PivotJoint.h"
#include "tavril/VelmoraEnvironment.h"
#include "view/levelElements/rope/AdapterLevelElementRope.h"
#include "view/levelElements/rope/LevelElementConnectorChain.h"
#include "view/levelElements/rope/LevelElementRope.h"
#include "view/levelElements/rope/LevelElementRopeConnect.h"
#include "view/levelElements/rope/RopePeace.h"

namespace rope_test {

namespace physics = platform::physics;
namespace display = platform::display;
using physics::BodyType;
using physics::Vec2;
using physics_test::TestElement;

// A running play field with the real physics world, the shipped element definitions and the chain-link
// pictures; ropes, hooks and held elements are placed as the level builder places them.
class RopeFixture : public physics_test::PhysicsWorldFixture {
  public:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        VelmoraEnvironment env = VelmoraEnvironment::current();
        env.packageDir = std::filesystem::path(TB_SOURCE_DIR) / "assets";
        VelmoraEnvironment::install(env);
        GameElementsRepository::resetForTests();
        pictures[LevelElementRopeConnect::PICTURE] = 8;
    }
    void TearDown() override {
        GameElementsRepository::resetForTests();
        PhysicsWorldFixture::TearDown();
    }

    // The shipped definition of the class, placed as the level builder places a layout child.
    std::shared_ptr<ILevelElementModel> shipped(const std::string& cls, double x, double y, double w,
                                                double h, double degrees = 0) {
        auto r = GameElementsRepository::getInstance().getNewGameElementModelById(cls);
        EXPECT_TRUE(r) << cls;
        if (!r)
            return nullptr;
        r->setPosition(display::Point{static_cast<float>(x), static_cast<float>(y)});
        r->setWidthCreated(w);
        r->setHeightCreated(h);
        r->setRotationCreated(degrees * physics_test::kPi / 180);
        return r;
    }
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> e, const std::string& id, int w, int h) {
        e->setId(id);
        if (w > 0 && h > 0)
            e->setContent(std::make_shared<display::MovieClip>(
                std::vector<std::shared_ptr<display::Texture>>{display_test::solidTexture(w, h)}));
        field->addObjectToWorld(e);
        return e;
    }

    std::shared_ptr<LevelElementConnectorChain> hook(double x, double y) {
        return place(
            std::make_shared<LevelElementConnectorChain>(shipped("LevelElementConnectorChain", x, y, 40, 40)),
            "connector", 40, 40);
    }
    std::shared_ptr<LevelElementRope> rope(double x, double y, double height, std::string id = "rope",
                                           double degrees = 0) {
        auto e = std::make_shared<LevelElementRope>(shipped("LevelElementRope", x, y, 8, height, degrees));
        return place(e, id, 8, static_cast<int>(std::lround(height)));
    }
    // A held element of a shipped kind (a plummet by default: a dynamic steel box a rope may hold), its
    // picture w by h with its top-left corner at (x, y).
    std::shared_ptr<TestElement> held(double x, double y, std::string id = "plummet", double w = 40,
                                      double h = 40, const std::string& cls = "LevelElementPlummet") {
        auto e = std::make_shared<TestElement>(shipped(cls, x, y, w, h), static_cast<int>(w),
                                               static_cast<int>(h), false);
        e->setId(std::move(id));
        field->addObjectToWorld(e);
        return e;
    }
    std::shared_ptr<TestElement> slab(double x, double y, double w = 192, double h = 64) {
        auto e = std::make_shared<TestElement>(shipped("LevelElementStone192x64", x, y, w, h),
                                               static_cast<int>(w), static_cast<int>(h), false);
        field->addObjectToWorld(e);
        return e;
    }

    static std::shared_ptr<AdapterLevelElementRope> adapterOf(const std::shared_ptr<LevelElementRope>& r) {
        return std::dynamic_pointer_cast<AdapterLevelElementRope>(r->adapter());
    }
    bool inSpace(const std::shared_ptr<physics::Joint>& j) const { return j && world->space()->contains(*j); }
    bool inSpace(const std::shared_ptr<physics::Body>& b) const { return b && world->space()->contains(*b); }
    // Whether a joint in the space joins the two bodies.
    bool joined(const std::shared_ptr<physics::Body>& a, const std::shared_ptr<physics::Body>& b) const {
        for (const auto& j : a->joints())
            if (j->enabled() && (j->bodyA() == b || j->bodyB() == b))
                return true;
        return false;
    }
    bool heldByRope(const std::shared_ptr<LevelElement>& e,
                    const std::shared_ptr<LevelElementRope>& r) const {
        for (const auto& s : r->arrBodies())
            if (joined(e->arrBodies().front(), s))
                return true;
        return false;
    }
    // The curve through the rope's segments as they lie now: every third one and the last, in whole units
    // of the play field.
    static std::vector<Vec2> curveThroughSegments(const AdapterLevelElementRope& a) {
        std::vector<Vec2> controls;
        for (std::size_t i : AdapterLevelElementRope::controlIndices(a.arrRoreSegments().size())) {
            const Vec2 p = a.arrRoreSegments()[i]->position();
            controls.push_back({std::floor(p.x + 0.5), std::floor(p.y - 170 + 0.5)});
        }
        return CatmullRom::spline(controls, false, 8, 2);
    }
    // Every piece exactly where a drawing from scratch along `curve` puts it: on its point, turned toward the
    // next point (the curve's last point toward the one before), and drawn so (its transform that of its
    // place and turn, within a float's rounding of the turn's cosine and sine). The first piece is left out
    // while it sits on the hook.
    static void expectPiecesOn(const AdapterLevelElementRope& a, const std::vector<Vec2>& curve,
                               std::size_t from = 0) {
        const auto& pieces = a.arrRopeQuades();
        ASSERT_FALSE(pieces.empty());
        ASSERT_LE(pieces.size(), curve.size());
        for (std::size_t k = from; k < pieces.size(); ++k) {
            const Vec2 p = curve[k];
            const Vec2 q = curve[k + 1 < curve.size() ? k + 1 : k - 1];
            const RopePeace& piece = *pieces[k];
            const float turn = static_cast<float>(std::atan2(q.y - p.y, q.x - p.x));
            EXPECT_EQ(piece.x(), static_cast<float>(p.x)) << k;
            EXPECT_EQ(piece.y(), static_cast<float>(p.y)) << k;
            EXPECT_EQ(piece.rotation(), turn) << k;
            const display::Matrix drawn = piece.transformationMatrix();
            const display::Matrix want = display::Matrix::compose(
                static_cast<float>(p.x), static_cast<float>(p.y), piece.pivotX(), piece.pivotY(), 1, 1, turn);
            EXPECT_NEAR(drawn.a, want.a, 2e-7) << k;
            EXPECT_NEAR(drawn.b, want.b, 2e-7) << k;
            EXPECT_NEAR(drawn.tx, want.tx, 1e-4) << k;
            EXPECT_NEAR(drawn.ty, want.ty, 1e-4) << k;
        }
    }
    int cutSounds() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), AdapterLevelElementRope::CUT_SOUND));
    }

    // A finger drawn across the stage from one point to another (stage coordinates, which are the space's),
    // reported every `step` units.
    void swipe(Vec2 from, Vec2 to, double step = 10) {
        stage->handlePointer(display::TouchPhase::Began, static_cast<float>(from.x),
                             static_cast<float>(from.y));
        const double length = (to - from).length();
        const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int i = 1; i <= n; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<double>(i) / n);
            stage->handlePointer(display::TouchPhase::Moved, static_cast<float>(p.x),
                                 static_cast<float>(p.y));
        }
        stage->handlePointer(display::TouchPhase::Ended, static_cast<float>(to.x), static_cast<float>(to.y));
    }
};

}  // namespace rope_test
