/*
 * The two advertisement modules are tested against fake services placed in the extension registry.
 * A test puts its fake there before calling init, then plays the service's part by emitting its
 * signals and reads the recorded calls. The rule running through the show tests is that a handler
 * is answered exactly once: at once with false when nothing can be shown, otherwise at the first
 * report from the service. Listeners made for one showing must be gone afterwards, or a later
 * advertisement would answer an old handler.
 */
#include <gtest/gtest.h>

#include "FakeAdServices.h"
#include "OnlineFixture.h"

namespace {

class AdModules : public OnlineFixture {
  protected:
    std::shared_ptr<FakeAdMob> putAdMob() {
        auto fake = std::make_shared<FakeAdMob>();
        // The test keeps a pointer to the same object, so it can emit signals and read calls after
        // the module has picked the service up.
        platform::ExtensionRegistry::instance().put(VelmoraMyAdMobModule::EXTENSION, fake);
        return fake;
    }
    std::shared_ptr<FakeUnityAds> putUnity() {
        auto fake = std::make_shared<FakeUnityAds>();
        platform::ExtensionRegistry::instance().put(VelmoraUnity3dAdsModule::EXTENSION, fake);
        return fake;
    }
    static VelmoraMyAdMobModule& admob() { return VelmoraGameFrameworkAddons::instance().myadmob(); }
    static VelmoraUnity3dAdsModule& unity() { return VelmoraGameFrameworkAddons::instance().unity3dads(); }
};

using Id = std::optional<std::string>;

TEST_F(AdModules, AdMobInitPreparesTheSlotsWhoseIdsAreGiven) {
    struct Case {
        Id app, banner, interstitial;
        std::vector<std::string> calls;
        bool traces;  // the loaded and failed traces are registered
    };
    // A missing id skips its slot, but an empty one counts as given: the second row still prepares
    // both. "load" follows the interstitial alone, and with neither slot prepared, as in the third
    // row, no traces are registered.
    const std::vector<Case> cases = {
        {"app", std::nullopt, "full", {"start app", "interstitial full", "load"}, true},
        {"", "", "", {"start ", "banner ", "interstitial ", "load"}, true},
        {"app", std::nullopt, std::nullopt, {"start app"}, false},
        {"app", "top", std::nullopt, {"start app", "banner top"}, true},
    };
    for (const auto& c : cases) {
        // Each case needs a new module, or listeners from the case before could write the traces
        // looked for below.
        resetFramework();
        auto fake = putAdMob();
        admob().init(c.app, c.banner, c.interstitial);
        EXPECT_EQ(fake->calls, c.calls);
        EXPECT_TRUE(admob().isSupport());
        lines.clear();
        fake->adLoaded.emit();
        fake->adFailed.emit();
        EXPECT_EQ(logged("AD_LOADED", "debug"), c.traces);
        EXPECT_EQ(logged("AD_FAILED", "debug"), c.traces);
    }
}

TEST_F(AdModules, AdMobWithoutItsServiceTracesTheErrorAndAnswersFalseAtOnce) {
    admob().init("app", "b", "f");
    EXPECT_FALSE(admob().isSupport());
    // An ASSERT, because front() on an empty list is undefined. The next check compares only the
    // beginning of the message.
    ASSERT_FALSE(messages("debug").empty());
    EXPECT_EQ(messages("debug").front().rfind("Erro init Admob ", 0), 0u);
    std::vector<bool> answers;
    admob().showIntersitial([&](bool shown) { answers.push_back(shown); });
    admob().showIntersitial();  // no handler: nothing to call
    admob().hideBanner();
    // A list instead of a flag shows both the answer and that it came once, before the call
    // returned.
    EXPECT_EQ(answers, std::vector<bool>{false});

    // A service that fails to start leaves the module unsupported too.
    resetFramework();
    auto fake = putAdMob();
    // Set before init, which is where the service is started.
    fake->failStart = true;
    admob().init("app", "b", "f");
    EXPECT_FALSE(admob().isSupport());
    EXPECT_TRUE(logged("Erro init Admob no service", "debug"));
}

TEST_F(AdModules, AdMobAnswersEachShownInterstitialOnceAtItsFirstReportAndAsksForTheNext) {
    struct Case {
        const char* name;
        std::function<void(FakeAdMob&)> reports;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"closed", [](FakeAdMob& f) { f.adClosed.emit(); }, true},
        {"left, then closed",
         [](FakeAdMob& f) {
             f.leftApplication.emit();
             f.adClosed.emit();
         },
         true},
        {"failed", [](FakeAdMob& f) { f.adFailed.emit(); }, false},
    };
    for (const auto& c : cases) {
        resetFramework();
        auto fake = putAdMob();
        admob().init("app", std::nullopt, "full");
        // Setting loaded by hand takes the place of a finished load. The calls made by init are
        // then cleared, so the lists below hold only what showing causes.
        fake->loaded = true;
        fake->calls.clear();
        std::vector<bool> answers;
        admob().showIntersitial([&](bool shown) { answers.push_back(shown); });
        EXPECT_EQ(fake->calls, std::vector<std::string>{"show"}) << c.name;
        EXPECT_TRUE(answers.empty()) << c.name;
        // In the second case leaving the application already answers true; the close that follows
        // must add neither an answer nor a second "load".
        c.reports(*fake);
        EXPECT_EQ(answers, std::vector<bool>{c.shown}) << c.name;
        EXPECT_EQ(fake->calls, (std::vector<std::string>{"show", "load"})) << c.name;
        // The failed signal is left out of the sum because init keeps its own trace listener on it
        // when an interstitial is given.
        EXPECT_EQ(fake->adClosed.size() + fake->leftApplication.size(), 0u) << c.name;
    }
}

TEST_F(AdModules, AdMobWithNoAdLoadedAnswersFalseAndRequestsOnce) {
    auto fake = putAdMob();
    admob().init("app", std::nullopt, "full");
    fake->calls.clear();
    std::vector<bool> answers;
    admob().showIntersitial([&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // There is no "show": the module asks for a load instead, so that a later call may find one
    // ready.
    EXPECT_EQ(fake->calls, std::vector<std::string>{"load"});
    admob().hideBanner();
    // The banner is disposed of even though init was given no banner id.
    EXPECT_EQ(fake->calls.back(), "dispose banner");
}

TEST_F(AdModules, UnityTakesItsGameIdOnPhonesOnlyAndNeverAnEmptyOne) {
    struct Case {
        platform::PlatformProfile profile;
        Id id;
        std::vector<std::string> calls;
    };
    // Unlike the AdMob module, an empty id is treated as none here, and on the desktop even a
    // proper id is not passed on.
    const std::vector<Case> cases = {
        {android(), "123", {"game 123"}}, {ios(), "9", {"game 9"}}, {android(), "", {}},
        {android(), std::nullopt, {}},    {desktop(), "123", {}},
    };
    for (const auto& c : cases) {
        installOnline(c.profile);
        auto fake = putUnity();
        unity().init(c.id);
        EXPECT_EQ(fake->calls, c.calls);
    }
}

TEST_F(AdModules, UnityAnswersEachVideoOnceAndAnEarlyCloseNeverWaitsForALaterVideo) {
    auto fake = putUnity();
    std::vector<std::string> answers;
    auto record = [&](const char* who) {
        // who is captured by value because it is a parameter of the outer lambda and is gone by
        // the time the answer arrives; answers outlives both.
        return [&answers, who](bool shown) { answers.push_back(std::string(who) + (shown ? ":1" : ":0")); };
    };
    unity().showIntersitial(record("none ready"));
    EXPECT_EQ(answers, std::vector<std::string>{"none ready:0"});
    EXPECT_TRUE(fake->calls.empty());

    fake->ready = true;
    unity().showIntersitial(record("watched"));
    fake->videoCompleted.emit();
    fake->videoCompleted.emit();  // no second answer
    unity().showIntersitial(record("closed early"));
    fake->videoClosed.emit();
    unity().showIntersitial(record("next"));
    // If the early close had left its completion listener connected, "closed early" would get a
    // second answer here.
    fake->videoCompleted.emit();
    unity().showIntersitial();  // without a handler the video still shows
    fake->videoCompleted.emit();
    EXPECT_EQ(answers, (std::vector<std::string>{"none ready:0", "watched:1", "closed early:0", "next:1"}));
    // Four shows: watched, closed early, next and the one without a handler. The request made when
    // none was ready never reached the service.
    EXPECT_EQ(fake->calls.size(), 4u);
    EXPECT_EQ(fake->videoCompleted.size() + fake->videoClosed.size(), 0u);

    fake->supported = false;
    // ready is still true at this point, so it is the missing support alone that makes the answer
    // false.
    EXPECT_FALSE(unity().isVideoReady());
}

TEST_F(AdModules, UnityWithoutItsServiceSaysNothingAndAnswersFalse) {
    EXPECT_FALSE(unity().isSupport());
    // Starts as true, so the false seen below proves that the handler was really called.
    bool answer = true;
    unity().showIntersitial([&](bool shown) { answer = shown; });
    unity().init("123");
    EXPECT_FALSE(answer);
    // A missing service is silent here, where the AdMob module traces an error from init.
    EXPECT_TRUE(messages("debug").empty());
}

}  // namespace
