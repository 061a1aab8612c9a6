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
    // Which notifications a receiver acts on: "tick_timer" (HEARS_TICKS), the others (HEARS_OTHERS), both
    // or none. A registry asks once, when it files the receiver, and passes it over for the notifications
    // it does not hear, so the answer must not change while the receiver lives.
    enum Hearing : unsigned { HEARS_NOTHING = 0, HEARS_TICKS = 1, HEARS_OTHERS = 2, HEARS_ALL = 3 };

    virtual ~IAppValue() = default;
    virtual void handleNotification(const INotification& notification) = 0;
    virtual unsigned hearing() const { return HEARS_ALL; }
};
