/*
 * Scripted versions of the two kinds of iAd extension: one hands out a service object, the other
 * hands out separate banner and full-screen objects that are put on a stage. The fakes keep shared
 * ownership of what they hand out, so a test can inspect an object after the module has dropped
 * it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/extensions/IAdExtension.h"
#include "platform/extensions/StageAdsExtension.h"

// The iAd extension as a script: its one ad object records what it was asked in `calls`.
class FakeIAdService : public platform::IAdService {
  public:
    void createBanner(Alignment a) override {
        // Alignments other than Top are recorded as bottom.
        calls.push_back(a == Alignment::Top ? "banner top" : "banner bottom");
    }
    void setBannerVisible(bool visible, bool animated) override {
        // Animation is part of the text, so an animated hide reads "hidden animated" and a plain
        // one "hidden".
        calls.push_back(std::string(visible ? "visible" : "hidden") + (animated ? " animated" : ""));
    }
    void destroyBanner() override { calls.push_back("destroy"); }
    bool isAvailable() const override { return available; }
    bool isInterstitialAvailable() const override { return interstitialAvailable; }
    void loadInterstitial(bool show) override { calls.push_back(show ? "load and show" : "load"); }

    bool available = true;
    bool interstitialAvailable = true;
    std::vector<std::string> calls;
};

class FakeIAd : public platform::IAdExtension {
  public:
    std::shared_ptr<platform::IAdService> createService() override {
        // Every call returns the same service, so this counter is the only sign that a module
        // asked twice.
        ++made;
        return service;
    }
    std::shared_ptr<FakeIAdService> service = std::make_shared<FakeIAdService>();
    int made = 0;
};

class FakeStageBanner : public platform::StageAdBanner {
  public:
    void setAlignment(const std::string& a) override { alignment = a; }
    void setStage(platform::NativeStage* s) override {
        onStage = s != nullptr;
        // Counts removals too: putting a banner on and taking it off again gives 2.
        ++moves;
    }
    std::string alignment;
    bool onStage = false;
    int moves = 0;
};

class FakeStageFullScreen : public platform::StageFullScreenAd {
  public:
    void addToStage(platform::NativeStage*) override { onStage = true; }
    void removeFromStage() override { onStage = false; }
    bool onStage = false;
};

class FakeStageAds : public platform::StageAdsExtension {
  public:
    bool isSupported() const override { return supported; }
    std::shared_ptr<platform::StageAdBanner> createBanner() override {
        // A new object for each call, kept in order of creation, so index 0 stays the first banner
        // after a replacement.
        banners.push_back(std::make_shared<FakeStageBanner>());
        return banners.back();
    }
    std::shared_ptr<platform::StageFullScreenAd> createFullScreenAd() override {
        fullScreens.push_back(std::make_shared<FakeStageFullScreen>());
        return fullScreens.back();
    }
    bool supported = true;
    std::vector<std::shared_ptr<FakeStageBanner>> banners;
    std::vector<std::shared_ptr<FakeStageFullScreen>> fullScreens;
};
