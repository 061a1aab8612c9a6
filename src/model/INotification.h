#pragma once

#include <string>

#include "model/NotificationBody.h"

// One notification as a receiver gets it: its name and its body (empty when it was sent without one).
class INotification {
  public:
    virtual ~INotification() = default;
    virtual const NotificationBody& getBody() const = 0;
    virtual const std::string& getName() const = 0;
};
