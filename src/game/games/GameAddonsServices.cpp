#include "game/games/GameAddonsServices.h"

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

// The modules offer their calls only with their native service; without it (every service on a desktop)
// nothing is reported and the caller goes on.
void notDelivered(const VelmoraServiceModule& module, const char* what, const std::string& detail) {
    VelmoraTraceModule::instance().log(
        {std::string("GameServices: ") + what + " not delivered" +
             (module.hasExtension() ? "" : ", the service is missing on this device"),
         detail});
}

}  // namespace

void GameAddonsServices::gameCenterSubmitScore(const std::string& board, std::uint32_t score, bool) {
    notDelivered(addons().gamecenter(), "Game Center score", board + " " + std::to_string(score));
}

void GameAddonsServices::gameCenterTakeAchievement(const std::string& achievement, double) {
    notDelivered(addons().gamecenter(), "Game Center achievement", achievement);
}

void GameAddonsServices::gameCenterShowLeaderBoard(const std::string& board) {
    notDelivered(addons().gamecenter(), "Game Center leaderboard view", board);
}

void GameAddonsServices::gameCenterShowAchievements() {
    notDelivered(addons().gamecenter(), "Game Center achievements view", "");
}

void GameAddonsServices::googleSubmitScore(const std::string& board, std::uint32_t score) {
    notDelivered(addons().google_game_service(), "Google game-service score",
                 board + " " + std::to_string(score));
}

void GameAddonsServices::googleTakeAchievement(const std::string& achievement) {
    notDelivered(addons().google_game_service(), "Google game-service achievement", achievement);
}

void GameAddonsServices::rate(bool hard) {
    notDelivered(addons().ratebox(), "rate prompt", hard ? "hard" : "");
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
