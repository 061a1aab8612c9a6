/*
 * Tests of the module that chooses between AdMob and Unity Ads for full-screen ads. A loopback
 * server supplies the promo settings, the fixture starts the module on a chosen platform and waits
 * for its ready or error event, and the tests then request ads and play the networks' reports by
 * hand. Random number and clock are set by the tests, which makes the weighted choice and the
 * interval cap exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakeAdServices.h"
#include "LoopbackServer.h"
#include "OnlineFixture.h"

namespace {

// The server matches on the path alone, so this has to equal the path the module builds for the
// application.
const char* kPromoPath = "/xml/mobile/com.tolvani.trufflebash/promo.xml";

// One settings entry: the version it applies to and, inside full, the interval and the per-system
// network blocks.
std::string item(const std::string& version, const std::string& full) {
    return "<item><version>" + version + "</version><full>" + full + "</full></item>";
}
std::string system(const std::string& name, const std::string& admob, const std::string& unity) {
    return "<" + name + "><admob>" + admob + "</admob><unity3d>" + unity + "</unity3d></" + name + ">";
}
// The tag ends up in each id, so a recorded call such as "banner ban-i" shows that the iOS block
// was read and not the Android one.
std::string admobIds(const std::string& tag, const std::string& show) {
    return "<appID>app-" + tag + "</appID><keyBanner>ban-" + tag + "</keyBanner><keyFullScreen>full-" + tag +
           "</keyFullScreen><show>" + show + "</show>";
}
std::string unityIds(const std::string& tag, const std::string& show) {
    return "<gameID>game-" + tag + "</gameID><show>" + show + "</show>";
}

// Holds the server, the fakes and the recorded events. The start helpers may be called several
// times in one test; each call brings new fakes with empty call lists.
class Mediation : public OnlineFixture {
  protected:
    // Starts the framework on the profile, serves the promo reply and runs init until it has answered.
    void start(const platform::PlatformProfile& profile, std::optional<LoopbackServer::Reply> promo) {
        installOnline(profile, server.base());
        describe();
        admobFake = std::make_shared<FakeAdMob>();
        unityFake = std::make_shared<FakeUnityAds>();
        // The fakes go into the registry before init() so that the module finds them when it sets
        // up the networks.
        platform::ExtensionRegistry::instance().put(VelmoraMyAdMobModule::EXTENSION, admobFake);
        platform::ExtensionRegistry::instance().put(VelmoraUnity3dAdsModule::EXTENSION, unityFake);
        // An empty optional removes the reply, so the server answers 404; this also clears what an
        // earlier case had set.
        if (promo)
            server.set(kPromoPath, *promo);
        else
            server.remove(kPromoPath);
        // Must be empty before init(): the wait below ends on the first event, so one left from an
        // earlier case would end it at once.
        events.clear();
        lines.clear();
        for (const char* type : {VelmoraGameFrameworkAddonsEvents::INTERSTITIAL_READY,
                                 VelmoraGameFrameworkAddonsEvents::INTERSTITIAL_ERROR}) {
            connections.push_back(
                mediation().addEventListener(type, [this, type](const auto&) { events.push_back(type); }));
        }
        mediation().init();
        // Reaching either event ends the wait, so a start that reports an error counts as answered
        // too. Which of the two came is for the test to check.
        ASSERT_TRUE(pumpUntil([this] { return !events.empty(); })) << "init never answered";
    }
    // The root element is promo here and p in the settings table below; its name does not matter
    // to the module.
    void startWith(const std::string& items, const platform::PlatformProfile& profile = android()) {
        start(profile, LoopbackServer::Reply{200, "<promo>" + items + "</promo>"});
    }
    static VelmoraInterstitialModule& mediation() {
        return VelmoraGameFrameworkAddons::instance().interstitial();
    }

    LoopbackServer server;
    std::shared_ptr<FakeAdMob> admobFake;
    std::shared_ptr<FakeUnityAds> unityFake;
    std::vector<std::string> events;
    std::vector<platform::Connection> connections;
};

// The application's version is 1.0.4. In the first case the 1.0.3 item is passed over, the first
// 1.0.4 item gives 60000, and the second one with 7 is ignored. Wherever a phone finds no usable
// settings, the module still reports ready, with only AdMob started.
TEST_F(Mediation, SettingsAreReadFromTheFirstItemOfTheApplicationsVersion) {
    const std::string both = system("android", admobIds("a", "3"), unityIds("a", "1")) +
                             system("ios", admobIds("i", "2"), unityIds("i", "5"));
    struct Case {
        const char* name;
        platform::PlatformProfile profile;
        std::optional<LoopbackServer::Reply> reply;
        // Tells two outcomes apart: a matching item without an interval element gives 0, while no
        // matching item, a missing file or broken XML leaves NaN.
        double interval;  // NaN: none read
        std::vector<std::string> admobCalls;
        std::vector<std::string> unityCalls;
        // The desktop case reads its interval of 9 like the others but starts neither network, and
        // so ends in the error event.
        const char* event;
    };
    const double none = std::nan("");
    const std::vector<Case> cases = {
        {"android",
         android(),
         LoopbackServer::Reply{200, "<p>" + item("1.0.3", "<interval>5</interval>") +
                                        item("1.0.4", "<interval>60000</interval>" + both) +
                                        item("1.0.4", "<interval>7</interval>") + "</p>"},
         60000,
         {"start app-a", "banner ban-a", "interstitial full-a", "load"},
         {"game game-a"},
         "interstitial_ready"},
        {"ios",
         ios(),
         LoopbackServer::Reply{200, "<p>" + item("1.0.4", "<interval>10</interval>" + both) + "</p>"},
         10,
         {"start app-i", "banner ban-i", "interstitial full-i", "load"},
         {"game game-i"},
         "interstitial_ready"},
        {"no interval and no network elements",
         android(),
         LoopbackServer::Reply{200, "<p>" + item("1.0.4", "<android/>") + "</p>"},
         0,
         {"start ", "banner ", "interstitial ", "load"},
         {},
         "interstitial_ready"},
        {"no item for this version",
         android(),
         LoopbackServer::Reply{200, "<p>" + item("2.0", "<interval>1</interval>" + both) + "</p>"},
         none,
         {"start "},
         {},
         "interstitial_ready"},
        {"file missing", android(), std::nullopt, none, {"start "}, {}, "interstitial_ready"},
        {"not well-formed",
         android(),
         LoopbackServer::Reply{200, "<p><item>"},
         none,
         {"start "},
         {},
         "interstitial_ready"},
        {"desktop",
         desktop(),
         LoopbackServer::Reply{200, "<p>" + item("1.0.4", "<interval>9</interval>" + both) + "</p>"},
         9,
         {},
         {},
         "interstitial_error"},
    };
    for (const auto& c : cases) {
        start(c.profile, c.reply);
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.name;
        // NaN is not equal to itself, so it needs its own check instead of EXPECT_EQ.
        if (std::isnan(c.interval))
            EXPECT_TRUE(std::isnan(mediation().interval())) << c.name;
        else
            EXPECT_EQ(mediation().interval(), c.interval) << c.name;
        EXPECT_EQ(admobFake->calls, c.admobCalls) << c.name;
        EXPECT_EQ(unityFake->calls, c.unityCalls) << c.name;
        // The log line and the event have to agree: logged exactly when the event was the ready
        // one.
        EXPECT_EQ(logged("VelmoraInterstitial::READY"), std::string(c.event) == "interstitial_ready")
            << c.name;
        // The address is logged in each case, including those where the file is missing or the
        // platform has no network.
        EXPECT_TRUE(logged(server.base() + kPromoPath)) << c.name;
    }
}

// No loopback reply is set because no request may start. The callback is still answered, with
// false, before showInterstitial returns.
TEST_F(Mediation, TheWebBuildLoadsNothingAndRefusesEveryRequest) {
    installOnline(web(), server.base());
    describe();
    mediation().init();
    EXPECT_EQ(VelmoraGameFrameworkAddons::instance().loader().inFlight(), 0u);
    bool answer = true;
    EXPECT_FALSE(mediation().showInterstitial([&](bool shown) { answer = shown; }));
    EXPECT_FALSE(answer);
}

// The random value is scaled by the sum of both weights, and AdMob goes first when the result is
// below its own weight. With 3 and 1, 0.7 gives 2.8 and picks AdMob, while 0.8 gives 3.2 and picks
// Unity. A network that has no ad ready is skipped in favour of the other.
TEST_F(Mediation, NetworksAreTriedByWeightWithTheOtherAsFallback) {
    struct Case {
        const char* name;
        std::string admobShow, unityShow;
        // With weights 0 and 1 and a random value of 0, the comparison is 0 < 0, so Unity is
        // first. It is not ready in that case, and AdMob shows despite its weight of zero.
        double random;
        bool admobLoaded, unityReady;
        std::vector<std::string> order;  // the networks asked to show, in order
        bool answer;
    };
    const std::vector<Case> cases = {
        {"3:1, r 2.8 < 3: AdMob first and shows", "3", "1", 0.7, true, true, {"admob"}, true},
        {"3:1, r 3.2: Unity first and shows", "3", "1", 0.8, true, true, {"unity"}, true},
        {"0:1: Unity first, AdMob still asked", "0", "1", 0.0, true, false, {"admob"}, true},
        {"0:0: Unity first", "0", "0", 0.5, false, true, {"unity"}, true},
        {"neither can show", "1", "1", 0.1, false, false, {}, false},
        {"weights not numbers: Unity first", "x", "y", 0.1, true, true, {"unity"}, true},
    };
    for (const auto& c : cases) {
        startWith(item("1.0.4", "<interval>1000</interval>" + system("android", admobIds("a", c.admobShow),
                                                                     unityIds("a", c.unityShow))));
        admobFake->loaded = c.admobLoaded;
        unityFake->ready = c.unityReady;
        // Drops the entries from the set-up, leaving only what the request itself causes.
        admobFake->calls.clear();
        unityFake->calls.clear();
        randomValue = c.random;
        std::vector<bool> answers;
        // The return value says that an attempt was made, not that an ad was shown: it is true
        // even in the case where neither network is ready and the callback gets false.
        EXPECT_TRUE(mediation().showInterstitial([&](bool shown) { answers.push_back(shown); })) << c.name;
        std::vector<std::string> shown;
        // At most one network is expected in each case, so the fixed order of these two checks
        // does not matter.
        if (std::count(admobFake->calls.begin(), admobFake->calls.end(), "show"))
            shown.push_back("admob");
        if (std::count(unityFake->calls.begin(), unityFake->calls.end(), "show"))
            shown.push_back("unity");
        EXPECT_EQ(shown, c.order) << c.name;
        // Both networks report an end, although at most one was asked to show. The answer list
        // must still hold a single entry, so a report that fits no pending request may not answer
        // again.
        admobFake->adClosed.emit();
        unityFake->videoCompleted.emit();
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.name;
        EXPECT_FALSE(mediation().pending()) << c.name;
    }
}

// The refusals here are answered with false at once, while accepted requests are answered by the
// network's report. The final list therefore follows the order of answers and not that of
// requests.
TEST_F(Mediation, RequestsAreCappedByTheIntervalFromTheLastShownAd) {
    startWith(item("1.0.4",
                   "<interval>1000</interval>" + system("android", admobIds("a", "1"), unityIds("a", "0"))));
    admobFake->loaded = true;
    // Weights 1 and 0 with a random value of 0 make AdMob first each time, so its reports end the
    // attempts.
    randomValue = 0;
    std::vector<bool> answers;
    auto ask = [&] { return mediation().showInterstitial([&](bool s) { answers.push_back(s); }); };
    // Only 10 ms against an interval of 1000: the cap counts from a shown ad, and there is none
    // yet.
    clock->advance(10);  // the first request is attempted however soon it comes
    EXPECT_TRUE(ask());
    EXPECT_FALSE(ask()) << "an attempt is still waiting for its answer";  // answered false at once
    admobFake->adClosed.emit();
    clock->advance(1000);
    EXPECT_FALSE(ask()) << "exactly one interval later";
    // Now 1001 ms have passed since the ad was shown. The limit is strict: more than the interval
    // is needed, not just as much.
    clock->advance(1);
    EXPECT_TRUE(ask());
    // A failed show answers false and does not restart the interval, so the next request goes
    // through without the clock moving.
    admobFake->adFailed.emit();  // not shown: the last-shown time stays
    EXPECT_TRUE(ask());
    admobFake->adClosed.emit();
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, true}));
}

TEST_F(Mediation, WithoutSettingsEveryRequestIsRefusedAtOnce) {
    start(android(), std::nullopt);
    admobFake->loaded = true;
    // Asked twice to show that a refusal leaves nothing pending that would change the next answer.
    for (int i = 0; i < 2; ++i) {
        std::vector<bool> answers;
        EXPECT_FALSE(mediation().showInterstitial([&](bool s) { answers.push_back(s); }));
        EXPECT_EQ(answers, std::vector<bool>{false});
        // A request without a callback is allowed and refused in the same way.
        EXPECT_FALSE(mediation().showInterstitial(nullptr));
    }
}

}  // namespace
