#pragma once

#include <cstdint>
#include <string>

// What the progress engine and the screens ask of the device's game services, rating prompt and share
// sheets: the calls of the Game Center, Android game-service, rate and social modules they use. The
// engine decides which platform a call is for; an implementation only delivers it.
//
// GameAddonsServices delivers to the modules the add-ons service hands out; tests put a recording one in
// place (GameEngine::setServices).
class GameServices {
  public:
    virtual ~GameServices() = default;

    // Game Center: a score for a board, without asking a player who is not signed in to sign in when
    // `withoutLogin` holds; an achievement at a percentage (a player who is not signed in is asked).
    virtual void gameCenterSubmitScore(const std::string& board, std::uint32_t score, bool withoutLogin) = 0;
    virtual void gameCenterTakeAchievement(const std::string& achievement, double percent) = 0;
    virtual void gameCenterShowLeaderBoard(const std::string& board) = 0;
    virtual void gameCenterShowAchievements() = 0;
    // The Android game service: a score for a board, an achievement.
    virtual void googleSubmitScore(const std::string& board, std::uint32_t score) = 0;
    virtual void googleTakeAchievement(const std::string& achievement) = 0;
    // The store-rating prompt (`hard`: whatever the launch count says).
    virtual void rate(bool hard) = 0;
    // The share sheets; true when the message was accepted.
    virtual bool sendFacebookMessage(const std::string& message, const std::string& url) = 0;
    virtual bool sendTwitterMessage(const std::string& message, const std::string& url) = 0;
};
