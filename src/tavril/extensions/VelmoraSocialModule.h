#pragma once

#include <memory>
#include <string>

#include "platform/base/Bitmap.h"
#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/ShareSheetExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The share sheets: opens the device's own sheet for Facebook, Twitter or Sina Weibo, prefilled with a
// message, an optional link and a picture (the caller's, else the application icon when there is one).
// A send answers whether the sheet took a message, not whether the player posted; when a listened sheet
// reports that the player is done, every sheet's content is cleared. Without the service every send
// answers false and shows nothing.
class VelmoraSocialModule : public VelmoraSingleton<VelmoraSocialModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Social";
    using Picture = std::shared_ptr<const platform::Bitmap>;

    explicit VelmoraSocialModule(Token);
    ~VelmoraSocialModule() override;

    void ini();
    bool isSupported() const;

    bool sendFacebookMessage(const std::string& message, const std::string& url = {},
                             Picture image = nullptr);
    bool sendTwitterMessage(const std::string& message, const std::string& url = {}, Picture image = nullptr);
    bool sendWieboMessage(const std::string& message, const std::string& url = {}, Picture image = nullptr);

  private:
    struct Slot {
        std::shared_ptr<platform::ShareSheet> sheet;
        platform::Connection status;
    };
    bool send(Slot& slot, platform::ShareSheetExtension::Service service, const char* tracking,
              const std::string& message, const std::string& url, Picture image);
    void onStatus();

    std::shared_ptr<platform::ShareSheetExtension> service_;
    Slot socFacebook_;
    Slot socTwitter_;
    Slot socWiebo_;
    platform::Lifetime life_;
};
