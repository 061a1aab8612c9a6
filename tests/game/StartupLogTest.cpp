#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Game.h"
#include "platform/base/Log.h"
#include "support/TempDir.h"

namespace {

// The add-ons service is made by the entry class's first platform test, after the entry class turned the
// "system" log on, so its construction lines are in the log of a real start.
TEST(StartUpLog, TheAddonsConstructionLinesAreWritten) {
    std::vector<std::string> system;
    platform::ScopedLogSink sink([&](std::string_view channel, std::string_view message) {
        if (channel == "system")
            system.emplace_back(message);
    });
    TempDir data;
    app::AppOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.packageDir = TB_BINARY_DIR;
    std::ostringstream err;
    app::Application application(options, err);
    ASSERT_TRUE(application.start()) << err.str();
    app::Game game(application);
    game.start();
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.front().rfind("-------------VelmoraGameFrameworkAddon v 1.0.2", 0), 0u)
        << system.front();
    std::size_t isAir = 0;
    for (const auto& line : system) isAir += line == "isAir true";
    EXPECT_EQ(isAir, 1u);
}

}  // namespace
