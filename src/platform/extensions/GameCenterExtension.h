#pragma once

#include <cstdint>
#include <string>

#include "platform/base/ListenerList.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The device's Game Center service: the local player's sign-in, leaderboards, achievements and the
// service's own views. Every request answers later, on the main thread, with one result on `results`
// (a view answers opened, then closed). Calls may throw when the service cannot take them.
class GameCenterExtension : public Extension {
  public:
    enum class Result {
        AuthSucceeded,
        AuthFailed,
        LeaderboardViewOpened,
        LeaderboardViewClosed,
        AchievementsViewOpened,
        AchievementsViewClosed,
        ScoreReported,
        ScoreFailed,
        AchievementReported,
        AchievementFailed,
        AchievementReset,
        AchievementResetFailed,
    };
    // A result with the service's own name of its type.
    struct ResultEvent {
        Result result;
        std::string type;
    };

    // Whether Game Center is available on this device.
    virtual bool isSupported() const = 0;
    virtual bool areAchievementBannersAvailable() const = 0;
    virtual void showAchievementBanners(bool on) = 0;
    virtual bool isUserAuthenticated() const = 0;
    // Signs the local player in: AuthSucceeded or AuthFailed later.
    virtual void authenticateLocalUser() = 0;
    virtual void showAchievementsView() = 0;
    virtual void showLeaderboardView(const std::string& board) = 0;
    virtual void reportScore(std::int32_t score, const std::string& board) = 0;
    virtual void reportAchievement(const std::string& id, double value) = 0;
    virtual void resetAchievements() = 0;

    ListenerList<const ResultEvent&> results;
};

}  // namespace platform
