#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Connection.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace platform {
class IAdExtension;
class IAdService;
}  // namespace platform

// The iAd banner and full-screen module (the add-ons' `iadsadobe`), over the extension registered under
// EXTENSION. It announces on itself (no data):
// - "iads_loaded" when a banner or full-screen ad loaded, "iads_failed" when one reported an error or a
//   set-up failed;
// - "iads_begin" / "iads_finished" around a banner action that stays inside the application;
// - "iads_intersitials_begin" / "iads_intersitials_finished" around each full-screen ad's action (the
//   framework's sound stops its effects in between).
//
// Without the extension each set-up logs "iAds::Error INI iAds System. Exctension should be in PACKAGE"
// with the error and announces "iads_failed"; hiding, showing and removing the banner do nothing.
class VelmoraIAdsModule : public VelmoraSingleton<VelmoraIAdsModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.IAd";

    explicit VelmoraIAdsModule(Token);

    // 0: no banner ("iAds::Disabled"); 1: a banner at the top; any other value: at the bottom.
    void iniBannerAd(std::uint32_t position);
    // True when a full-screen ad was requested; false when the extension has none (a top banner is set up
    // instead) or the set-up failed.
    bool iniFullScreenAd();
    void hideBanner();
    void showBanner();
    void destroyBannerAd();

    bool bannerActionPending() const { return begin_; }

  private:
    void setUp();  // looks the extension up and makes the ad service once; throws on failure
    void failed();
    bool available() const;

    std::shared_ptr<platform::IAdExtension> main_;
    std::shared_ptr<platform::IAdService> service_;
    bool begin_ = false;
    platform::Connection bannerBegin_, bannerFinished_, bannerLoaded_, bannerError_;
    platform::Connection fullBegin_, fullFinished_, fullLoaded_, fullError_;
};
