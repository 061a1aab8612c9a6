#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/Game.h"
#include "app/GameDisplayLayer.h"
#include "platform/base/Clock.h"
#include "platform/base/MainQueue.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Screenshot.h"
#include "platform/display/Stage.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/sdl/SdlWindow.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/forms/FormStructure.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

// One frame of the main loop. Pictures and sounds decode on worker threads: like the real frame driver, a
// frame with nothing to do but wait for those results first waits (up to a second) for the next one, so
// that how many frames the start-up or a screen's loading takes does not depend on how busy the machine is.
inline void runFrameAfterOwedResults(platform::MainLoop& loop) {
    auto& queue = loop.queue();
    if (queue.expected() > 0 && queue.pending() == 0)
        queue.waitForTask(1000);
    loop.runFrame();
}

// One run of the whole game, headless, on a data folder: frames are stepped by hand on a clock that moves
// one frame of the stage's rate per frame, so that animations, fades and the level's time count frames,
// not the machine's speed; the player's touches go in as mouse events of the window, through the same
// path as the real mouse.
class GameRunner {
  public:
    explicit GameRunner(const std::filesystem::path& dataDir) {
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        options.packageDir = TB_BINARY_DIR;
        application_ = std::make_unique<app::Application>(options, err_, clock_);
        started_ = application_->start();
        if (started_) {
            game_ = std::make_unique<app::Game>(*application_);
            game_->start();
        }
    }
    ~GameRunner() {
        game_.reset();
        application_.reset();
    }

    bool started() const { return started_; }
    std::string errors() const { return err_.str(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runFrameAfterOwedResults(application_->mainLoop());
            const double rate = application_->stage().frameRate();
            clock_->advance(1000.0 / (rate > 0 ? rate : 60.0));
        }
    }

    // Steps frames until `done` holds; a failure after `maxFrames` frames says what was awaited and which
    // screen is on top.
    ::testing::AssertionResult waitUntil(const std::function<bool()>& done, const std::string& what,
                                         int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return ::testing::AssertionSuccess();
            frames(1);
        }
        if (done())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "after " << maxFrames << " frames still waiting for " << what << " (top screen '"
               << topName() << "'"
               << (VelmoraGameFrameworkGatesManager::instance().active() ? ", a gate running)" : ")");
    }

    // The top screen, or null.
    std::shared_ptr<VelmoraGameFrameworkAbstractForm> top() const {
        const auto& forms = VelmoraGameFrameworkFormManager::instance().forms();
        return forms.empty() ? nullptr : forms.back();
    }
    std::string topName() const {
        auto form = top();
        return form && form->formStructure() ? form->formStructure()->name() : "";
    }
    // Steps frames until the screen of that name is on top and no gate runs.
    ::testing::AssertionResult waitFor(const std::string& name, int maxFrames = 1200) {
        return waitUntil(
            [&] { return topName() == name && !VelmoraGameFrameworkGatesManager::instance().active(); },
            "the screen '" + name + "'", maxFrames);
    }

    // Steps frames until the screen of that name is on top, no gate runs and nothing moves it or its
    // buttons any more (a pop-up has scaled in, the buttons have sprung into place).
    ::testing::AssertionResult waitForSettled(const std::string& name, int maxFrames = 1200) {
        return waitUntil(
            [&] {
                if (topName() != name || VelmoraGameFrameworkGatesManager::instance().active())
                    return false;
                const auto* tweens = FormEnvironment::tweens();
                if (!tweens)
                    return true;
                auto form = top();
                if (tweens->hasTweens(form.get()))
                    return false;
                for (const auto& button : form->formButtons())
                    if (tweens->hasTweens(button.get()))
                        return false;
                return true;
            },
            "the screen '" + name + "' to settle", maxFrames);
    }

    // Steps frames until the top screen's button of that name can be tapped: it is shown and takes
    // touches, a touch at its middle reaches it, and its middle stands where it stood a frame before (what
    // moves it into place has ended; a pulse about its middle does not move it).
    ::testing::AssertionResult waitForButton(const std::string& name, int maxFrames = 600) {
        std::optional<platform::display::Point> before;
        return waitUntil(
            [&] {
                auto form = top();
                auto button = form ? form->getFormButtonByName(name) : nullptr;
                std::optional<platform::display::Point> middle;
                if (button && reachable(*button)) {
                    const auto bounds = button->getBounds(nullptr);
                    middle =
                        platform::display::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
                }
                const bool still = middle && before && std::abs(middle->x - before->x) < 0.5f &&
                                   std::abs(middle->y - before->y) < 0.5f;
                before = middle;
                return still;
            },
            "the button '" + name + "' to stand ready for a tap", maxFrames);
    }

    // A tap at a point of the design space.
    void tapAt(float x, float y) {
        const auto at = game_->displayLayer()->stage()->stageToWindow().apply(x, y);
        push(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        frames(1);
        push(SDL_MOUSEBUTTONUP, at.x, at.y);
        frames(1);
    }
    // The phases of one touch, at points of the design space.
    void pressAt(float x, float y) { pushAt(SDL_MOUSEBUTTONDOWN, x, y); }
    void moveTo(float x, float y) { pushAt(SDL_MOUSEMOTION, x, y); }
    void releaseAt(float x, float y) { pushAt(SDL_MOUSEBUTTONUP, x, y); }

    // A tap on the middle of an object on the stage.
    void tap(const platform::display::DisplayObject& object) {
        const auto bounds = object.getBounds(nullptr);
        tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // A tap on a button of the top screen.
    bool tapButton(const std::string& name) {
        auto form = top();
        auto button = form ? form->getFormButtonByName(name) : nullptr;
        if (!button)
            return false;
        tap(*button);
        return true;
    }

    // With TB_SCREENS_DIR set, the window's picture as <name>.png there.
    void screenshot(const std::string& name) {
        const char* dir = std::getenv("TB_SCREENS_DIR");
        if (!dir || !application_->window())
            return;
        std::filesystem::create_directories(dir);
        if (game_->displayLayer()->renderNow())
            platform::display::writeScreenshot(application_->window()->renderer(),
                                               (std::filesystem::path(dir) / (name + ".png")).string());
    }

    app::Game& game() { return *game_; }

  private:
    // Whether a touch at the object's middle reaches it (or one of its children).
    bool reachable(const platform::display::DisplayObject& object) const {
        if (!object.visible() || !object.touchable() || !object.stage())
            return false;
        const auto bounds = object.getBounds(nullptr);
        const platform::display::DisplayObject* hit = game_->displayLayer()->stage()->hitTest(
            platform::display::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
        for (; hit; hit = hit->parent())
            if (hit == &object)
                return true;
        return false;
    }
    void pushAt(Uint32 type, float x, float y) {
        const auto at = game_->displayLayer()->stage()->stageToWindow().apply(x, y);
        push(type, at.x, at.y);
        frames(1);
    }
    void push(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.windowID = application_->window() ? application_->window()->windowId() : 0;
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
            SDL_PushEvent(&e);
            return;
        }
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.windowID = application_->window() ? application_->window()->windowId() : 0;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
    }

    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    std::ostringstream err_;
    std::unique_ptr<app::Application> application_;
    std::unique_ptr<app::Game> game_;
    bool started_ = false;
};

// Runs `body` in a process of its own, as a start of the program is: the framework's single objects of
// one run do not reach the next. The child's failures are printed there and fail the test here.
inline void inOwnProcess(const std::function<void()>& body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork";
    if (child == 0) {
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run failed (its messages are above)";
}
