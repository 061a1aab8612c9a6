#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Connection.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace platform {
class AdMobExtension;
}

// The AdMob module (the add-ons' `myadmob`): full-screen interstitials, and the banner slot that it
// prepares and can dispose of (it never shows a banner). The interstitial mediation starts it with the ids
// of its settings file and asks it for interstitials.
//
// It finds its service under EXTENSION when init() runs. Without it init() writes the debug trace
// "Erro init Admob" with the error, the module stays unsupported and every interstitial attempt answers
// false at once.
class VelmoraMyAdMobModule : public VelmoraSingleton<VelmoraMyAdMobModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.AdMob";
    using Handler = std::function<void(bool)>;

    explicit VelmoraMyAdMobModule(Token);

    bool isSupport() const { return support_; }

    // Starts the service with the application id (supported from then on) and prepares the slots whose
    // ids are given (an empty id counts as given). With either slot it also traces "AD_LOADED" and
    // "AD_FAILED" for every load and failure the service reports, for the life of the process.
    void init(const std::optional<std::string>& appId,
              const std::optional<std::string>& bannerId = std::nullopt,
              const std::optional<std::string>& interstitialId = std::nullopt);

    // One interstitial attempt. With a loaded ad it is shown and the handler learns, at the first of the
    // service's reports, whether it was seen (closed, or the user left the application: true; failed:
    // false); otherwise it gets false at once. Either way the next interstitial is requested afterwards.
    void showIntersitial(Handler handler = nullptr);

    // Asks the interstitial slot to load the next ad (supported only; errors are swallowed).
    void initNewInterstitialBanner();
    // Disposes of the banner slot (supported only; errors are swallowed).
    void hideBanner();

  private:
    struct Attempt;
    void finish(const std::shared_ptr<Attempt>& attempt, bool shown);

    bool support_ = false;
    std::shared_ptr<platform::AdMobExtension> service_;
    std::vector<platform::Connection> traces_;
    std::vector<std::shared_ptr<Attempt>> attempts_;
};
