/*
 * Checks that a log line goes to the innermost living ScopedLogSink and that the outer one takes
 * over again when the inner is destroyed.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Log, ScopedSinkCapturesAndRestores) {
    std::vector<std::string> outer;
    platform::ScopedLogSink a([&](std::string_view c, std::string_view m) {
        outer.push_back(std::string(c) + ":" + std::string(m));
    });
    {
        std::vector<std::string> inner;
        platform::ScopedLogSink b([&](std::string_view, std::string_view m) { inner.emplace_back(m); });
        platform::log("physics", "inner line");
        EXPECT_EQ(inner, std::vector<std::string>{"inner line"});
    }
    platform::log("runtime", "outer line");
    // The inner line is absent, as a sink does not pass lines on.
    EXPECT_EQ(outer, std::vector<std::string>{"runtime:outer line"});
}

}  // namespace
