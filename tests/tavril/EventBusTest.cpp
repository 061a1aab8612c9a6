/*
 * Registers named listeners on an event bus, dispatches to them, and compares the recorded call
 * order with expected lists. In the table-driven part, listeners A, B and C share one type, and A
 * interferes once during the first dispatch; that dispatch and the next are both checked. The
 * plain bus tests cover owners that die during a dispatch, dropped tokens and near-identical type
 * names. The last group goes through the framework's single object and checks event data, log text
 * and frame arithmetic. A token has to stay in scope for as long as its listener should be heard,
 * because dropping it unsubscribes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "tavril/VelmoraEventBus.h"

namespace {

// What a listener does while the dispatch runs, and which listeners each of two dispatches reaches.
struct BusCase {
    const char* name;
    // The last argument is the key under which the acting listener's own token is stored, so an
    // action can disconnect itself through the map.
    std::function<void(VelmoraEventBus&, std::map<std::string, platform::Connection>&,
                       std::vector<std::string>&,
                       const std::string& self)>
        act;  // run by listener "A" during the first dispatch
    std::vector<std::string> first;
    std::vector<std::string> second;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

class BusSnapshot : public ::testing::TestWithParam<BusCase> {};

TEST_P(BusSnapshot, DispatchWalksTheListenersAsTheyStoodWhenItBegan) {
    const BusCase& c = GetParam();
    VelmoraEventBus bus;
    // Keeps the connections alive across both dispatches. It is declared after the bus, so it is
    // destroyed before it.
    std::map<std::string, platform::Connection> tokens;
    std::vector<std::string> calls;
    bool acted = false;
    auto listener = [&](const std::string& name) {
        // The name is copied because the parameter ends when the factory returns; the rest refers
        // to locals of the test, which outlive both dispatches.
        return [&, name](const VelmoraGameFrameworkEvent&) {
            calls.push_back(name);
            if (name == "A" && !acted) {
                // Set before the action runs. The nested case dispatches again from inside A, and
                // A would otherwise act again without end.
                acted = true;
                c.act(bus, tokens, calls, name);
            }
        };
    };
    for (const char* n : {"A", "B", "C"}) tokens[n] = bus.addEventListener("t", listener(n));

    bus.dispatchEventWith("t");
    EXPECT_EQ(calls, c.first);
    // Only the record is cleared. The flag stays set, so the second dispatch shows the lasting
    // effect of the action and not a repeat of it.
    calls.clear();
    bus.dispatchEventWith("t");
    EXPECT_EQ(calls, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusSnapshot,
    ::testing::Values(
        BusCase{"Nothing", [](auto&, auto&, auto&, auto&) {}, {"A", "B", "C"}, {"A", "B", "C"}},
        // A listener removed during the dispatch, whose owner lives, is still called by it.
        BusCase{"RemoveLater",
                [](auto&, auto& t, auto&, auto&) { t["C"].disconnect(); },
                {"A", "B", "C"},
                {"A", "B"}},
        BusCase{"RemoveSelf",
                [](auto&, auto& t, auto&, auto& self) { t[self].disconnect(); },
                {"A", "B", "C"},
                {"B", "C"}},
        // A listener added during the dispatch is not called by it; the next dispatch calls it last.
        BusCase{"AddDuring",
                [](VelmoraEventBus& bus, auto& t, std::vector<std::string>& calls, auto&) {
                    // Capturing the reference parameter binds to the test's own vector, so D can
                    // still record in the second dispatch, after the action has returned.
                    t["D"] = bus.addEventListener("t", [&calls](const auto&) { calls.push_back("D"); });
                },
                {"A", "B", "C"},
                {"A", "B", "C", "D"}},
        // A nested dispatch of the same type runs completely inside the outer one.
        BusCase{"Nested",
                [](VelmoraEventBus& bus, auto&, auto&, auto&) { bus.dispatchEventWith("t"); },
                {"A", "A", "B", "C", "B", "C"},
                {"A", "B", "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The token of B stays connected throughout, so B is left out only because its owner has expired
// by the time its turn comes. This differs from the RemoveLater case, where a disconnected
// listener is still reached.
TEST(Bus, ListenerWhoseOwnerIsDisposedDuringTheDispatchIsSkipped) {
    VelmoraEventBus bus;
    std::vector<std::string> calls;
    auto ownerOfB = std::make_shared<int>(0);  // the object's life token; disposal resets it
    auto a = bus.addEventListener("t", [&](const auto&) {
        calls.push_back("A");
        ownerOfB.reset();
    });
    // The owner is passed weakly, so the subscription does not prolong its life and the reset
    // inside A really ends it.
    auto b = bus.addEventListener(
        "t", [&](const auto&) { calls.push_back("B"); }, std::weak_ptr<const void>(ownerOfB));
    auto c = bus.addEventListener("t", [&](const auto&) { calls.push_back("C"); });
    bus.dispatchEventWith("t");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
}

TEST(Bus, RemovedListenersAreReleasedWithoutWaitingForADispatchOfTheirType) {
    VelmoraEventBus bus;
    // Serves as a leak counter: each listener below holds a copy, so a count of 1 at the end means
    // that only this variable is left.
    auto held = std::make_shared<int>(0);
    // Screens' widgets subscribe when they open and unsubscribe when they close; the language never changes.
    for (int i = 0; i < 100; ++i) {
        // The token ends with each iteration, so 100 listeners are added and removed without a
        // single dispatch.
        auto token = bus.addEventListener("framework_change_language", [held](const auto&) {});
    }
    auto last = bus.addEventListener("framework_change_language", [](const auto&) {});
    EXPECT_EQ(held.use_count(), 1) << "no removed listener is kept";
    EXPECT_EQ(bus.listenerCount("framework_change_language"), 1u);
}

TEST(Bus, DroppedTokenRemovesTheListenerAndTypesAreApart) {
    VelmoraEventBus bus;
    int heard = 0;
    {
        auto token = bus.addEventListener("tavril_diactivate", [&](const auto&) { ++heard; });
        EXPECT_TRUE(bus.hasEventListener("tavril_diactivate"));
        bus.dispatchEventWith("tavril_diactive");  // the add-ons' text is another event
        EXPECT_EQ(heard, 0);
    }
    // The token has left its scope, so this matching dispatch must leave the count at 0.
    bus.dispatchEventWith("tavril_diactivate");
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(bus.hasEventListener("tavril_diactivate"));
}

class Facade : public FrameworkFixture {};

TEST_F(Facade, EventsCarryTheirDataUnchanged) {
    auto& fw = VelmoraGameFramework::instance();
    std::vector<double> progress;
    auto token =
        fw.addEventListener(VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_PROGRESS, [&](const auto& e) {
            EXPECT_FALSE(e.bubbles());
            // The assertion leaves only the lambda, but that is enough to keep the next line from
            // dereferencing null.
            ASSERT_NE(e.template get<double>("progress"), nullptr);
            progress.push_back(*e.template get<double>("progress"));
            EXPECT_EQ(e.template get<int>("progress"), nullptr);  // asked with another type
        });
    for (double p : {0.25, 0.5}) {
        fw.dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_PROGRESS, false,
                             VelmoraGameFrameworkEvent::Data{{"progress", p}});
    }
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5}));
}

TEST_F(Facade, LogWritesTheValuesAsOneCommaJoinedListUnderSystem) {
    VelmoraGameFramework::instance().log({"Error", 2, true});
    VelmoraGameFramework::instance().log({"single"});
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error,2,true", "single"}));
}

// Halves go up: 2 fps for 1.25 s is 2.5 and gives 3, while 60 fps for 0.51 s is 30.6 and gives 31.
// A negative product such as 60 * -0.5 = -30 has to become 0, since the result is unsigned and
// would otherwise turn into a huge count.
TEST_F(Facade, FramesBySecondsRoundHalfUpAndNeverWrap) {
    platform::NativeStage stage;
    auto& fw = VelmoraGameFramework::instance();
    // The framework gets a pointer, so each frame rate set on this stage in the loop is the one
    // the next call computes with.
    fw.setStage(&stage);
    struct Case {
        double fps, seconds;
        std::uint32_t frames;
    };
    for (const Case& c : {Case{60, 0.5, 30}, Case{60, 0.51, 31}, Case{2, 1.25, 3}, Case{60, 0, 0},
                          Case{60, -0.5, 0}, Case{60, -100, 0}, Case{0, 3, 0}}) {
        stage.setFrameRate(c.fps);
        EXPECT_EQ(fw.getFramesBySeconds(c.seconds), c.frames) << c.fps << " fps, " << c.seconds << " s";
    }
}

}  // namespace
