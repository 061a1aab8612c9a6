#pragma once

#include <string>

#include "platform/base/Signal.h"
#include "platform/extensions/Extension.h"

namespace platform {

class NativeStage;

// The AdMob ad network on the device: one banner slot and one interstitial slot.
//
// Every call may throw when the service cannot do what is asked (not started, the slot not prepared).
// The service reports on its four signals, on the main thread:
// - adLoaded: an ad (banner or interstitial) has loaded;
// - adFailed: an ad failed to load or to show;
// - adClosed: a shown interstitial has been closed by the user;
// - leftApplication: the user followed a shown ad out of the application.
class AdMobExtension : public Extension {
  public:
    // Starts the service for the stage with the AdMob application id.
    virtual void start(NativeStage* stage, const std::string& appId) = 0;

    // The banner slot, prepared with an ad unit id in the service's standard banner size.
    virtual void prepareBanner(const std::string& unitId) = 0;
    virtual void disposeBanner() = 0;

    // The interstitial slot: prepared with an ad unit id, loaded with a new ad request, shown once loaded.
    virtual void prepareInterstitial(const std::string& unitId) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialLoaded() const = 0;
    virtual void showInterstitial() = 0;

    Signal<> adLoaded;
    Signal<> adFailed;
    Signal<> adClosed;
    Signal<> leftApplication;
};

}  // namespace platform
