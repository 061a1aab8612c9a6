#pragma once

#include <cstdint>
#include <string>

#include "platform/base/ListenerList.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The device's local notifications: a notice posted under a text code (a second one under the same code
// replaces the first). The player's actions and the service's status changes come back as events.
class LocalNotificationExtension : public Extension {
  public:
    struct Notice {
        std::string tickerText;
        std::string title;
        std::string body;
        std::string actionLabel;
        bool hasAction = false;
        bool alertEveryNotification = false;  // alert on each post, not only the first
        bool cancelOnSelect = true;           // selecting it removes it
        bool ongoing = false;                 // cannot be swiped away
        bool alertIcon = false;
        std::uint32_t number = 0;  // the number annotation
        bool playSound = false;
        bool repeatAlertUntilAcknowledged = false;
        bool vibrate = false;
    };

    virtual void notify(const std::string& code, const Notice& notice) = 0;

    // The text form of the action the player took on a notice.
    ListenerList<const std::string&> actions;
    ListenerList<> statuses;
};

}  // namespace platform
