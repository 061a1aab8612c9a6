#pragma once

#include <string>

#include "platform/base/Signal.h"

namespace platform {

// The iAd extension's ad object: one banner and full-screen ads. Calls may throw when the extension
// cannot do what is asked. Reports come on the signals, on the main thread.
class IAdService {
  public:
    enum class Alignment { Top, Bottom };

    virtual ~IAdService() = default;

    // A banner at the top or bottom edge, in the content size that serves portrait and landscape alike.
    virtual void createBanner(Alignment alignment) = 0;
    // Shows or hides the banner; `animated` is the extension's own further flag.
    virtual void setBannerVisible(bool visible, bool animated) = 0;
    virtual void destroyBanner() = 0;

    virtual bool isAvailable() const = 0;
    virtual bool isInterstitialAvailable() const = 0;
    // Loads a full-screen ad; with showWhenLoaded it shows itself once loaded.
    virtual void loadInterstitial(bool showWhenLoaded) = 0;

    // The banner's action began; true when it will leave the application.
    Signal<bool> bannerActionBegin;
    Signal<> bannerActionFinished;
    Signal<> bannerLoaded;
    Signal<std::string> bannerError;
    Signal<> interstitialActionBegin;
    Signal<> interstitialActionFinished;
    Signal<> interstitialLoaded;
    Signal<std::string> interstitialError;
};

}  // namespace platform
