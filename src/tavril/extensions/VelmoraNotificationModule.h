#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/LocalNotificationExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// Local notifications: the new-games notice and the new-version notice, with the add-ons' phrases of the
// moment. The service is looked up when the module is made; without it every post only writes its log
// line. sendNotification answers the count it was given, posted or not.
class VelmoraNotificationModule : public VelmoraSingleton<VelmoraNotificationModule>,
                                  public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Notification";

    explicit VelmoraNotificationModule(Token);
    ~VelmoraNotificationModule() override;

    std::uint32_t sendNotification(const std::string& type, std::uint32_t count);
    bool present() const { return service_ != nullptr; }

  private:
    std::shared_ptr<platform::LocalNotificationExtension> service_;
    platform::Connection actions_;
    platform::Connection statuses_;
    platform::Lifetime life_;
};
