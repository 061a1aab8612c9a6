#pragma once

#include <string>

#include "platform/base/ListenerList.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The Android game service (leaderboards, achievements and the service's own sign-in and windows).
// start() answers later with one availability result on `startResults`; sign-in progress comes as
// outcomes on `outcomes`. Calls may throw when the service cannot take them.
class PlayGamesExtension : public Extension {
  public:
    enum class StartResult {
        Success,
        ServiceMissing,
        ServiceUpdating,
        ServiceVersionUpdateRequired,
        ServiceDisabled,
        ServiceInvalid,
        Other,
    };
    enum class Outcome {
        SilentAttempt,  // `canSignInSilently` says whether the service signs the player in by itself
        SignedIn,
        SignedOut,
        Error,
        Cancelled,
        SettingsWindowDismissed,
        Authorised,
    };
    struct OutcomeEvent {
        Outcome outcome;
        bool canSignInSilently = false;
        std::string message;
    };

    virtual void start(bool flag) = 0;
    virtual bool isSignedIn() const = 0;
    // Shows the service's own sign-in window.
    virtual void signIn() = 0;
    virtual void showAchievements() = 0;
    virtual void showLeaderboard(const std::string& id) = 0;
    virtual void submitScore(const std::string& id, double score) = 0;
    virtual void unlockAchievement(const std::string& id) = 0;

    ListenerList<StartResult> startResults;
    ListenerList<const OutcomeEvent&> outcomes;
};

}  // namespace platform
