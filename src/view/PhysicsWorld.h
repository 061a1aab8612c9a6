#pragma once

#include <memory>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/physics/Vec2.h"
#include "view/CompositeView.h"
#include "view/GameArea.h"

class LevelElement;
struct ContactElement;
class PhysicsWorldController;
class PhysicsWorldModel;

namespace platform::physics {
class Body;
class Space;
}  // namespace platform::physics

// The physics world's view: the play field's container of the level's physics pictures, and the owner of
// the physics space (made when the view enters the stage, gravity (0, 500), y down; bodies live 170 units
// below their pictures).
//
// Every "tick_timer" steps the space by one frame (1 / the native frame rate), moves the pictures of
// moving bodies onto them, damps kinematic bodies that brake, and scans every body's contacts for pairs of
// elements whose records share a group id above 0, handing each match to the controller in both
// directions. Reactions run inside the scan and may remove bodies and elements: the scan walks copies and
// skips bodies that have left the space and elements that have died.
//
// It carries out its model's events (bodies and joints into and out of the space, impulses, speeds),
// removes bodies on "remove_physics_body" (their joints first; any number of times) and empties the space
// on "clear_physics_world". The stage's touches reach the controller while this view lives.
class PhysicsWorld : public CompositeView {
  public:
    using BodyPtr = std::shared_ptr<platform::physics::Body>;

    static constexpr double DEFAULT_EXPLOSION_POWER = 50000;
    static constexpr int SUBSTEPS = 2;
    // Solver passes per substep while a link of an awake rope acts: enough that the rope (a chain of light
    // segments) holds a heavy bomb still instead of bouncing it as on a spring. Each pass costs the same for
    // every touching pair, so only a rope gets them; a sleeping rope is not solved.
    static constexpr int ROPE_ITERATIONS = 40;
    // While only other joints of awake bodies act: the pivots of cannons, barrows and swings, a few joints
    // between heavy bodies, hold with fewer.
    static constexpr int JOINT_ITERATIONS = 25;
    // While no joint of an awake body acts.
    static constexpr int CONTACT_ITERATIONS = 15;
    // Seconds a group of bodies must rest before it sleeps, out of the solver until something wakes it:
    // most of a level lies still most of the time.
    static constexpr double SLEEP_TIME = 0.5;
    // The speed (units a second) below which a body counts as resting: slow enough that a load settling on
    // its rope, or a block pushed slowly, is not stopped on its way.
    static constexpr double IDLE_SPEED = 1;

    PhysicsWorld(std::shared_ptr<PhysicsWorldModel> aModel,
                 std::shared_ptr<PhysicsWorldController> aController);
    ~PhysicsWorld() override;

    // A play field's physics world: model, controller and this view, made in that order.
    static GameArea::PhysicsWorldParts makeWorld();

    void create(bool = false, platform::display::Sprite* = nullptr) override {}
    void handleNotification(const INotification& notification) override;

    // The world update of one tick.
    void update();
    // Takes every body out of the space as removeBody does.
    void clearWorld();
    // The body's joints are switched off and taken out, then the body; null or already out: nothing.
    void removeBody(const BodyPtr& body);

    // Null until the view has entered the stage.
    platform::physics::Space* space() const { return space_.get(); }

    // The impulse of a blast centred on `centre` reaching a body whose centre of mass is at `at`.
    static platform::physics::Vec2 blastImpulse(platform::physics::Vec2 at, platform::physics::Vec2 centre,
                                                double power);
    // One tick's braking of a kinematic velocity component: v(1 - dt) cut to thousandths.
    static double brake(double v, double dt);

  protected:
    void onInit(platform::display::Event& event) override;
    void createContent() override {}

  private:
    void subscribe();
    void placePicture(const BodyPtr& body, LevelElement& le);
    // Matches each contact of the body. `held` (of matchCollision, matchSensor and matchGroups) holds the
    // body's element from the first reaction on: what a reaction sets off may drop it.
    void matchContacts(const BodyPtr& body);
    void matchCollision(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2,
                        std::shared_ptr<LevelElement>& held);
    void matchSensor(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2,
                     std::shared_ptr<LevelElement>& held);
    struct CollisionKind;
    struct SensorKind;
    template <class Kind>
    void matchGroups(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2, const ContactElement& e2,
                     std::shared_ptr<LevelElement>& held);
    std::shared_ptr<LevelElement> holdOf(const BodyPtr& body, const ContactElement& e) const;
    bool live(const BodyPtr& body) const;
    // This tick's solver passes (ROPE_, JOINT_ or CONTACT_ITERATIONS).
    int solverPasses() const;

    std::shared_ptr<PhysicsWorldModel> model_;
    std::shared_ptr<PhysicsWorldController> controller_;
    std::unique_ptr<platform::physics::Space> space_;
    float stageWidth_ = 0;
    float stageHeight_ = 0;
    std::vector<platform::Connection> modelEvents_;
    platform::Connection touches_;
};
