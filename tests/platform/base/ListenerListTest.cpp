/*
 * Checks which listeners a dispatch reaches when the listeners themselves change the list or free
 * what an entry depends on. A table of cases runs the same wiring under both removal rules, and
 * separate tests cover owners that let go, guarded callbacks, clearing and dead entries. Each test
 * records its calls in a log or a counter, so the expected value shows both who ran and in what
 * order. The connections are kept in variables because a connection that is destroyed takes its
 * listener with it.
 */
#include "platform/base/ListenerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"

namespace {

using platform::Connection;
using platform::ListenerList;
using platform::RemovedDuringDispatch;

// One table of the list's rules, run under both removal rules. Each case wires listeners "a", "b", "c" in
// that order and says which are called by the first and by the second dispatch.
struct Case {
    std::string name;
    RemovedDuringDispatch rule;
    // What "a" does when it runs: "add" adds "d", "remove-b" removes "b", "remove-self" removes "a",
    // "clear-add" empties the list and then adds "d".
    std::string actionOfA;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

class ListenerListRules : public ::testing::TestWithParam<Case> {};

TEST_P(ListenerListRules, DispatchWalksTheListAsItStoodWhenItBegan) {
    const Case& c = GetParam();
    ListenerList<std::vector<std::string>&> list(c.rule);
    // Slots 0 to 3 belong to "a" to "d". The vector is declared after the list, so the connections
    // are destroyed before the list they refer to.
    std::vector<Connection> kept(4);
    // The listener stores its own copy of the name, since it runs long after this call has
    // returned.
    auto add = [&](int slot, std::string name) {
        kept[slot] = list.add([name](std::vector<std::string>& calls) { calls.push_back(name); });
    };
    kept[0] = list.add([&](std::vector<std::string>& calls) {
        calls.push_back("a");
        // "a" runs in both dispatches. Without the connected() check the second one would replace
        // "d" with a new listener that has to wait, and under Skipped "d" would be missing from
        // the second result.
        if (c.actionOfA == "add" && !kept[3].connected())
            add(3, "d");
        if (c.actionOfA == "remove-b")
            kept[1].disconnect();
        if (c.actionOfA == "remove-self")
            kept[0].disconnect();
        // Clearing ends the running dispatch under both rules, so the first result is only "a" and
        // "d" is alone in the second. The list must keep the running function alive through
        // clear(), because it still uses its captures to add "d".
        if (c.actionOfA == "clear-add" && !kept[3].connected()) {
            list.clear();
            add(3, "d");
        }
    });
    add(1, "b");
    add(2, "c");
    std::vector<std::string> first, second;
    // The first pass shows what a dispatch does with changes made while it runs, the second shows
    // the list those changes left behind.
    list.dispatch(first);
    list.dispatch(second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ListenerListRules,
                         ::testing::Values(Case{"AddedDuringDispatchWaits",
                                                RemovedDuringDispatch::Skipped,
                                                "add",
                                                {"a", "b", "c"},
                                                {"a", "b", "c", "d"}},
                                           Case{"AddedDuringDispatchWaitsStillCalled",
                                                RemovedDuringDispatch::StillCalled,
                                                "add",
                                                {"a", "b", "c"},
                                                {"a", "b", "c", "d"}},
                                           Case{"RemovedDuringDispatchSkipped",
                                                RemovedDuringDispatch::Skipped,
                                                "remove-b",
                                                {"a", "c"},
                                                {"a", "c"}},
                                           Case{"RemovedDuringDispatchStillCalledOnce",
                                                RemovedDuringDispatch::StillCalled,
                                                "remove-b",
                                                {"a", "b", "c"},
                                                {"a", "c"}},
                                           Case{"RemovesItselfSkipped",
                                                RemovedDuringDispatch::Skipped,
                                                "remove-self",
                                                {"a", "b", "c"},
                                                {"b", "c"}},
                                           Case{"RemovesItselfStillCalled",
                                                RemovedDuringDispatch::StillCalled,
                                                "remove-self",
                                                {"a", "b", "c"},
                                                {"b", "c"}},
                                           Case{"ClearedThenAddedDuringDispatchSkipped",
                                                RemovedDuringDispatch::Skipped,
                                                "clear-add",
                                                {"a"},
                                                {"d"}},
                                           Case{"ClearedThenAddedDuringDispatchStillCalled",
                                                RemovedDuringDispatch::StillCalled,
                                                "clear-add",
                                                {"a"},
                                                {"d"}}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Logs its own destruction, which places the moment it is freed among the calls around it. The log
// is held by reference and must outlive the receiver.
struct Receiver {
    explicit Receiver(std::vector<std::string>& log) : log(log) {}
    ~Receiver() { log.push_back("freed"); }
    std::vector<std::string>& log;
};

TEST(ListenerListLifetime, ReceiverReleasedDuringItsOwnDeliveryIsFreedWhenTheDeliveryEnds) {
    std::vector<std::string> log;
    auto receiver = std::make_shared<Receiver>(log);
    ListenerList<> list;
    // Needed because `receiver` is null after the reset. The pointer stays valid in the callback
    // only because the list holds the receiver until the delivery is over.
    Receiver* raw = receiver.get();
    // Passing a shared_ptr here does not make the list a lasting owner. It holds the receiver just
    // for the delivery, so "still here" is logged before "freed".
    auto c = list.add(
        [&] {
            receiver.reset();  // the last owner lets go inside the call
            raw->log.push_back("still here");
        },
        receiver);
    list.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"still here", "freed"}));
    // The entry no longer counts once its receiver is gone, although `c` is still held.
    EXPECT_EQ(list.size(), 0u);
}

TEST(ListenerListLifetime, ReceiverReleasedByAnotherReceiverIsSkipped) {
    std::vector<std::string> log;
    auto second = std::make_shared<Receiver>(log);
    ListenerList<> list;
    // Listeners run in the order they were added, so this one frees the receiver before the list
    // reaches the entry tied to it. The log then holds "freed" and nothing else.
    auto a = list.add([&] { second.reset(); });
    auto b = list.add([&] { log.push_back("second called"); }, std::weak_ptr<Receiver>(second));
    list.dispatch();
    EXPECT_EQ(log, std::vector<std::string>{"freed"});
}

TEST(ListenerListLifetime, LifetimeEndedOrDestroyedStopsItsCallbacks) {
    int calls = 0;
    std::optional<platform::Lifetime> life(std::in_place);
    auto cb = platform::guarded(*life, [&] { ++calls; });
    cb();
    // The call before end() raised the count to 1; the one after it must do nothing.
    life->end();
    cb();
    EXPECT_EQ(calls, 1);

    platform::Lifetime original;
    platform::Lifetime copy = original;
    auto onCopy = platform::guarded(copy, [&] { ++calls; });
    original.end();
    onCopy();  // a copy's life is its own
    EXPECT_EQ(calls, 2);
    // Ending the copy silences the callback and the count stays at 2, so the guard followed the
    // copy and not the original.
    copy.end();
    onCopy();
    EXPECT_EQ(calls, 2);
}

TEST(ListenerListLifetime, ClearDuringDispatchStopsEvenAListThatStillCallsRemovedListeners) {
    // Under this rule a listener removed one by one would still get the running dispatch. clear()
    // is stronger: the second listener is not called, though its connection is still held.
    ListenerList<> list(RemovedDuringDispatch::StillCalled);
    std::vector<int> calls;
    auto a = list.add([&] {
        calls.push_back(1);
        list.clear();
    });
    auto b = list.add([&] { calls.push_back(2); });
    list.dispatch();
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(list.empty());
}

TEST(ListenerListLifetime, DeadEntriesAreDroppedWhenAListenerIsAdded) {
    ListenerList<> list;
    auto holder = std::make_shared<int>(0);
    std::weak_ptr<int> watch = holder;
    auto owner = std::make_shared<int>(1);
    // The function captures its own copy of `holder`, so the int lives until the entry itself is
    // destroyed, and `watch` shows when that happens.
    auto c = list.add([holder] {}, owner);
    holder.reset();
    owner.reset();  // the entry is dead, but still holds `holder` through its function
    EXPECT_FALSE(watch.expired());
    // Adding a listener sweeps out entries whose owner is gone. `c` is still held, so it was not a
    // disconnect that freed the function.
    auto d = list.add([] {});
    EXPECT_TRUE(watch.expired());
}

}  // namespace
