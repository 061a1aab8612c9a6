#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/PushExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// Push registration: init() registers the device with the push service and keeps the registration id
// that comes back, handing each new one to the handler given to init(); clearBadge() sets the icon's
// badge to 0. Without the service, init() writes one error line and the module stays without an id.
// Its messages go to the plain debug output; a registration id is a secret of the device and is never
// written out.
class VelmoraGCMModule : public VelmoraSingleton<VelmoraGCMModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.GCM";
    using Handler = std::function<void(const std::string&)>;

    explicit VelmoraGCMModule(Token);
    ~VelmoraGCMModule() override;

    // The sandbox flag selects nothing: the service's sandbox switch follows the add-ons' debug flag.
    void init(const std::string& androidSenderId, const std::string& iosSenderId, bool sandbox = true,
              Handler handler = nullptr);
    bool isSupport() const { return created_; }
    void clearBadge();
    // The current registration id, or nothing.
    const std::optional<std::string>& getRegId() const { return currentRegId_; }

  private:
    void onEvent(platform::PushExtension::Event event, const std::string& text);

    std::shared_ptr<platform::PushExtension> service_;
    bool created_ = false;
    std::optional<std::string> currentRegId_;
    Handler handler_;
    platform::Connection events_;
    platform::Lifetime life_;
};
