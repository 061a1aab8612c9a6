#pragma once

#include <string>

#include "platform/base/ListenerList.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The device's push-message registration. create() makes the registration object with the two sender
// ids; registerDevice() asks for an id, which arrives later as a Registered event. Each event carries one
// text. Calls may throw when the service cannot take them.
class PushExtension : public Extension {
  public:
    enum class Event { Registered, Unregistered, Error, Message };

    // The service-wide switch to the push test environment.
    virtual void setSandbox(bool on) = 0;
    virtual void create(const std::string& androidSenderId, const std::string& iosSenderId) = 0;
    // The id the service holds now; empty before a registration.
    virtual std::string registrationId() const = 0;
    virtual void registerDevice() = 0;
    virtual void setBadgeCount(int count) = 0;

    ListenerList<Event, const std::string&> events;
};

}  // namespace platform
