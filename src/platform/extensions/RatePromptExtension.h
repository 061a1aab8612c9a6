#pragma once

#include <string>

#include "platform/base/ListenerList.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The store-rating prompt: a box asking the player to rate the game, with three answers. start() readies
// the service, configure() sets its texts and schedule, monitor() lets it count on its own, showNow()
// shows the box at once. The player's answer comes on `answers`.
class RatePromptExtension : public Extension {
  public:
    enum class Answer { Rate, Decline, Remind };
    struct Settings {
        int daysUntilPrompt = 0;
        int launchesUntilPrompt = 0;
        int remindPeriodDays = 0;
        bool automaticPrompting = false;
        std::string title;
        std::string message;
        std::string remindLabel;
        std::string cancelLabel;
        std::string rateLabel;
        bool promptForNewVersionIfRated = false;
        bool onlyPromptIfLatestVersion = false;
        std::string store;  // "google_play", or empty for the service's default
    };

    virtual void start() = 0;
    virtual void configure(const Settings& settings) = 0;
    virtual void monitor() = 0;
    virtual void showNow() = 0;

    ListenerList<Answer> answers;
};

}  // namespace platform
