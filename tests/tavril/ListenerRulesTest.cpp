// The rules every list that calls back keeps (platform::SnapshotList), run as one table over each list
// type of the program: signals, display events, the framework's bus, the animation ticker, the tweener and
// the frame delays.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ListenerList.h"
#include "platform/base/Signal.h"
#include "platform/display/AnimationTicker.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/tween/Tweener.h"
#include "tavril/VelmoraDelayDriver.h"
#include "tavril/VelmoraEventBus.h"

namespace {

using platform::Connection;
using platform::Owner;
using platform::RemovedDuringDispatch;
using Fn = std::function<void()>;

// Each adapter adds a "listener" (a plain call), removes it by its handle and runs one dispatch. A
// listener whose owner was given runs only while the owner lives.

struct SignalList {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::Skipped;
    platform::Signal<> signal;
    using Handle = Connection;
    Handle add(Fn fn, Owner owner = {}) { return signal.connect(std::move(fn), std::move(owner)); }
    void remove(Handle& h) { h.disconnect(); }
    void dispatch() { signal.emit(); }
};

struct DisplayEvents {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::Skipped;
    platform::display::EventDispatcher dispatcher;
    using Handle = Connection;
    Handle add(Fn fn, Owner owner = {}) {
        return dispatcher.addEventListener(
            "t", [fn](platform::display::Event&) { fn(); }, std::move(owner));
    }
    void remove(Handle& h) { h.disconnect(); }
    void dispatch() { dispatcher.dispatchEventWith("t"); }
};

struct FrameworkBus {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::StillCalled;
    VelmoraEventBus bus;
    using Handle = Connection;
    Handle add(Fn fn, Owner owner = {}) {
        return bus.addEventListener(
            "t", [fn](const VelmoraGameFrameworkEvent&) { fn(); }, std::move(owner));
    }
    void remove(Handle& h) { h.disconnect(); }
    void dispatch() { bus.dispatchEventWith("t"); }
};

// Ticker members are their own owners (held weakly, and for the length of their step).
struct Ticker {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::Skipped;
    struct Member : platform::display::Animatable {
        explicit Member(Fn fn) : fn(std::move(fn)) {}
        void advanceTime(double) override { fn(); }
        Fn fn;
    };
    platform::display::AnimationTicker ticker;
    using Handle = std::shared_ptr<Member>;
    Handle add(Fn fn) {
        auto m = std::make_shared<Member>(std::move(fn));
        ticker.add(m);
        return m;
    }
    void remove(Handle& h) { ticker.remove(h.get()); }
    void dispatch() { ticker.advanceTime(1.0 / 60); }
};

// A long tween whose setter is the call; removing it removes the owner's tweens.
struct Tweens {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::Skipped;
    platform::display::tween::Tweener tweener;
    struct Handle {
        std::shared_ptr<int> owner;
    };
    Handle add(Fn fn) {
        Handle h{std::make_shared<int>(0)};
        tweener.animate(
            h.owner, 1000, [] { return 0.0; }, [fn](double) { fn(); }, 1.0);
        return h;
    }
    void remove(Handle& h) { tweener.removeTweens(h.owner.get()); }
    void dispatch() { tweener.advanceFrame(); }
};

// A listener as delays for each of the next frames (the tests run two or three); its guard is the given
// owner, and removing it makes the delays left do nothing.
struct Delays {
    static constexpr RemovedDuringDispatch rule = RemovedDuringDispatch::Skipped;
    VelmoraDelayDriver driver;
    struct Handle {
        std::shared_ptr<bool> removed = std::make_shared<bool>(false);
    };
    Handle add(Fn fn, Owner owner = {}) {
        Handle h;
        for (std::uint32_t frames = 1; frames <= 3; ++frames)
            driver.add(
                [fn, removed = h.removed] {
                    if (!*removed)
                        fn();
                },
                frames, owner);
        return h;
    }
    void remove(Handle& h) { *h.removed = true; }
    void dispatch() { driver.frame(); }
};

template <class List>
class ListenerRules : public ::testing::Test {
  protected:
    List list;
    std::vector<std::string> calls;
    std::vector<typename List::Handle> handles{4};

    void add(int slot, const std::string& name, Fn extra = {}) {
        handles[slot] = list.add([this, name, extra] {
            calls.push_back(name);
            if (extra)
                extra();
        });
    }
    // Wires "a", "b", "c"; "a" runs `actionOfA` during the first dispatch only. Returns what the first
    // and the second dispatch called.
    std::pair<std::vector<std::string>, std::vector<std::string>> run(Fn actionOfA) {
        bool acted = false;
        add(0, "a", [&, actionOfA] {
            if (!acted) {
                acted = true;
                actionOfA();
            }
        });
        add(1, "b");
        add(2, "c");
        list.dispatch();
        auto first = calls;
        calls.clear();
        list.dispatch();
        return {first, calls};
    }
    static bool stillCalled() { return List::rule == RemovedDuringDispatch::StillCalled; }
};

using ListTypes = ::testing::Types<SignalList, DisplayEvents, FrameworkBus, Ticker, Tweens, Delays>;
TYPED_TEST_SUITE(ListenerRules, ListTypes);

using Calls = std::vector<std::string>;

TYPED_TEST(ListenerRules, OneAddedDuringADispatchWaitsForTheNext) {
    auto [first, second] = this->run([this] { this->add(3, "d"); });
    EXPECT_EQ(first, (Calls{"a", "b", "c"}));
    EXPECT_EQ(second, (Calls{"a", "b", "c", "d"}));
}

TYPED_TEST(ListenerRules, OneRemovedDuringADispatchIsSkippedOrCalledOnceAsTheListSays) {
    auto [first, second] = this->run([this] { this->list.remove(this->handles[1]); });
    EXPECT_EQ(first, this->stillCalled() ? (Calls{"a", "b", "c"}) : (Calls{"a", "c"}));
    EXPECT_EQ(second, (Calls{"a", "c"}));
}

TYPED_TEST(ListenerRules, OneRemovingItselfRunsToItsEndAndIsGoneFromTheNext) {
    auto [first, second] = this->run([this] { this->list.remove(this->handles[0]); });
    EXPECT_EQ(first, (Calls{"a", "b", "c"}));
    EXPECT_EQ(second, (Calls{"b", "c"}));
}

// The lists that take an owner beside the call.
template <class List>
class OwnedListenerRules : public ListenerRules<List> {};
using OwnedListTypes = ::testing::Types<SignalList, DisplayEvents, FrameworkBus, Delays>;
TYPED_TEST_SUITE(OwnedListenerRules, OwnedListTypes);

struct Receiver {
    explicit Receiver(std::vector<std::string>& log) : log(log) {}
    ~Receiver() { log.push_back("freed"); }
    std::vector<std::string>& log;
};

TYPED_TEST(OwnedListenerRules, AReceiverReleasedDuringItsOwnDeliveryIsFreedWhenTheDeliveryEnds) {
    auto receiver = std::make_shared<Receiver>(this->calls);
    Receiver* raw = receiver.get();
    auto h = this->list.add(
        [&] {
            receiver.reset();
            raw->log.push_back("still here");
        },
        std::weak_ptr<Receiver>(receiver));
    this->list.dispatch();
    EXPECT_EQ(this->calls, (Calls{"still here", "freed"}));
    this->calls.clear();
    this->list.dispatch();
    EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(OwnedListenerRules, AReceiverReleasedByAnotherIsSkipped) {
    auto second = std::make_shared<Receiver>(this->calls);
    auto a = this->list.add([&] { second.reset(); });
    auto b = this->list.add([&] { this->calls.push_back("second called"); }, std::weak_ptr<Receiver>(second));
    this->list.dispatch();
    EXPECT_EQ(this->calls, Calls{"freed"});
}

TEST(TickerLifetime, AMemberReleasedDuringItsOwnStepIsFreedWhenTheStepEnds) {
    std::vector<std::string> log;
    struct Member : platform::display::Animatable, Receiver {
        using Receiver::Receiver;
        void advanceTime(double) override {
            release();
            log.push_back("still here");
        }
        std::function<void()> release;
    };
    platform::display::AnimationTicker ticker;
    auto member = std::make_shared<Member>(log);
    member->release = [&] { member.reset(); };
    ticker.add(member);
    ticker.advanceTime(1.0 / 60);
    EXPECT_EQ(log, (Calls{"still here", "freed"}));
    EXPECT_EQ(ticker.size(), 0u);
}

}  // namespace
