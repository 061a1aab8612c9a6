/*
 * Tests of the two iAd modules against scripted extensions placed in the registry. One module
 * works through a single service object, the other through banner and full-screen objects on a
 * stage. Each test drives a module, emits the service's signals by hand, and compares the recorded
 * calls and the announced events with exact lists, so an extra or repeated event fails as surely
 * as a missing one.
 */
#include <gtest/gtest.h>

#include "FakeIAdServices.h"
#include "OnlineFixture.h"

namespace {

// Compared with the start of logged lines, so the spelling has to match the modules' message
// letter for letter.
const char* kMissing = "iAds::Error INI iAds System. Exctension should be in PACKAGE";

class IAds : public OnlineFixture {
  protected:
    // Records the six event types in order of arrival. Tests call it at the point from which
    // events matter, and it takes the common base type so that it serves both modules.
    void listen(VelmoraServiceModule& module) {
        for (const char* type :
             {VelmoraGameFrameworkAddonsEvents::IADS_BEGIN, VelmoraGameFrameworkAddonsEvents::IADS_FINISHED,
              VelmoraGameFrameworkAddonsEvents::IADS_LOADED, VelmoraGameFrameworkAddonsEvents::IADS_FAILED,
              VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_BEGIN,
              VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_FINISHED}) {
            connections.push_back(
                module.addEventListener(type, [this, type](const auto&) { events.push_back(type); }));
        }
    }
    std::size_t missingLines() const {
        std::size_t n = 0;
        // rfind with position 0 matches only at the start of the message, so text after the prefix
        // does not matter.
        for (const auto& m : messages()) n += m.rfind(kMissing, 0) == 0 ? 1 : 0;
        return n;
    }
    // The accessor names run crosswise to the class names: iadsadobe() gives the service-based
    // module and iads() the stage-based one.
    static VelmoraIAdsModule& iad() { return VelmoraGameFrameworkAddons::instance().iadsadobe(); }
    static VelmoraAdobeIAdsModule& stageAds() { return VelmoraGameFrameworkAddons::instance().iads(); }

    std::vector<std::string> events;
    std::vector<platform::Connection> connections;
};

TEST_F(IAds, BannerSetUpsTakeThePositionAndLeaveEachListenerOnce) {
    auto fake = std::make_shared<FakeIAd>();
    platform::ExtensionRegistry::instance().put(VelmoraIAdsModule::EXTENSION, fake);
    listen(iad());
    iad().hideBanner();  // before any set-up: nothing
    // Position 0 means disabled: it is logged and no service is created.
    iad().iniBannerAd(0);
    EXPECT_EQ(fake->made, 0);
    EXPECT_TRUE(logged("iAds::Disabled"));
    iad().iniBannerAd(1);
    iad().iniBannerAd(2);
    // Position 1 is the top; 2 and also 7 end up at the bottom.
    iad().iniBannerAd(7);
    EXPECT_EQ(fake->made, 1);
    EXPECT_EQ(fake->service->calls,
              (std::vector<std::string>{"banner top", "banner bottom", "banner bottom"}));
    // Three set-ups share one service, so connecting anew each time without dropping the old
    // listener would leave three here and announce every load three times.
    EXPECT_EQ(fake->service->bannerLoaded.size(), 1u);
    fake->service->bannerLoaded.emit();
    fake->service->bannerError.emit("no fill");
    EXPECT_EQ(events, (std::vector<std::string>{"iads_loaded", "iads_failed"}));

    fake->service->calls.clear();
    iad().hideBanner();
    iad().showBanner();
    iad().destroyBannerAd();
    // With the service unavailable, the hide below must not reach it; the expected list therefore
    // ends with "destroy".
    fake->service->available = false;
    iad().hideBanner();
    EXPECT_EQ(fake->service->calls,
              (std::vector<std::string>{"hidden animated", "visible animated", "destroy"}));
}

// The flag sent with bannerActionBegin says whether the user leaves the app. Only a begin with
// false is announced, and a finish is announced only while such a begin is pending.
TEST_F(IAds, BannerActionsThatStayInTheAppAreAnnouncedAndOnlyThose) {
    auto fake = std::make_shared<FakeIAd>();
    platform::ExtensionRegistry::instance().put(VelmoraIAdsModule::EXTENSION, fake);
    iad().iniBannerAd(1);
    listen(iad());
    auto& s = *fake->service;
    s.bannerActionFinished.emit();   // nothing pending
    s.bannerActionBegin.emit(true);  // leaves the app
    s.bannerActionFinished.emit();
    s.bannerActionBegin.emit(false);
    // A second begin is announced again but does not add up: the first finish below clears the
    // pending state, and the second finish is silent. That gives begin, begin, finished.
    s.bannerActionBegin.emit(false);
    s.bannerActionFinished.emit();
    s.bannerActionFinished.emit();
    EXPECT_EQ(events, (std::vector<std::string>{"iads_begin", "iads_begin", "iads_finished"}));
}

TEST_F(IAds, FullScreenAdsLoadThemselvesOrFallBackToATopBanner) {
    auto fake = std::make_shared<FakeIAd>();
    platform::ExtensionRegistry::instance().put(VelmoraIAdsModule::EXTENSION, fake);
    listen(iad());
    EXPECT_TRUE(iad().iniFullScreenAd());
    EXPECT_TRUE(iad().iniFullScreenAd());
    EXPECT_EQ(fake->service->calls, (std::vector<std::string>{"load and show", "load and show"}));
    // Unlike banner actions, a full-screen finish is passed on without a begin before it.
    fake->service->interstitialActionFinished.emit();  // also without a begin
    fake->service->interstitialActionBegin.emit();
    fake->service->interstitialActionFinished.emit();
    EXPECT_EQ(events, (std::vector<std::string>{"iads_intersitials_finished", "iads_intersitials_begin",
                                                "iads_intersitials_finished"}));

    // With no full-screen ad available, the set-up returns false and asks for a top banner
    // instead.
    fake->service->interstitialAvailable = false;
    fake->service->calls.clear();
    lines.clear();
    EXPECT_FALSE(iad().iniFullScreenAd());
    EXPECT_EQ(fake->service->calls, std::vector<std::string>{"banner top"});
    EXPECT_TRUE(logged("iAds::Initialised"));
}

TEST_F(IAds, WithoutTheExtensionEachSetUpLogsOnceAndReportsAFailure) {
    listen(iad());
    EXPECT_FALSE(iad().iniFullScreenAd());
    // The count grows by one with each set-up, to 2 after the banner attempt below, so the message
    // is neither repeated within a set-up nor held back on a later one.
    EXPECT_EQ(missingLines(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"iads_failed"});
    iad().iniBannerAd(2);
    EXPECT_EQ(missingLines(), 2u);
    // Showing and destroying without a service are silent; the event list still holds just the two
    // failures from the set-ups.
    iad().showBanner();
    iad().destroyBannerAd();
    EXPECT_EQ(events, (std::vector<std::string>{"iads_failed", "iads_failed"}));
}

// The module combines two conditions, the hide or show request and the temporary flag of
// setTmpShow, and the banner is on stage only when both allow it. Requests made before a banner
// exists are remembered for it.
TEST_F(IAds, StageBannerKeepsWhatHideAndShowAskedAcrossSetUps) {
    auto fake = std::make_shared<FakeStageAds>();
    platform::ExtensionRegistry::instance().put(VelmoraAdobeIAdsModule::EXTENSION, fake);
    platform::NativeStage runtimeStage;
    VelmoraGameFrameworkAddons::instance().setStage(&runtimeStage);
    stageAds().iniBannerAd(0);
    EXPECT_TRUE(fake->banners.empty());
    EXPECT_TRUE(logged("iAds::Disabled"));

    // Asked before any banner exists; the set-up on the next line has to honour it.
    stageAds().hide();
    stageAds().iniBannerAd(1);
    ASSERT_EQ(fake->banners.size(), 1u);
    auto first = fake->banners[0];
    EXPECT_EQ(first->alignment, "top");
    EXPECT_EQ(first->moves, 2);  // put on, then off again at once
    EXPECT_FALSE(first->onStage);
    // The temporary flag alone does not bring the banner back, because the earlier hide still
    // holds.
    stageAds().setTmpShow(true);
    EXPECT_FALSE(first->onStage);
    stageAds().show();
    EXPECT_TRUE(first->onStage);
    stageAds().setTmpShow(false);
    EXPECT_FALSE(first->onStage);
    stageAds().setTmpShow(true);
    EXPECT_TRUE(first->onStage);
    EXPECT_TRUE(stageAds().bannerMeantVisible());

    stageAds().iniBannerAd(3);
    ASSERT_EQ(fake->banners.size(), 2u);
    EXPECT_EQ(fake->banners[1]->alignment, "bottom");
    EXPECT_FALSE(first->onStage) << "the replaced banner leaves the stage";
    // The replaced banner must have no listeners left, or its late reports would mix with those of
    // the new one.
    EXPECT_EQ(first->actionStarted.size(), 0u);
    stageAds().iniBannerAd(0);  // listens again to the held banner, once
    EXPECT_EQ(fake->banners[1]->actionStarted.size(), 1u);

    // Without support, hide() leaves the banner where it is, yet bannerMeantVisible() turns false.
    fake->supported = false;
    stageAds().hide();
    EXPECT_TRUE(fake->banners[1]->onStage);
    EXPECT_FALSE(stageAds().bannerMeantVisible());
}

// Banner and full-screen ad share one pending state. A start is announced only when nothing is
// pending, and the first end from either ad closes it, whether that is a completion, a failed load
// or an unload.
TEST_F(IAds, StageAdsMakeOneStreamOfActions) {
    auto fake = std::make_shared<FakeStageAds>();
    platform::ExtensionRegistry::instance().put(VelmoraAdobeIAdsModule::EXTENSION, fake);
    listen(stageAds());
    stageAds().iniBannerAd(1);
    EXPECT_TRUE(stageAds().iniFullScreenAd());
    ASSERT_EQ(fake->fullScreens.size(), 1u);
    EXPECT_TRUE(fake->fullScreens[0]->onStage);
    auto& banner = *fake->banners[0];
    auto& full = *fake->fullScreens[0];
    banner.actionComplete.emit();  // nothing pending
    banner.actionStarted.emit();
    // The banner's action is still pending, so this start is swallowed. The failed load on the
    // next line ends the shared action, which leaves the banner's own completion with nothing to
    // end.
    full.actionStarted.emit();
    full.failedToLoad.emit();
    banner.actionComplete.emit();
    full.actionStarted.emit();
    full.unloaded.emit();
    EXPECT_EQ(events,
              (std::vector<std::string>{"iads_begin", "iads_finished", "iads_begin", "iads_finished"}));
    EXPECT_TRUE(logged("iAds::Begin"));
    EXPECT_TRUE(logged("iAds::Finished"));

    EXPECT_TRUE(stageAds().iniFullScreenAd());
    EXPECT_FALSE(fake->fullScreens[0]->onStage) << "the earlier full-screen ad is taken off";
    EXPECT_TRUE(fake->fullScreens[1]->onStage);
}

TEST_F(IAds, StageAdsWithoutTheExtensionLogAndNeverAnnounce) {
    listen(stageAds());
    EXPECT_FALSE(stageAds().iniFullScreenAd());
    stageAds().iniBannerAd(1);
    stageAds().hide();
    stageAds().setTmpShow(true);
    // With no extension there is no banner to show, so the value stays false even after
    // setTmpShow(true).
    EXPECT_FALSE(stageAds().bannerMeantVisible());
    // One line from the full-screen set-up and one from the banner set-up; hide() and setTmpShow()
    // add none.
    EXPECT_EQ(missingLines(), 2u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
