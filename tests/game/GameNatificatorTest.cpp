/*
 * Drives the reminder logic through a loopback HTTP server and a fake push extension. The fixture
 * writes a services.json that points at the server, then hands the framework a stage and the fake.
 * A test creates the singleton, may fire a registration, and sends the deactivate and activate
 * events. Replies are taken in by pumping the loader, so checks placed before runUntilDone see a
 * request still under way. Results are read from the stage, the fake's badge and the requests the
 * server saw.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Trufflebash.h"
#include "game/games/GameNatificator.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"
#include "tavril/extensions/LoopbackApi.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"

namespace {

using Events = VelmoraGameFrameworkAddonsEvents;
using Event = platform::PushExtension::Event;
// Written into services.json as appHashId and expected back as app_id in the requests.
constexpr const char* kHash = "0123456789abcdef0123456789abcdef";

class Reminder : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The singleton outlives a single test, so it is reset on both sides of each one.
        GameNatificator::resetForTests();
        std::filesystem::create_directories(root_ / "package" / "data");
        // The stream is a temporary: it closes at the end of the statement, so the file is
        // complete before start() is called.
        std::ofstream(root_ / "package" / "data" / "services.json")
            << R"({"api": {"domain": ")" << server.base() << R"(", "timeoutMs": 400},
                   "push": {"appHashId": ")"
            << kHash << R"(", "senderAndroid": "301847562913", "senderIos": "301847562913"}})";
        addons().setStage(&stage);
        for (const auto& w : Trufflebash::words()) VelmoraGameFramework::instance().localisation().addWord(w);
        // Registered before start(), because the tests expect the fake to be created as soon as
        // the singleton exists.
        platform::ExtensionRegistry::instance().put(VelmoraGCMModule::EXTENSION, push);
    }
    void TearDown() override {
        GameNatificator::resetForTests();
        FrameworkFixture::TearDown();
    }
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }
    // SetUp does not call this, so a test can still change the server's replies or the
    // configuration first.
    GameNatificator& start() { return GameNatificator::instance(); }

    // Ends early once no request is in flight and the main queue is empty. The cap of 3000 rounds,
    // each sleeping 2 ms, gives up after about six seconds.
    void runUntilDone() {
        auto& loader = addons().loader();
        for (int i = 0; i < 3000 && (loader.inFlight() > 0 || platform::MainQueue::main().pending() > 0);
             ++i) {
            // Pumping comes first, so a task that a finished request puts on the main queue runs
            // in the same round.
            loader.pump();
            platform::MainQueue::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(loader.inFlight(), 0u);
    }
    void leave() { addons().dispatchEventWith(Events::TAVRIL_DIACTIVATE); }
    void comeBack() { addons().dispatchEventWith(Events::TAVRIL_ACTIVE); }
    std::vector<std::string> targets() {
        std::vector<std::string> out;
        for (const auto& s : server.seen()) out.push_back(s.target);
        return out;
    }

    LoopbackApi server;
    platform::NativeStage stage;
    // Shared with the registry, so events fired here reach the object the game code looks up.
    std::shared_ptr<FakePush> push = std::make_shared<FakePush>();
};

TEST_F(Reminder, WithoutARegistrationOnlyTheFrameRateAndIdleModeChange) {
    start();
    EXPECT_TRUE(push->created);
    EXPECT_TRUE(stage.keepAwake());
    leave();
    // Checked without running the loader: with no registration there is no request to wait for.
    EXPECT_EQ(stage.frameRate(), 0);
    EXPECT_FALSE(stage.keepAwake());
    EXPECT_EQ(GameNatificator::instance().state(), GameNatificator::State::Background);
    comeBack();
    EXPECT_EQ(stage.frameRate(), 60);
    EXPECT_TRUE(stage.keepAwake());
    runUntilDone();
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(Reminder, ARegistrationCancelsAndEachTripSchedulesOneReminderThenDropsTheFrameRate) {
    start();
    push->fire(Event::Registered, "device-1");
    EXPECT_EQ(push->badge, 0);
    runUntilDone();
    ASSERT_EQ(targets(), std::vector<std::string>{"/api/notification/delete"});
    EXPECT_EQ(server.seen()[0].fields,
              (std::map<std::string, std::string>{{"device_id", "device-1"}, {"app_id", kHash}}));

    // A marker value, so that the 0 found after comeBack() must have been written by the return.
    push->badge = -1;
    leave();
    EXPECT_EQ(stage.frameRate(), 60);  // kept while the request runs
    EXPECT_TRUE(stage.keepAwake());
    runUntilDone();
    EXPECT_EQ(stage.frameRate(), 0);
    EXPECT_FALSE(stage.keepAwake());
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/api/notification/set");
    EXPECT_EQ(seen[1].fields, (std::map<std::string, std::string>{{"device_id", "device-1"},
                                                                  {"os", "android"},
                                                                  {"title", ""},
                                                                  {"message", "Hurry! Birds Attacking!"},
                                                                  {"delay", "86400000"},
                                                                  {"app_id", kHash}}));

    comeBack();
    EXPECT_EQ(push->badge, 0);
    runUntilDone();
    EXPECT_EQ(stage.frameRate(), 60);
    seen = server.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].target, "/api/notification/delete");

    // The next trip carries the language chosen meanwhile.
    VelmoraGameFramework::instance().localisation().setLanguage("RUS");
    leave();
    runUntilDone();
    seen = server.seen();
    // The fourth request after delete, set and delete, so index 3 is the second scheduling.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].fields.at("message"), "Поторопись! Птицы Атакуют");
}

TEST_F(Reminder, AFailedSchedulingEndsInTheSameBackgroundState) {
    server.reply("/api/notification/set", {500, "{}"});
    start();
    push->fire(Event::Registered, "device-1");
    leave();
    runUntilDone();
    EXPECT_EQ(stage.frameRate(), 0);
    EXPECT_FALSE(stage.keepAwake());
}

TEST_F(Reminder, ComingBackDuringTheSchedulingKeepsTheForegroundAndCancelsAfterIt) {
    // Truncates the file SetUp wrote, and must precede start(). The extra path segment shows up in
    // each target, as in /api/slow/notification/set.
    std::ofstream(root_ / "package" / "data" / "services.json", std::ios::trunc)
        << R"({"api": {"domain": ")" << server.base() << R"(/slow", "timeoutMs": 300},
               "push": {"appHashId": ")"
        << kHash << R"("}})";
    start();
    push->fire(Event::Registered, "device-1");
    runUntilDone();  // the first cancel (it times out)
    leave();
    // Let the scheduling request reach the server before the player comes back.
    for (int i = 0; i < 100 && server.seen().size() < 2; ++i) {
        // Pumps only until the second request is seen. The 100 sleeps of 2 ms add up to 200 ms,
        // below the 300 ms timeout, so the scheduling is meant to be still open when the player
        // returns.
        addons().loader().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    comeBack();
    EXPECT_EQ(server.seen().size(), 2u);  // no cancel while the scheduling is under way
    runUntilDone();
    // The late end of the scheduling must not apply the background state once the player is back.
    EXPECT_EQ(stage.frameRate(), 60);
    EXPECT_TRUE(stage.keepAwake());
    EXPECT_EQ(targets(),
              (std::vector<std::string>{"/api/slow/notification/delete", "/api/slow/notification/set",
                                        "/api/slow/notification/delete"}));
}

}  // namespace
