/*
 * Drives the Google game service module through a fake Play Games service and reads the outcome
 * from the fake's call list and the "debug" messages. Creating the module already starts it once,
 * so the fake has to be in the registry before the module is first fetched. A start result is
 * dispatched next: after a success the module listens to the sign-in outcomes the tests send,
 * after a failure it does not.
 */
#include <gtest/gtest.h>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

using StartResult = platform::PlayGamesExtension::StartResult;
using Outcome = platform::PlayGamesExtension::Outcome;

// `silent` is looked at for SilentAttempt and `message` for the error and cancel outcomes, so the
// other outcomes can leave both at their defaults.
platform::PlayGamesExtension::OutcomeEvent event(Outcome outcome, bool silent = false,
                                                 std::string message = {}) {
    return {outcome, silent, std::move(message)};
}

class GoogleGameService : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        VelmoraGameFrameworkAddons::instance();  // its banner is not what these tests look at
        lines.clear();
    }
    static VelmoraGoogleGameServiceModule& module() {
        return VelmoraGameFrameworkAddons::instance().google_game_service();
    }
    // The service in the package, the module made and started again as the add-ons' ready step does.
    std::shared_ptr<FakePlayGames> started(StartResult result = StartResult::Success) {
        auto fake = std::make_shared<FakePlayGames>();
        platform::ExtensionRegistry::instance().put(VelmoraGoogleGameServiceModule::EXTENSION, fake);
        module().init();
        // Both starts have been made by now, so this one dispatch shows whether the second start
        // added a second listener.
        fake->startResults.dispatch(result);
        return fake;
    }
    // Counts whole-line matches, each comparison adding 0 or 1. A handler subscribed twice would
    // show up as 2.
    std::size_t debugCount(const std::string& message) const {
        std::size_t n = 0;
        for (const auto& m : messages("debug")) n += m == message;
        return n;
    }
};

TEST_F(GoogleGameService, WithoutTheServiceItReportsOnceAndEveryCallOnlyWritesTheError) {
    module();
    ASSERT_EQ(messages("debug").size(), 1u);
    // rfind with position 0 can match only at the beginning, so this is a prefix check and the
    // rest of the line is left open.
    EXPECT_EQ(messages("debug")[0].rfind("VelmoraGoogleGameServiceModule init Error ", 0), 0u);
    EXPECT_FALSE(module().isLogined());
    module().submitScoreToLeaderBoard("board", 10);
    module().takeAchievement("medal");
    module().showLeaderboard("board");
    // One line from creating the module and one from each of the three calls; isLogined() writes
    // nothing.
    EXPECT_EQ(messages("debug").size(), 4u);
    EXPECT_TRUE(messages().empty());  // nothing under "system"
}

// The service is started twice, but the result and each outcome must be handled once. A successful
// start is logged as "null", a failed one by its name.
TEST_F(GoogleGameService, TheDoubleStartHandlesEachResultAndOutcomeOnce) {
    auto fake = started();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"start true", "start true"}));
    EXPECT_EQ(debugCount("onInit result = null"), 1u);
    fake->outcomes.dispatch(event(Outcome::SignedIn));
    fake->outcomes.dispatch(event(Outcome::Error, false, "no network"));
    fake->outcomes.dispatch(event(Outcome::Cancelled, false, "back"));
    fake->outcomes.dispatch(event(Outcome::SignedOut));
    fake->outcomes.dispatch(event(Outcome::Authorised));
    fake->outcomes.dispatch(event(Outcome::SettingsWindowDismissed));
    for (const char* m : {"onLoginSuccess", "onLoginError:  no network", "onCanceled:  back", "onLogout",
                          "onAuth", "onSettingWinDismissed"})
        EXPECT_EQ(debugCount(m), 1u) << m;
}

TEST_F(GoogleGameService, AFailedStartNamesTheResultAndListensToNoOutcome) {
    auto fake = started(StartResult::ServiceMissing);
    EXPECT_EQ(debugCount("onInit result = SERVICE_MISSING"), 1u);
    EXPECT_TRUE(fake->outcomes.empty());
}

TEST_F(GoogleGameService, SilentAttemptEitherWaitsOrAsksForTheWindow) {
    auto fake = started();
    fake->outcomes.dispatch(event(Outcome::SilentAttempt, true, ""));
    EXPECT_EQ(debugCount("canDoSilentLogin =  true"), 1u);
    EXPECT_EQ(debugCount("connecting to Game Services, please wait..."), 1u);
    // Still the two starts: a silent attempt in progress must not open the sign-in window as well.
    EXPECT_EQ(fake->calls.size(), 2u);
    fake->outcomes.dispatch(event(Outcome::SilentAttempt, false, ""));
    EXPECT_EQ(fake->calls.back(), "sign in");
}

// While signed out, the score and the medal are dropped without being queued, and opening the
// leaderboard asks for a sign-in instead. This differs from the Game Center module, which keeps
// such reports for a replay.
TEST_F(GoogleGameService, SignedOutScoresAreDroppedAndWindowsAskForASignIn) {
    auto fake = started();
    module().submitScoreToLeaderBoard("b1", 100);
    module().takeAchievement("m1");
    module().showLeaderboard("b1");
    EXPECT_EQ(fake->calls.back(), "sign in");
    fake->signedIn = true;
    fake->outcomes.dispatch(event(Outcome::SignedIn));
    EXPECT_EQ(fake->calls.back(), "sign in");  // nothing sent afterwards, no window opened by itself
    module().submitScoreToLeaderBoard("b1", 250.5);
    module().takeAchievement("m1");
    module().showLeaderboard("b1");
    module().showAchievements();
    // The last four calls, which skips the two starts and the sign-in. The score keeps its
    // fraction here: 250.5 goes out as 250.500000.
    const std::vector<std::string> tail(fake->calls.end() - 4, fake->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"score b1 250.500000", "unlock m1", "leaderboard b1",
                                              "achievements"}));
    EXPECT_TRUE(module().isLogined());
}

}  // namespace
