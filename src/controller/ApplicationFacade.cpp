/*
 * Carries the gameplay's notifications to the registries behind the current front and decides when
 * a level counts as won or lost. startup() builds a front, registers the commands and starts the
 * level; shutdown() takes the run apart again. An immediate notification goes straight to the
 * front, while a delayed one waits in a slot until the play field's event reports that its
 * countdown has ended. Defeat and safe events from the front set the result flags and fill the
 * result slot, and resetLevelResult() clears both for the next level.
 */
#include "controller/ApplicationFacade.h"

#include <cmath>

#include "controller/FactoryCenter.h"
#include "controller/commands/AfterRemovedElementCommand.h"
#include "controller/commands/CreateAnimationCommand.h"
#include "controller/commands/CreateExplosionCommand.h"
#include "controller/commands/CreateLevelCommand.h"
#include "controller/commands/CreateMenuCommand.h"
#include "controller/commands/CreateParticleCommand.h"
#include "controller/commands/CreatePhysicsLevelElement.h"
#include "controller/commands/CreatePopUpCommand.h"
#include "controller/commands/LevelCompletedCommand.h"
#include "controller/commands/PauseGameCommand.h"
#include "controller/commands/RemoveMenuCommand.h"
#include "controller/commands/RemovePopUpCommand.h"
#include "game/games/GameEngine.h"
#include "model/GameEvents.h"
#include "model/LevelsManager.h"
#include "model/LevelsRepository.h"
#include "model/NotificationBodies.h"
#include "utils/EffectSounds.h"
#include "utils/ElementModelSource.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"
#include "view/IViewObject.h"

ApplicationFacade::ApplicationFacade(Token) {}

ApplicationFacade::~ApplicationFacade() = default;

void ApplicationFacade::startup(const std::shared_ptr<GameArea>& gameArea) {
    gameArea_ = gameArea;
    ElementModelSource::ensureRead();
    LevelsRepository::getInstance();

    // The listeners on the previous front are cut before it is replaced, so an old front that
    // something still holds cannot report a loss or win into the new run.
    defeated_.disconnect();
    blown_.disconnect();
    front_ = std::make_shared<FactoryCenter>(*this);
    defeated_ = front_->addEventListener(GameEvents::LEVEL_DEFEATED,
                                         [this](platform::display::Event&) { onLevelDefeated(); });
    blown_ = front_->addEventListener(GameEvents::SAFE_IS_BLOWN,
                                      [this](platform::display::Event&) { onSafeIsBlown(); });

    // Handed over weakly: the front owns the commands, so a strong reference in them would keep
    // the play field alive as long as the front.
    std::weak_ptr<GameArea> field = gameArea;
    front_->addNewObject(std::make_shared<CreateLevelCommand>(field));
    front_->addNewObject(std::make_shared<CreateExplosionCommand>(field));
    front_->addNewObject(std::make_shared<CreateAnimationCommand>(field));
    front_->addNewObject(std::make_shared<CreatePopUpCommand>(field));
    front_->addNewObject(std::make_shared<RemovePopUpCommand>(field));
    front_->addNewObject(std::make_shared<CreateParticleCommand>(field));
    front_->addNewObject(std::make_shared<CreateMenuCommand>(field));
    front_->addNewObject(std::make_shared<RemoveMenuCommand>(field));
    front_->addNewObject(std::make_shared<AfterRemovedElementCommand>(field));
    front_->addNewObject(std::make_shared<PauseGameCommand>(field));
    front_->addNewObject(std::make_shared<LevelCompletedCommand>(field));
    front_->addNewObject(std::make_shared<CreatePhysicsLevelElement>(field));

    // A countdown of the previous play field never ends; its notification is not delivered here.
    tempData_ = {};
    resultData_ = {};
    // With a null play field the front is in place and delivers immediate notifications, but no
    // level starts.
    if (!gameArea)
        return;
    gameArea->prepareGame();
    delayFinished_ = gameArea->addEventListener(
        GameEvents::TEMP_DELAY_FINISHED,
        [this](platform::display::Event& e) { onTempDelayFinished(GameEvents::dataOf(e).isTrue()); });
    isLevelFailed_ = false;
    isLevelWin_ = false;
    auto& engine = GameEngine::instance();
    // Pack and level are shifted by one for the levels manager: pack 0, level 4 becomes house 1,
    // level 5.
    showChooseHouse(static_cast<int>(engine.current_pack()) + 1,
                    static_cast<int>(engine.current_level()) + 1);
}

// Only the current play field can end the run, so an old one that leaves after its successor has
// started changes nothing. The comparison locks the weak reference, so the call must come while a
// shared pointer still owns the play field.
void ApplicationFacade::shutdown(const GameArea* gameArea) {
    auto current = gameArea_.lock();
    if (!gameArea || current.get() != gameArea)
        return;
    GlobalTimer::getInstance().stopTimer();
    defeated_.disconnect();
    blown_.disconnect();
    delayFinished_.disconnect();
    tempData_ = {};
    resultData_ = {};
    gameArea_.reset();
    // A walk under way holds the front until it returns.
    front_.reset();
    isChangingLevel = false;
}

// The choice is stored even when there is no play field to start.
void ApplicationFacade::showChooseHouse(int houseId, int lvl) {
    LevelsManager::getInstance().setCurrentHouseAndLevel(houseId, lvl);
    if (auto field = gameArea())
        field->startGame();
}

// The local copy keeps the front alive through the walk, even if a receiver calls shutdown() or
// startup() and front_ is dropped or replaced. The registry methods below hold it for the same
// reason, and without a front they do nothing.
void ApplicationFacade::deliver(const std::string& name, const NotificationBody& body) {
    if (auto front = front_)
        front->sendNotification(name, body);
}

void ApplicationFacade::sendNotification(const std::string& name, const NotificationBody& body,
                                         double delay) {
    if (delay == 0 || std::isnan(delay)) {
        deliver(name, body);
        return;
    }
    // A delayed send needs a play field to run the countdown; without one, or without a front, it
    // is dropped rather than delivered at once.
    auto field = gameArea();
    if (!field || !front_)
        return;
    // The name alone picks the slot, and the matching countdown must be started with it, because
    // the event at its end tells onTempDelayFinished() which slot to empty.
    const bool result = name == LEVEL_COMPLETED;
    (result ? resultData_ : tempData_) = {name, body, true};
    if (result)
        field->setResultDelay(delay);
    else
        field->setTimeDelay(delay);
}

void ApplicationFacade::onTempDelayFinished(bool result) {
    Delayed& slot = result ? resultData_ : tempData_;
    // A countdown may end after its slot was emptied, for instance by resetLevelResult(), which
    // does not stop the countdown; nothing is sent then.
    if (!slot.pending)
        return;
    // The slot is empty before its notification goes out, so a delayed send made while it is delivered
    // is kept.
    Delayed due = std::move(slot);
    // Moving from the slot leaves its pending flag true, so without this reset the next countdown
    // end would deliver again.
    slot = {};
    deliver(due.name, due.body);
}

// A loss counts once per level: a repeated defeat would otherwise restart the countdown, and a
// defeat after a win would replace the pending win.
void ApplicationFacade::onLevelDefeated() {
    if (isChangingLevel || isLevelFailed_ || isLevelWin_)
        return;
    setElementState(false);
    sendNotification(LEVEL_COMPLETED, false, LOSS_DELAY);
    isLevelFailed_ = true;
}

// A pending loss does not block a win. With a defeat at time 0 and the safe blown at 0.6, the loss
// due at 1 is overwritten and the win goes out at 0.6 + 2.5 = 3.1. Both result flags are then
// true.
void ApplicationFacade::onSafeIsBlown() {
    if (isLevelWin_)
        return;
    setElementState(false);
    sendNotification(LEVEL_COMPLETED, true, WIN_DELAY);
    isLevelWin_ = true;
}

// Only the result slot is emptied; another delayed notification stays pending and is still
// delivered in the new level.
void ApplicationFacade::resetLevelResult() {
    isLevelFailed_ = false;
    isLevelWin_ = false;
    resultData_ = {};
    if (front_)
        front_->views().resetSafeList();
}

void ApplicationFacade::registerObject(const std::shared_ptr<IAppValue>& obj, bool addToStage,
                                       platform::display::Sprite* container) {
    auto front = front_;
    if (!front || !obj)
        return;
    platform::display::Sprite* target = container;
    // Declared outside the block so that the play field stays alive while the raw target pointer
    // is in use below.
    std::shared_ptr<GameArea> field;
    if (!target && std::dynamic_pointer_cast<IViewObject>(obj)) {
        field = gameArea();
        target = field.get();
    }
    front->addNewObject(obj, addToStage ? target : nullptr);
}

void ApplicationFacade::removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage) {
    if (auto front = front_)
        front->removeObject(obj, removeFromStage);
}

void ApplicationFacade::removeViewObjectById(const std::string& id, bool removeFromStage) {
    if (auto front = front_)
        front->removeViewObjectById(id, removeFromStage);
}

void ApplicationFacade::updateRegisteredObjects() {
    if (auto front = front_)
        front->updateObjects();
}

void ApplicationFacade::removeAllNonPhysicsObjects() {
    if (auto front = front_)
        front->removeAllNonPhysicsObjects();
}

void ApplicationFacade::clearAllJoints() {
    if (auto front = front_)
        front->clearAllJoints();
}

void ApplicationFacade::stopSounds() {
    EffectSounds::stop("pipe");
}

void ApplicationFacade::setElementState(bool enabled) {
    if (auto front = front_)
        front->setElementState(enabled);
}

void ApplicationFacade::createChooseHousePopUp() {
    PopUpRequest request;
    request.popUp = "AssetPopUpChooseHouse";
    // The delay puts the request in the shared slot, so it replaces another delayed notification
    // waiting there and is itself lost if a later one follows within 0.2.
    sendNotification("create_popup", request, 0.2);
}
