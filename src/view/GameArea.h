#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "view/ComponentView.h"

class CompositeView;
class GameAreaModel;
class IGameLevelHost;
class IPhysicsWorldController;
class IPhysicsWorldModel;
class TextFieldGame;

// The play field, the root view of the gameplay. The level screen makes one per visit, gives it its host
// (setHost) and adds it to its game container: on reaching the stage it starts the bus's run, which
// prepares it and builds the current level, and then moves itself down by the screen offset.
//
// Each tick (its turn after the physics world view) it updates the registered elements, runs the screen
// shake, counts down the delayed notification and the level result, and a postponed level clear.
//
// Leaving the stage ends the run (the frame clock stops, the bus drops the registry), so the screen that
// hosts it disposes it with the screen and nothing reaches it afterwards. Pausing stops the clock and
// disables every view; resuming starts it and enables them all.
class GameArea : public ComponentView {
  public:
    // The physics world of a play field: its model, controller and view (the view is a registered view
    // and a display child of the play field).
    struct PhysicsWorldParts {
        std::shared_ptr<IPhysicsWorldModel> model;
        std::shared_ptr<IPhysicsWorldController> controller;
        std::shared_ptr<CompositeView> view;
    };
    using PhysicsWorldFactory = std::function<PhysicsWorldParts()>;
    // How every play field makes its physics world (PhysicsWorld::makeWorld unless replaced; without one a play
    // field has none and the level's physics objects are logged and skipped).
    static void setPhysicsWorldFactory(PhysicsWorldFactory factory);

    static constexpr double JOLT_TIME = 0.35;

    GameArea();
    ~GameArea() override;

    void setHost(std::weak_ptr<IGameLevelHost> host) { host_ = std::move(host); }
    std::shared_ptr<IGameLevelHost> host() const { return host_.lock(); }

    // Run by the bus's startup: clock, clear, physics world, registration of its view and the play field.
    void prepareGame();
    // Run through the bus's showChooseHouse: resume, build the level, count the house's levels.
    void startGame();
    // At once for a delay of 0 or NaN; otherwise once, after `delay` seconds of ticks.
    void clearLevel(bool removeLvlElems = true, double delay = 0);
    void addObjectToWorld(const std::shared_ptr<IViewObject>& levelElement);
    void setJolting();
    void pauseGame(bool block = false);
    void resumeGame();
    // The delayed notification's countdown: runs for a value that is neither 0 nor NaN.
    void setTimeDelay(double value);
    // The level result's countdown, the same way.
    void setResultDelay(double value);

    void handleNotification(const INotification& notification) override;
    // The play field is neither created nor destroyed through the bus.
    void create(bool = false, platform::display::Sprite* = nullptr) override {}
    void destroy(bool = false) override {}

    const std::shared_ptr<CompositeView>& physicsWorldView() const { return physics_.view; }
    const std::shared_ptr<IPhysicsWorldController>& physicsWorldController() const {
        return physics_.controller;
    }
    const std::shared_ptr<IPhysicsWorldModel>& physicsWorldModel() const { return physics_.model; }
    const std::shared_ptr<GameAreaModel>& gameAreaModel() const { return model_; }
    const std::shared_ptr<TextFieldGame>& levelLabel() const { return tfShowLvl_; }
    bool isJolting() const { return isJolting_; }
    double startYPh() const { return startYPh_; }
    bool isDelayStarted() const { return isDelayStarted_; }
    bool isClearPending() const { return !std::isnan(delayClear_); }

  protected:
    void tickTimer(double step) override;
    void createContent() override {}
    void onInit(platform::display::Event& event) override;

  private:
    explicit GameArea(std::shared_ptr<GameAreaModel> model);
    static PhysicsWorldFactory& physicsWorldFactory();
    void joltingStage(double step);
    // Switches to the current level (rebuilding it when it is within the house) and shows the label.
    void changeLevel(int delta = 0);
    void showLvlNum();
    void setMaxLevel();
    void onRemovedFromStage();

    std::shared_ptr<GameAreaModel> model_;
    PhysicsWorldParts physics_;
    std::weak_ptr<IGameLevelHost> host_;
    double startYPh_ = 0;
    double time_ = 0;
    double jDelay_ = 0;
    bool isJolting_ = false;
    double tempDelay_ = 0;
    bool isDelayStarted_ = false;
    double resultDelay_ = 0;
    bool isResultStarted_ = false;
    double delayClear_ = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<TextFieldGame> tfShowLvl_;
    platform::Connection changeLevel_;
    platform::Connection offStage_;
};
