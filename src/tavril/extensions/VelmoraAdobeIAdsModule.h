#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Connection.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace platform {
class StageAdsExtension;
class StageAdBanner;
class StageFullScreenAd;
}  // namespace platform

// The stage banner and full-screen ad module (the add-ons' `iads`), over the extension registered under
// EXTENSION: ads that show while they are on the runtime's stage.
//
// One banner at the top or bottom that hide() and show() take off and put back (what was asked last is
// kept, also for a banner set up later) and tmpShow moves for a while without changing that; a full-screen
// ad that goes onto the stage when it is set up. A newer banner or full-screen ad replaces the older one,
// which is taken off the stage first. The two ads make one stream of actions: the first start of either
// announces "iads_begin", the first end of either "iads_finished" (no data).
//
// Without the extension each set-up logs "iAds::Error INI iAds System. Exctension should be in PACKAGE"
// with the error and the module announces nothing.
class VelmoraAdobeIAdsModule : public VelmoraSingleton<VelmoraAdobeIAdsModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.StageAds";

    explicit VelmoraAdobeIAdsModule(Token);

    // 0: no banner ("iAds::Disabled"); 1: "top"; any other value: "bottom".
    void iniBannerAd(std::uint32_t position);
    // True when a full-screen ad was made and asked to add itself to the stage.
    bool iniFullScreenAd();
    void hide();
    void show();
    // Only while the banner is meant to be visible: on the stage (true) or off it (false) for a while.
    void setTmpShow(bool on);

    bool bannerMeantVisible() const { return show_; }
    bool actionPending() const { return begin_; }

  private:
    void lookUpExtension();  // throws without the extension
    bool supported() const;
    void onBegin();
    void onEnd();

    std::shared_ptr<platform::StageAdsExtension> ext_;
    std::shared_ptr<platform::StageAdBanner> banner_;
    std::shared_ptr<platform::StageFullScreenAd> fullScreen_;
    bool begin_ = false;
    bool show_ = true;
    platform::Connection bannerStarted_, bannerComplete_;
    platform::Connection fullStarted_, fullComplete_, fullFailed_, fullUnloaded_;
};
