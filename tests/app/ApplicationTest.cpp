#include "app/Application.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

app::AppOptions headlessRun(const fs::path& dataDir, std::uint64_t frames) {
    app::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = dataDir;
    return o;
}

TEST(Application, WindowOrRendererFailureEndsWithAClearMessage) {
    struct Case {
        platform::SdlError::Kind kind;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {platform::SdlError::Kind::NoRenderer, "trufflebash: cannot create a renderer (no driver)\n"},
        {platform::SdlError::Kind::NoDisplay,
         "trufflebash: cannot create a renderer (no driver); run with --headless to start without one\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::ostringstream err;
        app::Application application(headlessRun(dir.path(), 5), err);
        application.setWindowFactory(
            [&](const platform::SdlWindowOptions&) -> std::unique_ptr<platform::SdlWindow> {
                throw platform::SdlError(c.kind, "cannot create a renderer (no driver)");
            });
        int frames = 0;
        auto counter =
            application.mainLoop().onAnimate.connect([&](const platform::FrameInfo&) { ++frames; });
        EXPECT_EQ(application.run(), 1);
        EXPECT_EQ(err.str(), c.expected);
        EXPECT_EQ(frames, 0) << "no frame runs without a renderer";
    }
}

TEST(Application, HeadlessRunMakesTheDataFolderAndRunsExactlyTheFrames) {
    TempDir dir;
    const fs::path dataDir = dir.path() / "nested" / "saves";
    std::ostringstream err;
    app::Application application(headlessRun(dataDir, 7), err);
    ASSERT_TRUE(application.start()) << err.str();
    EXPECT_TRUE(fs::is_directory(dataDir));
    EXPECT_EQ(application.stores().dir(), dataDir);
    ASSERT_NE(application.window(), nullptr);
    EXPECT_EQ(application.stage().width(), 768);
    EXPECT_EQ(application.stage().height(), 1364);
    EXPECT_EQ(application.profile().playerType, "Desktop");
    EXPECT_EQ(application.profile().screenWidth, 768);
    application.stage().setFrameRate(1000);  // keep the test quick

    std::uint64_t frames = 0;
    auto counter = application.mainLoop().onAnimate.connect([&](const platform::FrameInfo&) { ++frames; });
    bool screenshotWritten = false;
    application.setScreenshotWriter([&](platform::SdlWindow&, const fs::path&) {
        screenshotWritten = true;
        return true;
    });
    EXPECT_EQ(application.runLoop(), 0);
    EXPECT_EQ(frames, 7u);
    EXPECT_FALSE(screenshotWritten) << "no screenshot was asked for";
    EXPECT_EQ(err.str(), "");
}

TEST(Application, ScreenshotIsWrittenAfterTheLastFrameAndItsFailureIsAnError) {
    struct Case {
        bool haveWriter;
        bool writerSucceeds;
        int exitCode;
    };
    for (const Case c : {Case{true, true, 0}, Case{true, false, 1}, Case{false, false, 1}}) {
        TempDir dir;
        std::ostringstream err;
        app::AppOptions o = headlessRun(dir.path(), 4);
        o.screenshot = dir.path() / "shot.png";
        app::Application application(o, err);
        ASSERT_TRUE(application.start()) << err.str();
        application.stage().setFrameRate(1000);
        std::uint64_t frames = 0;
        auto counter =
            application.mainLoop().onAnimate.connect([&](const platform::FrameInfo&) { ++frames; });
        std::vector<std::uint64_t> calls;
        if (c.haveWriter) {
            application.setScreenshotWriter([&](platform::SdlWindow&, const fs::path& p) {
                EXPECT_EQ(p, dir.path() / "shot.png");
                calls.push_back(frames);
                return c.writerSucceeds;
            });
        }
        EXPECT_EQ(application.runLoop(), c.exitCode);
        if (c.haveWriter) {
            EXPECT_EQ(calls, std::vector<std::uint64_t>{4});
        }
        if (c.exitCode != 0) {
            EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
        }
    }
}

TEST(Application, DataFolderThatCannotBeMadeIsAClearError) {
    TempDir dir;
    { std::ofstream(dir.path() / "file") << "x"; }
    std::ostringstream err;
    app::Application application(headlessRun(dir.path() / "file" / "saves", 3), err);
    EXPECT_EQ(application.run(), 1);
    EXPECT_NE(err.str().find("trufflebash: cannot create the data folder"), std::string::npos) << err.str();
    EXPECT_EQ(application.window(), nullptr);
}

}  // namespace
