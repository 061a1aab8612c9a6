#pragma once

#include "model/INotification.h"

// Anything that can be registered with the notification bus: it receives every notification delivered
// to the registry it is filed in.
//
// Contract for implementers: handleNotification may send further notifications (they are delivered
// completely before it returns), register objects and remove any object, itself included. A receiver
// removed during a delivery is kept alive until the outermost delivery has ended.
class IAppValue {
  public:
    virtual ~IAppValue() = default;
    virtual void handleNotification(const INotification& notification) = 0;
    // False for a receiver that ignores every notification; a registry may then pass it over.
    virtual bool hearsNotifications() const { return true; }
};
