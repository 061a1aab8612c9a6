#pragma once

#include <string>

#include "model/NotificationBody.h"

// One notification as a receiver gets it: its name and its body (empty when it was sent without one).
class INotification {
  public:
    // The frame clock's notification, sent on every display frame while the gameplay runs.
    static constexpr const char* TICK_TIMER = "tick_timer";

    virtual ~INotification() = default;
    virtual const NotificationBody& getBody() const = 0;
    virtual const std::string& getName() const = 0;
    // Whether the name is TICK_TIMER (worked out once for all the receivers of a delivery).
    virtual bool isTick() const = 0;
};
