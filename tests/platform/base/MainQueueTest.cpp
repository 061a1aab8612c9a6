/*
 * Checks a task queue that any thread may post to and one thread drains, along with its count of
 * results still owed.
 */
#include "platform/base/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainQueue, RunsTasksInArrivalOrderAndDefersWhatTheyPost) {
    platform::MainQueue q;
    std::vector<int> seen;
    q.post([&] { seen.push_back(1); });
    q.post([&] {
        seen.push_back(2);
        q.post([&] { seen.push_back(4); });
    });
    q.post([&] { seen.push_back(3); });
    // drain() returns how many tasks it ran: the three waiting when it began. The one posted by
    // the second task stays for the next drain, so a task that posts again cannot keep a drain
    // going.
    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.pending(), 1u);
    q.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainQueue, AcceptsPostsFromOtherThreads) {
    platform::MainQueue q;
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // The plain int needs no lock: the workers only post, and the increments run in
            // drain() on this thread.
            for (int i = 0; i < 250; ++i) q.post([&] { ++count; });
        });
    }
    for (auto& t : threads) t.join();
    q.drain();
    EXPECT_EQ(count, 1000);
}

TEST(MainQueue, OwedResultsAreCountedUntilPostedOrForgottenAndAWaitEndsWithAPost) {
    platform::MainQueue q;
    q.expect();
    q.expect();
    EXPECT_EQ(q.expected(), 2u);
    EXPECT_FALSE(q.waitForTask(0)) << "nothing queued yet";
    int ran = 0;
    std::thread worker([&] { q.postExpected([&] { ++ran; }); });
    // Far longer than the post takes: the wait ends with the post, not with the bound.
    EXPECT_TRUE(q.waitForTask(60000));
    worker.join();
    // postExpected() queued the task and settled one of the two owed results.
    EXPECT_EQ(q.expected(), 1u);
    q.forget();
    EXPECT_EQ(q.expected(), 0u);
    q.forget();
    EXPECT_EQ(q.expected(), 0u) << "never below zero";
    q.clear();
    EXPECT_EQ(ran, 0) << "cleared without running";
}

}  // namespace
