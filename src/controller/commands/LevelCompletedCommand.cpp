#include "controller/commands/LevelCompletedCommand.h"

#include <algorithm>

#include "controller/ApplicationFacade.h"
#include "controller/IGameLevelHost.h"
#include "model/LevelsManager.h"
#include "tavril/VelmoraEnvironment.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"

void LevelCompletedCommand::execute(const INotification& notification) {
    auto field = gameArea();
    if (!field)
        return;
    const bool win = notification.getBody().isTrue();
    const unsigned stars = static_cast<unsigned>(std::max(0, LevelsManager::getInstance().currentStars));
    // The level is over: the clock stops, so fuses, clips and countdowns of the level go no further.
    GlobalTimer::getInstance().stopTimer();
    if (auto host = field->host()) {
        const double now = VelmoraEnvironment::current().clock->nowMs();
        host->completeLevel(win, now - host->levelStartTimeMs(), stars);
    }
    appFacade.sendNotification("clear_physics_world");
    appFacade.stopSounds();
}
