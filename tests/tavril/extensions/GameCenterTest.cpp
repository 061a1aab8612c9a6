/*
 * Drives the Game Center module against a fake service placed in the extension registry, or with
 * none there. The fixture subscribes to the event types in kEventTypes before a test body runs, so
 * `events` holds what the module sent, in order. Calls travel from the module into fake->calls,
 * and results travel back when a test calls fake->answer(), which finishes its work before it
 * returns. Starting the module already leaves entries in fake->calls, so tests that compare the
 * entire list afterwards clear it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

using Events = VelmoraGameFrameworkAddonsEvents;
using Result = platform::GameCenterExtension::Result;

// A type left out of this list would not reach `events`, and the tests that compare the whole
// vector would then miss an unexpected event of that type.
const std::vector<std::string> kEventTypes = {
    Events::GAMECENTER_LEADERBOARD_VIEW_OPENED,      Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED,
    Events::GAMECENTER_ACHIEVEMENTS_VIEW_OPENED,     Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
    Events::GAMECENTER_SCORE_REPORT_SUCCEEDED,       Events::GAMECENTER_SCORE_REPORT_FAILED,
    Events::GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
    Events::GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED,  Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED,
};

class GameCenter : public FrameworkFixture {
  protected:
    // Subscribes before a test starts the module, so events sent during ini() are recorded too.
    // The connections are kept in listeners_ for the length of the test.
    void SetUp() override {
        FrameworkFixture::SetUp();
        for (const auto& type : kEventTypes) {
            listeners_.push_back(module().addEventListener(
                type, [this](const VelmoraGameFrameworkEvent& e) { events.push_back(e.type()); }));
        }
    }
    static VelmoraGameCenterModule& module() { return VelmoraGameFrameworkAddons::instance().gamecenter(); }
    // The fake must be in the registry before ini(), which is where the module looks for its
    // service and begins the first login. The registry and the test share the same object, so
    // flags changed later through the returned pointer take effect in the running module.
    std::shared_ptr<FakeGameCenter> withFake() {
        auto fake = std::make_shared<FakeGameCenter>();
        platform::ExtensionRegistry::instance().put(VelmoraGameCenterModule::EXTENSION, fake);
        module().ini();
        return fake;
    }

    // Types in order of arrival, without their payload. Tests with several phases clear it between
    // them.
    std::vector<std::string> events;
    std::vector<platform::Connection> listeners_;
};

// Covers the module before ini() and after an ini() that found no service. Both passes use the
// same module, so the unstarted state has to be tested first.
TEST_F(GameCenter, WithoutItsServiceEveryOperationEndsAtOnceWithItsOneFailure) {
    for (bool started : {false, true}) {
        lines.clear();
        if (started)
            module().ini();
        // Taken before the operations below run, so that it holds the start's lines alone.
        const auto startLines = messages();
        if (started) {
            ASSERT_EQ(startLines.size(), 2u);
            EXPECT_EQ(startLines[1],
                      "GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE");
        } else {
            EXPECT_TRUE(startLines.empty());
        }
        struct Case {
            std::function<void()> call;
            const char* event;
        };
        // The views have no failure type in kEventTypes: a view that can't open reports CLOSED,
        // which gives a waiting caller its end signal. Reports and the reset send their FAILED
        // type.
        const std::vector<Case> cases = {
            {[] { module().showLeaderBoard("grp.com.tolvani.trufflebash.score.01"); },
             Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED},
            {[] { module().showAchievements(); }, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED},
            {[] { module().takeAchievement("grp.com.tolvani.trufflebash.medals.01", 100); },
             Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED},
            {[] { module().submitScoreToLeaderBoard("grp.com.tolvani.trufflebash.score.all", 10); },
             Events::GAMECENTER_SCORE_REPORT_FAILED},
            {[] { module().resetAchievements(); }, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED},
        };
        // Comparing with a one-element vector catches a repeated event as well as a missing one.
        // With no service there is nobody to answer later, so an overlay or a queue entry left
        // behind here would stay for good.
        for (const auto& c : cases) {
            events.clear();
            c.call();
            EXPECT_EQ(events, std::vector<std::string>{c.event});
            EXPECT_FALSE(module().busyShown());
            EXPECT_EQ(module().queued(), 0u);
        }
        EXPECT_FALSE(module().isUserAuthenticated());
        // Without a service no login may be tried, not even by the reports, which otherwise wait
        // for one when signed out.
        for (const auto& m : messages()) EXPECT_EQ(m.find("Trying to login"), std::string::npos) << m;
    }
}

// The order matters in this comparison: banners are switched on before the login is requested. The
// login happens because the fake is not signed in at that point.
TEST_F(GameCenter, StartTurnsBannersOnAndSignsIn) {
    auto fake = withFake();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"banners on", "login"}));
    EXPECT_TRUE(logged("GameCenter::User is not login. Trying to login..."));
    EXPECT_FALSE(logged("GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"));
    // The second argument is the text that appears in the log behind the "GameCenter::" prefix.
    fake->answer(Result::AuthSucceeded, "authSucceeded");
    EXPECT_TRUE(logged("GameCenter::authSucceeded"));
}

// Here the service exists but says it is not supported. The start writes the login line and then
// its failure without calling login. A later report fails at once instead of being queued, since
// no login result could ever release it.
TEST_F(GameCenter, AServiceWithoutGameCenterFailsTheStartLoginAndSubscribesNothing) {
    // withFake() can't be used, because `supported` has to be false before ini() reads it.
    auto fake = std::make_shared<FakeGameCenter>();
    fake->supported = false;
    platform::ExtensionRegistry::instance().put(VelmoraGameCenterModule::EXTENSION, fake);
    module().ini();
    EXPECT_EQ(fake->count("login"), 0u);
    EXPECT_TRUE(logged("GameCenter::User is not login. Trying to login..."));
    EXPECT_TRUE(logged("GameCenter:: authenticationFailed"));
    // No listener was added to the result signal, so an answer from this service would not reach
    // the module.
    EXPECT_TRUE(fake->results.empty());
    module().takeAchievement("a", 100);
    EXPECT_EQ(events, std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED});
}

TEST_F(GameCenter, SignedInEveryBoardAndEveryMedalGoesToTheService) {
    auto fake = withFake();
    fake->signedIn = true;
    // Drops "banners on" and "login" from the start, so the indexes below count from the first
    // score.
    fake->calls.clear();
    const std::vector<std::string> boards = {"01", "02", "03", "all"};
    for (const auto& b : boards)
        module().submitScoreToLeaderBoard("grp.com.tolvani.trufflebash.score." + b, 1200, nullptr, true);
    for (int m = 1; m <= 8; ++m)
        module().takeAchievement("grp.com.tolvani.trufflebash.medals.0" + std::to_string(m), 100);
    ASSERT_EQ(fake->calls.size(), 12u);
    for (std::size_t i = 0; i < boards.size(); ++i)
        EXPECT_EQ(fake->calls[i], "score 1200 grp.com.tolvani.trufflebash.score." + boards[i]);
    // The four scores take indexes 0 to 3, so medal m sits at 3 + m: medal 1 at 4 and medal 8 at
    // 11, the last of the 12 calls.
    for (int m = 1; m <= 8; ++m)
        EXPECT_EQ(fake->calls[3 + m],
                  "achievement grp.com.tolvani.trufflebash.medals.0" + std::to_string(m) + " 100");
    EXPECT_TRUE(logged("GameCenter::submitScoreToLeaderBoard grp.com.tolvani.trufflebash.score.all 1200"));
    EXPECT_TRUE(logged("GameCenter::takeAchievement grp.com.tolvani.trufflebash.medals.08 100"));
    EXPECT_TRUE(events.empty());  // the results come later, from the service
    // Events follow the service's answers, not the calls: twelve calls and two answers make two
    // events.
    fake->answer(Result::ScoreReported, "scoreReported");
    fake->answer(Result::AchievementFailed, "achievementFailed");
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_SCORE_REPORT_SUCCEEDED,
                                                Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED}));
    EXPECT_TRUE(logged("GameCenter::achievementFailed"));
}

TEST_F(GameCenter, ScoresGoAsThirtyTwoBitIntegers) {
    struct Case {
        double score;
        std::int32_t sent;
    };
    // The fraction is cut towards zero, values that are not finite become 0, and the rest wraps
    // modulo 2^32. So 4294967301 leaves 5, and -4294967299.5 is cut to -4294967299, which leaves
    // -3. 2147483648 is 2^31 and wraps to the lowest value, written as -2147483647 - 1 because the
    // literal 2147483648 does not fit a 32-bit int.
    const std::vector<Case> cases = {
        {250.9, 250},
        {-7.8, -7},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {2147483648.0, -2147483647 - 1},
        {4294967296.0 + 5, 5},
        {-4294967296.0 - 3.5, -3},
    };
    for (const auto& c : cases) EXPECT_EQ(VelmoraGameCenterModule::toInt32(c.score), c.sent) << c.score;
    auto fake = withFake();
    fake->signedIn = true;
    // The same conversion is applied on the way to the service: a NaN score goes out as 0 and is
    // not dropped.
    module().submitScoreToLeaderBoard("b", std::nan(""));
    EXPECT_EQ(fake->calls.back(), "score 0 b");
}

// The first report made while signed out asks for a login and the second joins the queue without
// asking again. The login from the start does not count as that request, which is why "login"
// shows up once more after the clear.
TEST_F(GameCenter, MedalsWonSignedOutWaitForOneLoginAndGoOutInOrder) {
    auto fake = withFake();
    fake->calls.clear();
    module().takeAchievement("m1", 100);
    module().takeAchievement("m2", 100);
    EXPECT_EQ(fake->calls, std::vector<std::string>{"login"});  // one login for the queue
    EXPECT_EQ(module().queued(), 2u);
    // Must be set before the answer, because the queue is replayed inside answer().
    fake->signedIn = true;
    fake->answer(Result::AuthSucceeded, "authSucceeded");
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"login", "achievement m1 100", "achievement m2 100"}));
    EXPECT_EQ(module().queued(), 0u);
    // Sending a report is not yet a result, so the replay alone raises no event.
    EXPECT_TRUE(events.empty());
}

TEST_F(GameCenter, AFailedLoginFailsEveryQueuedReportInOrderAndTheNextOneLogsInAgain) {
    auto fake = withFake();
    fake->calls.clear();
    module().takeAchievement("m1", 100);
    module().submitScoreToLeaderBoard("b", 5);  // without the flag: queued too
    fake->answer(Result::AuthFailed, "authFailed");
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                                                Events::GAMECENTER_SCORE_REPORT_FAILED}));
    EXPECT_TRUE(logged("GameCenter:: authFailed"));
    EXPECT_EQ(module().queued(), 0u);
    module().takeAchievement("m3", 100);
    // One login came from m1 and one from m3. A failed login must leave nothing pending, or m3
    // would wait for an answer nobody had asked for.
    EXPECT_EQ(fake->count("login"), 2u);
    // The first login result replays the queue; a second result finds none.
    fake->answer(Result::AuthFailed, "authFailed");
    fake->answer(Result::AuthFailed, "authFailed");
    // Two events from the first failure and one for m3. A fourth would mean that m3 was failed
    // again by the second answer.
    EXPECT_EQ(events.size(), 3u);
}

// With the last argument true, a score made while signed out fails at once, with no login and no
// queue entry. The same call without the flag is queued.
TEST_F(GameCenter, ScoresFromTheProgressEngineNeverWaitForALogin) {
    auto fake = withFake();
    fake->calls.clear();
    module().submitScoreToLeaderBoard("grp.com.tolvani.trufflebash.score.01", 300, nullptr, true);
    EXPECT_EQ(events, std::vector<std::string>{Events::GAMECENTER_SCORE_REPORT_FAILED});
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(module().queued(), 0u);
}

// With throwOnReport the fake throws from its report calls. The module has to catch this for each
// queued entry, turning it into a log line and a FAILED event; an exception that left the replay
// would lose the score queued behind the medal.
TEST_F(GameCenter, AReplayedCallThatFailsDoesNotStopTheOthers) {
    auto fake = withFake();
    module().takeAchievement("m1", 100);
    module().submitScoreToLeaderBoard("b", 9);
    fake->signedIn = true;
    fake->throwOnReport = true;
    fake->answer(Result::AuthSucceeded, "authSucceeded");
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                                                Events::GAMECENTER_SCORE_REPORT_FAILED}));
    EXPECT_TRUE(logged("achievement refused"));
    EXPECT_TRUE(logged("score refused"));
    EXPECT_EQ(module().queued(), 0u);
}

// The overlay is a state and not a counter: two requests reach the service, yet a single close
// takes the overlay away. The leaderboard is requested although no login has succeeded.
TEST_F(GameCenter, TheBusyOverlayStaysWhileAViewIsOpenAndGoesWhenItCloses) {
    auto fake = withFake();
    module().showLeaderBoard("grp.com.tolvani.trufflebash.score.01");
    module().showLeaderBoard("grp.com.tolvani.trufflebash.score.01");
    EXPECT_TRUE(module().busyShown());
    EXPECT_EQ(fake->count("leaderboard"), 2u);
    fake->answer(Result::LeaderboardViewOpened, "leaderboardViewOpened");
    EXPECT_TRUE(module().busyShown());
    fake->answer(Result::LeaderboardViewClosed, "leaderboardViewClosed");
    EXPECT_FALSE(module().busyShown());
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_LEADERBOARD_VIEW_OPENED,
                                                Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED}));
    module().showAchievements();
    EXPECT_TRUE(module().busyShown());
    fake->answer(Result::AuthFailed, "authFailed");  // a login result also takes it away
    EXPECT_FALSE(module().busyShown());
}

TEST_F(GameCenter, AQueuedResetShowsItsOverlayAgainWhenReplayed) {
    auto fake = withFake();
    module().resetAchievements();
    EXPECT_TRUE(module().busyShown());
    fake->signedIn = true;
    fake->answer(Result::AuthSucceeded, "authSucceeded");
    EXPECT_EQ(fake->calls.back(), "reset");
    // The login result takes the overlay away, so finding it shown here means that the replayed
    // reset put it up again. It then stays until the reset's own answer.
    EXPECT_TRUE(module().busyShown());
    fake->answer(Result::AchievementReset, "achievementReset");
    EXPECT_FALSE(module().busyShown());
    EXPECT_EQ(events, std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED});

    // The same path with a failed login: the queued reset ends in its FAILED event, and the
    // overlay must not be left standing.
    events.clear();
    fake->signedIn = false;
    module().resetAchievements();
    fake->answer(Result::AuthFailed, "authFailed");
    EXPECT_EQ(events, std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED});
    EXPECT_FALSE(module().busyShown());
}

}  // namespace
