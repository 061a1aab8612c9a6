#include "game/games/GameAddonsServices.h"

#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "tavril/extensions/VelmoraGameCenterModule.h"
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

// The share calls belong to the social connector, which reports by its own events; without its native
// service (every service on a desktop) nothing is shared and the caller goes on.
void notDelivered(const VelmoraServiceModule& module, const char* what, const std::string& detail) {
    VelmoraTraceModule::instance().log(
        {std::string("GameServices: ") + what + " not delivered" +
             (module.hasExtension() ? "" : ", the service is missing on this device"),
         detail});
}

}  // namespace

// The game-service modules check their native service themselves: without it they log their
// missing-extension line and do nothing.
void GameAddonsServices::gameCenterSubmitScore(const std::string& board, std::uint32_t score,
                                               bool withoutLogin) {
    addons().gamecenter().submitScoreToLeaderBoard(board, static_cast<double>(score), nullptr, withoutLogin);
}

void GameAddonsServices::gameCenterTakeAchievement(const std::string& achievement, double percent) {
    addons().gamecenter().takeAchievement(achievement, percent);
}

void GameAddonsServices::gameCenterShowLeaderBoard(const std::string& board) {
    addons().gamecenter().showLeaderBoard(board);
}

void GameAddonsServices::gameCenterShowAchievements() {
    addons().gamecenter().showAchievements();
}

void GameAddonsServices::googleSubmitScore(const std::string& board, std::uint32_t score) {
    addons().google_game_service().submitScoreToLeaderBoard(board, static_cast<double>(score));
}

void GameAddonsServices::googleTakeAchievement(const std::string& achievement) {
    addons().google_game_service().takeAchievement(achievement);
}

void GameAddonsServices::rate(bool hard) {
    addons().ratebox().rate(hard);
}

bool GameAddonsServices::sendFacebookMessage(const std::string& message, const std::string& url) {
    notDelivered(addons().social(), "Facebook share", url);
    (void)message;
    return false;
}

bool GameAddonsServices::sendTwitterMessage(const std::string& message, const std::string& url) {
    notDelivered(addons().social(), "Twitter share", url);
    (void)message;
    return false;
}
