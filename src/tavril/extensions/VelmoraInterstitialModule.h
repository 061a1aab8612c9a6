#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace pugi {
class xml_document;
}

// The interstitial mediation (the add-ons' `interstitial`): whether an interstitial may be shown now, and
// which ad network shows it.
//
// init() (the add-ons' start-up, app runtime only) loads the settings "promo.xml" from the promo host
// (VelmoraEnvironment::promoHost) + "/xml/mobile/" + app_name + "/promo.xml". The first <item> whose
// <version> is the application's version gives the minimum interval between shown interstitials and,
// for the device's system, the AdMob ids and the Unity Ads game id with a weight for each network. Then,
// on Android and iOS, both network modules are started with those ids and "interstitial_ready" is sent;
// elsewhere "interstitial_error".
//
// showInterstitial() refuses (false, handler false at once) until an interval has been read, within the
// interval after the last shown ad, and while an earlier attempt is still waiting for its answer.
// Otherwise one network goes first, chosen by weight, and the other is asked when the first shows
// nothing; the handler gets one answer.
class VelmoraInterstitialModule : public VelmoraSingleton<VelmoraInterstitialModule>,
                                  public VelmoraServiceModule {
  public:
    using Handler = std::function<void(bool)>;

    struct AdMobSettings {
        std::optional<std::string> appID;
        std::optional<std::string> keyBanner;
        std::optional<std::string> keyFullScreen;
        double show = std::numeric_limits<double>::quiet_NaN();
    };
    struct UnitySettings {
        std::optional<std::string> gameID;
        double show = std::numeric_limits<double>::quiet_NaN();
    };

    explicit VelmoraInterstitialModule(Token);

    void init();
    // True when an attempt was started; the handler (may be empty) learns whether an ad was shown.
    bool showInterstitial(Handler handler);

    // The settings address for this application.
    static std::string promoAddress();

    // What the settings gave (NaN interval: none read yet).
    double interval() const { return delay_; }
    const AdMobSettings& admobObj() const { return admob_; }
    const UnitySettings& unity3dObj() const { return unity_; }
    bool pending() const { return pending_; }

  private:
    void settingsLoaded(const pugi::xml_document* doc);
    void answer(bool shown, double now, const Handler& handler);

    double delay_ = std::numeric_limits<double>::quiet_NaN();
    std::optional<double> lastShown_;  // none until an ad has been shown
    AdMobSettings admob_;
    UnitySettings unity_;
    bool loading_ = false;
    bool pending_ = false;
    platform::Lifetime life_;
};
