#pragma once

#include <string>
#include <vector>

#include "platform/extensions/AdMobExtension.h"
#include "platform/extensions/UnityAdsExtension.h"

// AdMob as a script: what the module asked is recorded in `calls`; the test sets whether an ad is loaded
// and fires the service's reports itself.
class FakeAdMob : public platform::AdMobExtension {
  public:
    void start(platform::NativeStage*, const std::string& appId) override {
        // Throws before recording, so a refused start leaves no entry in the call list.
        if (failStart)
            throw std::runtime_error("no service");
        calls.push_back("start " + appId);
    }
    void prepareBanner(const std::string& id) override { calls.push_back("banner " + id); }
    void disposeBanner() override { calls.push_back("dispose banner"); }
    void prepareInterstitial(const std::string& id) override { calls.push_back("interstitial " + id); }
    void loadInterstitial() override { calls.push_back("load"); }
    bool isInterstitialLoaded() const override { return loaded; }
    void showInterstitial() override { calls.push_back("show"); }

    bool loaded = false;
    bool failStart = false;
    std::vector<std::string> calls;
};

class FakeUnityAds : public platform::UnityAdsExtension {
  public:
    bool isSupported() const override { return supported; }
    void setGameId(const std::string& id) override { calls.push_back("game " + id); }
    bool isReady() const override { return ready; }
    void show() override { calls.push_back("show"); }

    bool supported = true;
    bool ready = false;
    std::vector<std::string> calls;
};
