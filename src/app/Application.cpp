/*
 * Brings the program up in order, runs its frames and turns the outcome into an exit code. start
 * prepares the data folder, package folder, window, profile and loop wiring, each step using what
 * came before. runLoop then drives the frames and takes the screenshot. Failures go through fail,
 * which leaves the exit code that the later calls check.
 */
#include "app/Application.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/runtime/FrameDriver.h"
#include "platform/runtime/sdl/SdlDrivers.h"

namespace app {

namespace fs = std::filesystem;

Application::Application(AppOptions options, std::ostream& err)
    : Application(std::move(options), err, std::make_shared<platform::SteadyClock>()) {}

// The loop is built on the clock and the stage, so both must stay declared before loop_ in the
// class: members are initialised in declaration order.
Application::Application(AppOptions options, std::ostream& err, std::shared_ptr<platform::Clock> clock)
    : options_(std::move(options)), err_(err), clock_(std::move(clock)), loop_(*clock_, stage_) {
    windowFactory_ = [](const platform::SdlWindowOptions& o) {
        return std::make_unique<platform::SdlWindow>(o);
    };
}

// The event source and the loader are destroyed before the loop, being declared after it, so the
// loop's pointers to them are cleared first. The clear handler, which uses the window, is
// disconnected for the same reason.
Application::~Application() {
    defaultClear_.disconnect();
    loop_.setEventSource(nullptr);
    loop_.setLoader(nullptr);
}

// Always returns false, so that start can report and leave in one statement.
bool Application::fail(int code, const std::string& message) {
    err_ << "trufflebash: " << message << "\n";
    exitCode_ = code;
    return false;
}

bool Application::start() {
    // A second call does no work and doesn't retry; it only repeats whether the exit code is still
    // 0.
    if (started_)
        return exitCode_ == 0;
    started_ = true;

    fs::path dataDir = options_.dataDir;
    if (dataDir.empty())
        dataDir = AppOptions::defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dataDir.empty())
        return fail(1, "cannot find a folder for the saved games; give one with --data-dir DIR");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A folder that already exists is no error for create_directories. The second test catches a
    // path that exists as something else.
    if (ec || !fs::is_directory(dataDir, ec)) {
        return fail(1, "cannot create the data folder " + dataDir.string() + " (" +
                           (ec ? ec.message() : std::string("not a folder")) + ")");
    }
    stores_ = std::make_unique<platform::StoreDirectory>(dataDir);

    fs::path packageDir = options_.packageDir;
    if (packageDir.empty()) {
        // On Linux this link names the running binary, so /opt/game/trufflebash gives /opt/game.
        // The working folder is the fallback.
        packageDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
        if (ec || packageDir.empty())
            packageDir = fs::current_path(ec);
    }
    loader_.setPackageDir(packageDir);

    // Must come before the window is made, because SDL chooses its video driver when it is
    // initialised.
    if (options_.headless)
        platform::selectHeadlessSdlDrivers();
    platform::SdlWindowOptions windowOptions;
    windowOptions.headless = options_.headless;
    try {
        window_ = windowFactory_(windowOptions);
    } catch (const platform::SdlError& e) {
        if (e.kind() == platform::SdlError::Kind::NoDisplay) {
            return fail(1, std::string(e.what()) + "; run with --headless to start without one");
        }
        return fail(1, e.what());
    } catch (const std::exception& e) {
        return fail(1, std::string("cannot open the window: ") + e.what());
    }
    if (!window_)
        return fail(1, "cannot open the window");

    // The stage takes the window's real size first, since both ways of making the profile read it
    // from the stage.
    stage_.setSize(window_->width(), window_->height());
    if (profileMaker_) {
        profile_ = profileMaker_(stage_.width(), stage_.height());
    } else {
        profile_ = platform::desktopProfile(
            stage_.width(), stage_.height(),
            platform::languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                         std::getenv("LANG")));
    }

    events_ = std::make_unique<platform::SdlEventSource>(window_->windowId());
    loop_.setEventSource(events_.get());
    loop_.setLoader(&loader_);
    defaultClear_ = loop_.onRender.connect([this](const platform::FrameInfo&) {
        window_->clear(kClearRed, kClearGreen, kClearBlue);
        window_->present();
    });
    platform::log("runtime", "data folder " + dataDir.string() + ", package folder " + packageDir.string());
    return true;
}

int Application::runLoop() {
    // Without a start the exit code is still 0, so 1 is returned instead to avoid reporting
    // success.
    if (!started_ || exitCode_ != 0 || !window_)
        return exitCode_ != 0 ? exitCode_ : 1;
    platform::FrameDriver driver(loop_);
    driver.setPresentWaitsForRefresh(window_->presentRefreshHz());
    // Tests whether a count was given, not its value: --frames 0 goes to runFor(0), not to the
    // open-ended run.
    if (options_.frames) {
        driver.runFor(*options_.frames);
    } else {
        driver.run();
    }
    // Stored before the screenshot, so a failed write replaces even a successful loop's code with
    // 1.
    exitCode_ = loop_.exitCode();
    if (options_.screenshot) {
        if (!screenshotWriter_) {
            fail(1, "cannot write the screenshot " + options_.screenshot->string() +
                        ": no screenshot writer in this build");
        } else if (!screenshotWriter_(*window_, *options_.screenshot)) {
            fail(1, "cannot write the screenshot " + options_.screenshot->string());
        }
    }
    return exitCode_;
}

int Application::run() {
    return start() ? runLoop() : exitCode_;
}

}  // namespace app
