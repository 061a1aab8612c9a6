#pragma once

#include "game/games/GameServices.h"

// The game services as the add-ons service hands them out (its gamecenter, google_game_service, ratebox
// and social accessors). Every call reaches its module through the accessor, which creates the module on
// first use; a module whose native service is missing on this device takes its missing-extension road and
// the call is logged as not delivered.
class GameAddonsServices : public GameServices {
  public:
    void gameCenterSubmitScore(const std::string& board, std::uint32_t score, bool withoutLogin) override;
    void gameCenterTakeAchievement(const std::string& achievement, double percent) override;
    void gameCenterShowLeaderBoard(const std::string& board) override;
    void gameCenterShowAchievements() override;
    void googleSubmitScore(const std::string& board, std::uint32_t score) override;
    void googleTakeAchievement(const std::string& achievement) override;
    void rate(bool hard) override;
    bool sendFacebookMessage(const std::string& message, const std::string& url) override;
    bool sendTwitterMessage(const std::string& message, const std::string& url) override;
};
