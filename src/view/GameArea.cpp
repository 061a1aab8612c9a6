/*
 * Drives the play field from its arrival on the stage to its removal. The facade's startup leads
 * to prepareGame(), and startGame() then requests the level by notification. Level changes,
 * whether they come as notifications or as the model's event, end in changeLevel(), which clears
 * the field before asking for a new level. Ticks drive the shake and the countdowns, whose state
 * lives in the fields here. The physics parts may be null, so each use tests them first.
 */
#include "view/GameArea.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "controller/ApplicationFacade.h"
#include "controller/GameAreaController.h"
#include "controller/IPhysicsWorldController.h"
#include "model/GameAreaModel.h"
#include "model/GameEvents.h"
#include "model/GlobalSettings.h"
#include "model/IPhysicsWorldModel.h"
#include "model/LevelsManager.h"
#include "platform/display/Stage.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/GameUtils.h"
#include "utils/ScreensManager.h"
#include "view/CompositeView.h"
#include "view/GlobalTimer.h"
#include "view/PhysicsWorld.h"
#include "view/TextFieldGame.h"

namespace display = platform::display;

// The function-local static is made on first use, so a factory can be set at any time; a
// replacement affects play fields prepared after it.
GameArea::PhysicsWorldFactory& GameArea::physicsWorldFactory() {
    static PhysicsWorldFactory factory = &PhysicsWorld::makeWorld;
    return factory;
}

void GameArea::setPhysicsWorldFactory(PhysicsWorldFactory factory) {
    physicsWorldFactory() = std::move(factory);
}

GameArea::GameArea() : GameArea(std::make_shared<GameAreaModel>()) {}

// The base is initialised before model_, so the base and the controller take their copies of the
// pointer before it is moved from.
GameArea::GameArea(std::shared_ptr<GameAreaModel> model)
    : ComponentView(model, std::make_shared<GameAreaController>(model)), model_(std::move(model)) {
    // The model and the controller belong to the play field alone, so the listener cannot outlive it.
    changeLevel_ = model_->addEventListener(
        GameEvents::CHANGE_LEVEL, [this](display::Event& e) { changeLevel(GameEvents::dataOf(e).toInt()); });
    setIsPhysicsObject(false);
    offStage_ = addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event& e) {
        // A child leaving the stage must not end the run.
        if (e.target() == this)
            onRemovedFromStage();
    });
}

GameArea::~GameArea() = default;

void GameArea::onInit(display::Event&) {
    appFacade.startup(std::static_pointer_cast<GameArea>(shared_from_this()));
    setY(y() + GlobalSettings::getScreenYOffSet());
}

void GameArea::onRemovedFromStage() {
    // Only the current play field ends the run: a screen that replaces the level screen starts its own
    // play field before the old screen goes.
    appFacade.shutdown(this);
}

void GameArea::prepareGame() {
    GlobalTimer::getInstance().startTimer();
    // On the first preparation physics_ is still empty, so the clear skips the controller's
    // removal step.
    clearLevel();
    // An empty std::function tests false here, which is how a play field ends up without a physics
    // world.
    if (auto& factory = physicsWorldFactory())
        physics_ = factory();
    else
        VelmoraGameFramework::instance().log({"Warning. GameArea: no physics world"});
    if (physics_.view)
        appFacade.registerObject(physics_.view, true);
    // Registered after the physics view so that its turn in each tick comes later; create() is
    // empty, so registration has to happen here.
    appFacade.registerObject(std::static_pointer_cast<GameArea>(shared_from_this()));
}

void GameArea::startGame() {
    // The resting height, around which the shake moves the view and to which it returns.
    startYPh_ = physics_.view ? physics_.view->y() : 0;
    LevelsManager::getInstance().currentStars = 0;
    appFacade.sendNotification("remove_menu", std::string("AssetMenuGame"));
    appFacade.sendNotification("create_level");
    setMaxLevel();
    GlobalTimer::getInstance().startTimer();
}

// Counts layouts from level 1 up to the first missing number: with House_2_Level_1 to
// House_2_Level_3 present the result is 3, but without level 2 it would be 1, so numbering must
// have no gaps.
void GameArea::setMaxLevel() {
    auto& levels = LevelsManager::getInstance();
    const std::string house = "House_" + std::to_string(levels.currentHouseId) + "_Level_";
    int n = 0;
    // A house holds far fewer levels; the bound only guards against a table that never ends.
    while (n < 1000 && ScreensManager::getInstance().hasScreenElements(house + std::to_string(n + 1))) ++n;
    model_->setMaxLevel(n);
}

void GameArea::clearLevel(bool removeLvlElems, double delay) {
    // A postponed clear only records its delay, replacing one still pending; a negative delay
    // passes this test and runs on the next tick.
    if (delay != 0 && !std::isnan(delay)) {
        delayClear_ = delay;
        return;
    }
    // Raised before the teardown so that code reached by the calls below can see it; this method
    // leaves it set.
    appFacade.isChangingLevel = true;
    appFacade.clearAllJoints();
    appFacade.sendNotification("clear_physics_world");
    if (physics_.controller && removeLvlElems)
        physics_.controller->removeAllObjects();
    appFacade.removeAllNonPhysicsObjects();
    LevelsManager::getInstance().currentStars = 0;
}

void GameArea::addObjectToWorld(const std::shared_ptr<IViewObject>& levelElement) {
    if (!levelElement)
        return;
    if (!physics_.controller) {
        VelmoraGameFramework::instance().log(
            {"Warning. GameArea: no physics world for '" + levelElement->className() + "'"});
        return;
    }
    physics_.controller->createPhysicsObject(levelElement);
}

void GameArea::setJolting() {
    isJolting_ = true;
    // A new jolt during a shake refills the time rather than adding to it.
    jDelay_ = JOLT_TIME;
}

void GameArea::pauseGame(bool) {
    // The countdowns advance only in tickTimer(), so they keep their remaining time while the
    // clock stands still.
    GlobalTimer::getInstance().stopTimer();
    appFacade.setElementState(false);
}

void GameArea::resumeGame() {
    GlobalTimer::getInstance().startTimer();
    appFacade.setElementState(true);
}

void GameArea::setTimeDelay(double value) {
    tempDelay_ = value;
    // NaN compares unequal to 0, so it needs its own test. A negative value does start the
    // countdown and finishes on the next tick.
    isDelayStarted_ = value != 0 && !std::isnan(value);
}

void GameArea::setResultDelay(double value) {
    resultDelay_ = value;
    isResultStarted_ = value != 0 && !std::isnan(value);
}

void GameArea::tickTimer(double step) {
    appFacade.updateRegisteredObjects();
    joltingStage(step);
    if (isDelayStarted_) {
        // The test comes before the subtraction, so the end falls on the tick after the time runs
        // out: 0.05 with steps of 0.02 goes to 0.03, 0.01 and -0.01, and the fourth tick sends the
        // event.
        if (tempDelay_ <= 0) {
            // Stopped before the notification goes out, so a delayed send during its delivery runs.
            isDelayStarted_ = false;
            GameEvents finished(GameEvents::TEMP_DELAY_FINISHED, false);
            dispatchEvent(finished);
        } else {
            tempDelay_ -= step;
        }
    }
    if (isResultStarted_) {
        if (resultDelay_ <= 0) {
            isResultStarted_ = false;
            // Both countdowns send the same event type; listeners tell them apart by the value,
            // false for the delayed notification and true for the level result.
            GameEvents finished(GameEvents::TEMP_DELAY_FINISHED, true);
            dispatchEvent(finished);
        } else {
            resultDelay_ -= step;
        }
    }
    if (!std::isnan(delayClear_)) {
        if (delayClear_ <= 0) {
            // NaN means no clear is pending. It is restored before the call so that a delay set
            // during the clear is not overwritten.
            delayClear_ = std::numeric_limits<double>::quiet_NaN();
            clearLevel();
        } else {
            delayClear_ -= step;
        }
    }
}

void GameArea::joltingStage(double step) {
    if (!isJolting_)
        return;
    auto& view = physics_.view;
    // The last tick puts the view back at its exact resting height, whatever point the wave had
    // reached.
    if (jDelay_ <= 0) {
        isJolting_ = false;
        jDelay_ = 0;
        if (view)
            view->setY(static_cast<float>(startYPh_));
        return;
    }
    // The phase moves 1.5 radians per tick whatever the step, so the tick rate sets the speed of
    // the shake and the step only its length. From phase 0 the offsets are about 2.99, 0.42 and
    // -2.93. The phase carries over to the next jolt.
    time_ += 1.5;
    if (view)
        view->setY(static_cast<float>(startYPh_ + 3 * std::sin(time_)));
    jDelay_ -= step;
}

void GameArea::handleNotification(const INotification& notification) {
    ComponentView::handleNotification(notification);
    // The base call above has already passed the tick to tickTimer(), so the name comparisons are
    // skipped.
    if (notification.isTick())
        return;
    const std::string& name = notification.getName();
    if (name == "restart_level") {
        changeLevel();
        // Undoes a pause that may still hold the clock and the views when the level is changed.
        resumeGame();
    } else if (name == "change_level") {
        changeLevel(notification.getBody().toInt());
        resumeGame();
    } else if (name == "return_to_main") {
        clearLevel();
        if (notification.getBody().isTrue())
            GlobalTimer::getInstance().startTimer();
        appFacade.createChooseHousePopUp();
    } else if (name == ApplicationFacade::LEVEL_COMPLETED) {
        appFacade.clearAllJoints();
    }
}

void GameArea::changeLevel(int delta) {
    auto& levels = LevelsManager::getInstance();
    const int n = levels.currentLevelNum;
    // The range test uses the current number as it stands; delta is not added here but travels
    // with "create_level". With a maximum of 10, level 10 is rebuilt and 11 is not, yet the label
    // is refreshed either way.
    if (n > 0 && n <= model_->maxLevel()) {
        clearLevel();
        appFacade.sendNotification("remove_menu", std::string("AssetMenuGame"));
        appFacade.sendNotification("create_level", delta);
    }
    showLvlNum();
}

void GameArea::showLvlNum() {
    // Each call makes a new label, so the previous one is first taken off the stage.
    if (tfShowLvl_)
        tfShowLvl_->destroy(true);
    auto& levels = LevelsManager::getInstance();
    // Off the stage the width falls back to 768, which puts the label at x = 478.
    const float stageWidth = stage() ? stage()->stageWidth() : 768.0f;
    tfShowLvl_ = std::make_shared<TextFieldGame>(130, 100);
    tfShowLvl_->setX(stageWidth - 290);
    tfShowLvl_->setY(-25);
    tfShowLvl_->create(true);
    tfShowLvl_->setText("House " + std::to_string(levels.currentHouseId) +
                        "  Level: " + std::to_string(levels.currentLevelNum));
    tfShowLvl_->setTouchable(false);
    // Done last, so that the label lies above what was added before it.
    GameUtils::bringToFront(tfShowLvl_.get());
}
