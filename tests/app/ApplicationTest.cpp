/*
 * Runs the application, the game and the display layer without a visible window and checks exit
 * codes, error texts, frame counts and pixels. Some tests call run() for the whole course; others
 * call start(), adjust the stage or hooks that exist by then, and go on with runLoop(). Error
 * output goes into a string stream, and each run gets its own temporary folder, so runs share no
 * files. The last test leaves the application out and drives a display layer on a software
 * surface.
 */
#include "app/Application.h"
#include "app/Game.h"
#include "app/GameDisplayLayer.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The frame limit is what ends these runs: with no window to close, a loop without it would have
// nothing to stop it.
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
    // Both kinds carry the same error text; only NoDisplay adds the hint about --headless, so the
    // hint must depend on the kind and not on the message.
    const std::vector<Case> cases = {
        {platform::SdlError::Kind::NoRenderer, "trufflebash: cannot create a renderer (no driver)\n"},
        {platform::SdlError::Kind::NoDisplay,
         "trufflebash: cannot create a renderer (no driver); run with --headless to start without one\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::ostringstream err;
        app::Application application(headlessRun(dir.path(), 5), err);
        // Replacing the factory makes the failure certain on any machine, whatever video drivers
        // it has.
        application.setWindowFactory(
            [&](const platform::SdlWindowOptions&) -> std::unique_ptr<platform::SdlWindow> {
                throw platform::SdlError(c.kind, "cannot create a renderer (no driver)");
            });
        int frames = 0;
        auto counter =
            application.mainLoop().onAnimate.connect([&](const platform::FrameInfo&) { ++frames; });
        // The exception has to be turned into exit code 1 inside run(); if it escaped, the test
        // would fail here.
        EXPECT_EQ(application.run(), 1);
        EXPECT_EQ(err.str(), c.expected);
        EXPECT_EQ(frames, 0) << "no frame runs without a renderer";
    }
}

TEST(Application, HeadlessRunMakesTheDataFolderAndRunsExactlyTheFrames) {
    TempDir dir;
    // Two levels that do not exist yet, so creating only the last folder would not be enough.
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
    // A writer is installed although the options name no screenshot, which shows that the option
    // decides and not the presence of a writer.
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
    // The three outcomes are a writer that succeeds, one that reports failure, and none at all. A
    // requested screenshot that cannot be written turns the exit code to 1 even though all frames
    // ran.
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
                // Storing the frame count at the moment of the call checks two things at once: a
                // list equal to {4} means the writer ran exactly once and only after the fourth
                // frame.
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
    // A regular file stands where a parent folder is needed, so creating "file/saves" has to fail
    // whatever the user's rights are.
    EXPECT_EQ(application.run(), 1);
    EXPECT_NE(err.str().find("trufflebash: cannot create the data folder"), std::string::npos) << err.str();
    // The folder is dealt with before the window, so a failure here leaves no window behind.
    EXPECT_EQ(application.window(), nullptr);
}

// The window is painted red behind the game's back, and a pixel tells whether the game has drawn
// over it. A paused game must leave the red alone on an ordinary frame and replace it after a
// window event, without starting to run again.
TEST(Game, PausedGameDrawsItsPictureAgainWhenTheWindowIsExposedOrResized) {
    TempDir dir;
    app::AppOptions o = headlessRun(dir.path() / "saves", 3);
    o.packageDir = dir.path();  // no game data: the display layer draws its bare stage
    std::ostringstream err;
    app::Application application(o, err);
    ASSERT_TRUE(application.start()) << err.str();
    app::Game game(application);
    game.start();
    application.stage().setFrameRate(1000);
    // Lets the three allowed frames pass before the pause, so the later runFrame() calls start
    // from a known count.
    ASSERT_EQ(application.runLoop(), 0);

    // Paused as after a focus loss: frame rate 0 and the display layer stopped.
    application.stage().setFrameRate(0);
    game.displayLayer()->stop();
    platform::SdlWindow& window = *application.window();
    auto red = [&] {
        Uint8 rgba[4] = {};
        SDL_Rect one{5, 5, 1, 1};
        // Reads a single pixel back from the renderer; a row of one RGBA pixel is 4 bytes, hence
        // the pitch of 4.
        EXPECT_EQ(SDL_RenderReadPixels(window.renderer(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4), 0);
        return rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 0;
    };
    for (auto id : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        window.clear(255, 0, 0);  // the picture the window lost
        // This frame comes before the event is pushed. Without it, a game that draws on every
        // paused frame would pass as well.
        application.mainLoop().runFrame();
        EXPECT_TRUE(red()) << "nothing is drawn while paused and untouched";

        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The event has to carry the id of this window to count as its own.
        e.window.windowID = window.windowId();
        e.window.event = id;
        // For a size change these are the new width and height; an exposure has no use for them.
        e.window.data1 = 700;
        e.window.data2 = 1240;
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on failure.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        application.mainLoop().runFrame();
        EXPECT_FALSE(red()) << "drawn again after window event " << int(id);
        EXPECT_FALSE(game.displayLayer()->isRunning()) << "still paused";
    }
    // The four runFrame() calls made during the pause, two for each event, must not count as
    // pulsed frames.
    EXPECT_EQ(application.mainLoop().pulsedFrames(), 3u);
}

// The inner scope destroys the game before the loop runs. The loop must then report that it has no
// writer, and not call one that refers to the destroyed game.
TEST(Game, GameThatIsGoneLeavesNoScreenshotWriterBehind) {
    TempDir dir;
    app::AppOptions o = headlessRun(dir.path() / "saves", 2);
    o.packageDir = dir.path();
    o.screenshot = dir.path() / "shot.png";
    std::ostringstream err;
    app::Application application(o, err);
    ASSERT_TRUE(application.start()) << err.str();
    {
        app::Game game(application);
        game.start();
    }
    application.stage().setFrameRate(1000);
    EXPECT_EQ(application.runLoop(), 1);
    EXPECT_NE(err.str().find("no screenshot writer"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png"));
}

// The layer is handed a shared_ptr but must not keep the renderer alive through it. If it did, the
// reset below would free nothing and the later draws would succeed.
TEST(GameDisplayLayer, ALayerThatOutlivesItsRendererDrawsNothing) {
    platform::display::SoftwareSurface surface(32, 32);
    ASSERT_TRUE(surface.valid());
    auto stage = std::make_shared<platform::display::Stage>(32, 32);
    stage->setWindowSize(32, 32);
    stage->setColor(0xff0000);
    auto renderer = std::make_shared<platform::display::Renderer>(surface.renderer());
    // The framework keeps the layer; the game frees the renderer first when it goes.
    auto layer = std::make_shared<app::GameDisplayLayer>(stage, renderer);
    EXPECT_TRUE(layer->renderNow());
    // The stage's red with full opacity in the lowest byte; it proves that the layer could draw
    // while the renderer existed.
    EXPECT_EQ(surface.pixel(16, 16), 0xff0000ffu);
    renderer.reset();
    // Asks for a redraw so that the false results come from the lost renderer and not from an
    // unchanged picture.
    stage->setRequiresRedraw();
    EXPECT_FALSE(layer->render());
    EXPECT_FALSE(layer->renderNow());
}

}  // namespace
