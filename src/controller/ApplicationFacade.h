#pragma once

#include <memory>
#include <string>

#include "model/NotificationBody.h"
#include "platform/base/Connection.h"
#include "tavril/VelmoraSingleton.h"

class FactoryCenter;
class GameArea;
class IAppValue;

namespace platform::display {
class Sprite;
}

// The gameplay's notification bus, one for the process. Each play field that reaches the stage starts a
// run (startup): a fresh registry front with the twelve commands, the play field prepared and the
// current level started. The bus delivers notifications at once or after a delay, and turns the view
// registry's "safe_is_blown" and "level_defeated" into the delayed "level_completed".
//
// Delayed notifications: one slot, whose countdown the play field runs on its ticks; a later delayed
// send replaces the pending one and restarts the countdown. The level result ("level_completed") has a
// slot of its own, so no other delayed send can drop it: a win replaces a pending loss there, and
// nothing replaces a win.
//
// Lifetime: the bus keeps its play field weakly. When the play field leaves the stage (shutdown) the
// frame clock stops, the front is dropped with everything it holds and the pending slots are emptied,
// so no tick or delayed notification reaches a play field that has gone.
class ApplicationFacade : public VelmoraSingleton<ApplicationFacade> {
  public:
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr double LOSS_DELAY = 1;
    static constexpr double WIN_DELAY = 2.5;

    explicit ApplicationFacade(Token);
    ~ApplicationFacade();
    static ApplicationFacade& getInstance() { return instance(); }

    void startup(const std::shared_ptr<GameArea>& gameArea);
    // The play field leaves: ends the run when it is the current play field.
    void shutdown(const GameArea* gameArea);
    void showChooseHouse(int houseId, int lvl);

    // A delay of 0 or one that is not a number delivers at once through the front.
    void sendNotification(const std::string& name, const NotificationBody& body = {}, double delay = 0);
    // The target container is `container`, else the play field for a view; it is used only with addToStage.
    void registerObject(const std::shared_ptr<IAppValue>& obj, bool addToStage = false,
                        platform::display::Sprite* container = nullptr);
    void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false);
    void removeViewObjectById(const std::string& id, bool removeFromStage = false);
    void updateRegisteredObjects();
    void removeAllNonPhysicsObjects();
    void clearAllJoints();
    // Stops the framework's sound effect "pipe", the one looping effect.
    void stopSounds();
    void setElementState(bool enabled);
    void createChooseHousePopUp();

    // A new level is being built in the current run: the win and loss of the previous one are forgotten,
    // a pending level result is dropped and the safe list is built again on the next tick.
    void resetLevelResult();

    std::shared_ptr<GameArea> gameArea() const { return gameArea_.lock(); }
    const std::shared_ptr<FactoryCenter>& front() const { return front_; }
    bool isLevelFailed() const { return isLevelFailed_; }
    bool isLevelWin() const { return isLevelWin_; }
    // Whether a delayed notification (or a level result) is pending.
    bool hasDelayed() const { return tempData_.pending; }
    bool hasPendingResult() const { return resultData_.pending; }

    // True while a level is torn down or built: losses are ignored.
    bool isChangingLevel = false;

  private:
    struct Delayed {
        std::string name;
        NotificationBody body;
        bool pending = false;
    };
    void onTempDelayFinished(bool result);
    void onLevelDefeated();
    void onSafeIsBlown();
    void deliver(const std::string& name, const NotificationBody& body);

    std::weak_ptr<GameArea> gameArea_;
    std::shared_ptr<FactoryCenter> front_;
    Delayed tempData_;
    Delayed resultData_;
    bool isLevelFailed_ = false;
    bool isLevelWin_ = false;
    platform::Connection defeated_;
    platform::Connection blown_;
    platform::Connection delayFinished_;
};
