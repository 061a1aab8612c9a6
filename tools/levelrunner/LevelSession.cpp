/*
 * Plays levels of the game from touch scripts and reports how each one ended. The game runs on a
 * clock that is moved on by hand, one display frame at a time, by a loop that waits for a
 * condition. A hook on the display layer's frame signal runs inside those frames: it counts ticks,
 * sends the touches and decides the outcome. Loop and hook share the state of the current play,
 * which must be set up before the level screen is asked for and is dropped once the play ends. A
 * run without touches also records how far bodies travel, to name what has not come to rest.
 */
#include "LevelSession.h"

#include <time.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "app/Application.h"
#include "app/Game.h"
#include "app/GameDisplayLayer.h"
#include "controller/ApplicationFacade.h"
#include "game/games/GameEngine.h"
#include "model/LevelsManager.h"
#include "model/PhysicsWorldModel.h"
#include "platform/base/MainQueue.h"
#include "platform/display/Screenshot.h"
#include "platform/display/Stage.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/sdl/SdlWindow.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/FormStructure.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"
#include "view/PhysicsWorld.h"
#include "view/levelElements/LevelElement.h"

namespace fs = std::filesystem;

namespace {

// Frames the game may take to reach its first screen, to open a screen, and to leave a result screen.
constexpr int START_FRAMES = 20000;
constexpr int SCREEN_FRAMES = 3000;
// The frames of the level screen's gate before the level's first tick come on top of a play's ticks.
constexpr std::uint64_t GATE_FRAMES = 3000;
// Every play draws its random numbers from the same sequence.
constexpr std::uint64_t SEED = 0x5eed1e7e1;

bool gateRunning() {
    return VelmoraGameFrameworkGatesManager::instance().active();
}

// The name of the last form in the manager's list, or an empty string while there is no form or it
// has no structure yet.
std::string topScreen() {
    const auto& forms = VelmoraGameFrameworkFormManager::instance().forms();
    if (forms.empty() || !forms.back()->formStructure())
        return "";
    return forms.back()->formStructure()->name();
}

// Counts the calling thread alone, so work done on the decoding threads is not included. Gives 0
// when the clock cannot be read.
double threadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The house and level numbers of a level key, both from 1.
std::optional<std::pair<std::uint32_t, std::uint32_t>> houseAndLevel(const std::string& key) {
    // At most four digits without a leading zero, so stoul cannot overflow and both numbers are at
    // least 1: "AssetHouse_3_Level_12" gives 3 and 12, while a 0 or 01 is refused.
    static const std::regex form("AssetHouse_([1-9][0-9]{0,3})_Level_([1-9][0-9]{0,3})");
    std::smatch m;
    if (!std::regex_match(key, m, form))
        return std::nullopt;
    return std::make_pair(static_cast<std::uint32_t>(std::stoul(m[1].str())),
                          static_cast<std::uint32_t>(std::stoul(m[2].str())));
}

}  // namespace

LevelSession::LevelSession(Options options) : options_(std::move(options)) {
    // Saves of the runner's plays go to a folder of their own, never to the player's.
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = ".";
    // mkdtemp replaces the X letters in place, so it needs a writable string. On failure dataDir_
    // stays empty, which start() reports.
    std::string templ = (base / "levelrunner-XXXXXX").string();
    if (char* made = mkdtemp(templ.data()))
        dataDir_ = made;
}

LevelSession::~LevelSession() {
    // The order matters: the hook uses this object and the game, so it is cut off first; the game
    // was built on the application and goes before it; the save folder is removed once both are
    // gone.
    frames_.disconnect();
    game_.reset();
    application_.reset();
    if (!dataDir_.empty()) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

// Returns false so that a caller can record the reason and leave in one statement.
bool LevelSession::fail(const std::string& message) {
    error_ = message;
    return false;
}

bool LevelSession::start() {
    // A further call starts nothing again and answers from the recorded error.
    if (application_)
        return error_.empty();
    if (dataDir_.empty())
        return fail("cannot make a temporary folder for the saves of the plays");
    if (options_.window) {
        // These two SDL drivers run without showing anything, so asking for a window with them is
        // refused before the game is started.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const std::string name = driver ? driver : "";
        if (name == "offscreen" || name == "dummy")
            return fail("--window needs a display, but SDL_VIDEODRIVER=" + name +
                        " shows no window; unset it, or run without --window");
    }
    app::AppOptions options;
    options.headless = !options_.window;
    options.dataDir = dataDir_;
    options.packageDir = options_.packageDir;
    std::ostringstream appErrors;
    application_ = std::make_unique<app::Application>(options, appErrors, clock_);
    if (!application_->start()) {
        std::string why = appErrors.str();
        // Drops everything up to the first ": ", so that the message does not carry two prefixes.
        if (auto at = why.find(": "); at != std::string::npos)
            why = why.substr(at + 2);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        // The game's advice names an option of its own; it is replaced by the advice that fits
        // this program.
        if (auto hint = why.find("; run with --headless"); hint != std::string::npos)
            why = why.substr(0, hint) + "; run without --window";
        return fail(options_.window ? "--window cannot open a window: " + why
                                    : "cannot start the game: " + why);
    }
    game_ = std::make_unique<app::Game>(*application_, options_.window);
    game_->start();
    // Before the frame clock's: ticks are counted and touches given just ahead of each tick.
    frames_ = game_->displayLayer()->frames().connect([this] { beforeTick(); });
    // Ready means that the framework and the engine exist, a named screen is on top, no gate is
    // running and the house packs are loaded. The existence tests come first, so the engine is not
    // asked for its packs too early. The pack count matters because knows() checks keys against
    // it.
    const bool up = frameUntil(
        [] {
            return VelmoraGameFramework::exists() && VelmoraSingleton<GameEngine>::exists() &&
                   !topScreen().empty() && !gateRunning() && GameEngine::instance().packCount() > 0;
        },
        START_FRAMES);
    if (!up)
        return fail("the game did not reach its first screen");
    return true;
}

// Checks the key's form, then its house, its level and its entry in the level table, so the error
// names the first thing that is wrong. The engine must be running, as the counts come from it.
bool LevelSession::knows(const std::string& key) {
    auto unknown = [&](const std::string& why) { return fail("unknown level '" + key + "': " + why); };
    const auto number = houseAndLevel(key);
    if (!number)
        return unknown("a level key reads \"AssetHouse_<house>_Level_<level>\"");
    const auto [house, level] = *number;
    auto& engine = GameEngine::instance();
    if (house > engine.packCount())
        return unknown("the game has " + std::to_string(engine.packCount()) + " houses");
    // Keys count houses from 1 and the engine from 0. The key pattern rules out house 0, so the
    // subtraction cannot wrap.
    if (level > engine.levelCount(house - 1))
        return unknown("house " + std::to_string(house) + " has " +
                       std::to_string(engine.levelCount(house - 1)) + " levels");
    if (!VelmoraGameFramework::instance().depositary().getVirtualDisplayObjectByName(key))
        return unknown("the level table holds no such entry");
    return true;
}

// The play is watched for QUIET_TICKS after the last touch lifts; a level undecided by then is
// reported as still running.
std::optional<LevelSession::Outcome> LevelSession::play(const std::string& key, const LevelScript& script) {
    return run(key, script, script.lastTick() + QUIET_TICKS);
}

std::optional<LevelSession::Untouched> LevelSession::untouched(const std::string& key) {
    // The marks are keyed by body address, and a new body may get the address of one from an
    // earlier play, so old marks must go before the run.
    marked_.clear();
    auto outcome = run(key, LevelScript(), QUIET_TICKS);
    if (!outcome)
        return std::nullopt;
    Untouched u{*outcome, {}};
    // Read straight after the run, with no frame in between, so the bodies are still as the last
    // tick left them.
    if (outcome->result == Result::Running)
        u.moving = movingElements();
    return u;
}

std::optional<LevelSession::Outcome> LevelSession::run(const std::string& key, const LevelScript& script,
                                                       std::uint64_t horizon) {
    if (!application_ && !start())
        return std::nullopt;
    if (!knows(key))
        return std::nullopt;
    // A gate may still be running from an earlier play; the level screen is asked for only when
    // none is.
    if (!frameUntil([] { return !gateRunning(); }, SCREEN_FRAMES)) {
        fail("a screen transition did not end");
        return std::nullopt;
    }

    const auto [house, level] = *houseAndLevel(key);
    auto& engine = GameEngine::instance();
    // From here on the engine's numbering from 0 applies: house 3, level 12 becomes pack 2, level
    // 11.
    engine.setCurrent_pack(house - 1);
    engine.setCurrent_level(level - 1);

    VelmoraEnvironment env = VelmoraEnvironment::current();
    // A new generator with the same seed for each run makes plays repeatable. It is held by
    // shared_ptr so that copies of the callable go on with one sequence instead of each repeating
    // it.
    auto engineRandom = std::make_shared<std::mt19937_64>(SEED);
    env.random = [engineRandom] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engineRandom); };
    VelmoraEnvironment::install(env);

    // Must be in place before the level screen is asked for. The old play field is remembered so
    // that beforeTick() can tell the new one from it.
    play_.emplace();
    play_->touches = script.touches();
    play_->horizon = horizon;
    play_->previous = ApplicationFacade::getInstance().gameArea();
    // Makes frame() tie real time to the game clock afresh, so time spent between plays is not
    // caught up.
    pacedStarted_ = false;
    if (!VelmoraGameFramework::instance().goToForm("level")) {
        play_.reset();
        fail("the level screen was refused (from the screen '" + topScreen() + "')");
        return std::nullopt;
    }
    // Frames keep real time only when somebody watches: with a window and no pictures being taken.
    // The frame limit leaves room for the gate before the first tick.
    const bool ended =
        frameUntil([this] { return play_->decided || play_->left; }, static_cast<int>(horizon + GATE_FRAMES),
                   options_.window && options_.shots.empty());
    // Pictures the final tick too, which need not fall on a multiple of shotEvery; shoot() skips
    // it when it was already taken.
    if (play_ && !options_.shots.empty())
        shoot();
    // With play_ cleared, beforeTick() does nothing in the frames that follow.
    Play done = std::move(*play_);
    play_.reset();
    if (!ended || done.left) {
        fail(done.left ? "the level screen left before the level was decided"
             : application_->mainLoop().quitRequested()
                 ? "the window was closed before the level was decided"
                 : "the level did not start (no tick of its play field)");
        return std::nullopt;
    }
    return done.outcome;
}

void LevelSession::frame(bool paced) {
    // Pictures and sounds decode on worker threads. Like the real frame driver, a frame with nothing to
    // do but wait for those results waits for the next one, so the manual clock never runs ahead of them.
    auto& queue = platform::MainQueue::main();
    if (queue.expected() > 0 && queue.pending() == 0)
        queue.waitForTask(1000);
    application_->mainLoop().runFrame();
    // Taken after the frame has run, so the picture shows the tick just played.
    if (play_ && !options_.shots.empty() && play_->tick > 0 && play_->tick % options_.shotEvery == 0)
        shoot();
    const double rate = application_->stage().frameRate();
    // Moves the game clock by exactly one frame, about 16.67 ms at 60 frames a second, however
    // long the frame really took. That keeps a play independent of the machine's speed.
    clock_->advance(1000.0 / (rate > 0 ? rate : 60.0));
    if (!paced)
        return;
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    // The moment this frame should end: game time passed since the anchor, added to the real time
    // of the anchor. If the game clock is 500 ms past pacedClock_, the frame is due 500 ms after
    // pacedReal_.
    const auto due =
        pacedReal_ + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double, std::milli>(clock_->nowMs() - pacedClock_));
    if (!pacedStarted_ || now > due + std::chrono::milliseconds(250)) {
        // The first paced frame, or far behind (a stall): real time counts from here.
        pacedStarted_ = true;
        pacedReal_ = now;
        pacedClock_ = clock_->nowMs();
        return;
    }
    // A due time already past returns at once, so delays of up to 250 ms are caught up by the next
    // frames.
    std::this_thread::sleep_until(due);
}

// Runs frames until the condition holds. It is tested before each frame and once more after the
// last, so a condition met by the final frame still counts. A request to quit ends the wait with
// false.
bool LevelSession::frameUntil(const std::function<bool()>& done, int maxFrames, bool paced) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        if (application_->mainLoop().quitRequested())
            return false;
        frame(paced);
    }
    return done();
}

// Called ahead of the frame clock in each display frame while a play exists. It waits for the new
// play field, then looks for a result, then for the horizon, and only if the level goes on does it
// count a tick and send that tick's touches.
void LevelSession::beforeTick() {
    if (!play_ || play_->decided || play_->left)
        return;
    Play& p = *play_;
    auto& facade = ApplicationFacade::getInstance();
    auto current = facade.gameArea();
    if (!p.started) {
        // The play begins with the first play field that was not there when the level was asked for.
        if (!current || current == p.previous.lock())
            return;
        p.field = current;
        p.started = true;
    } else if (current != p.field.lock()) {
        // The field was replaced or removed before a decision, so the level screen has gone; this
        // ends the wait in run().
        p.left = true;
        return;
    }
    auto decide = [&](Result result) {
        p.decided = true;
        p.outcome.result = result;
        p.outcome.tick = p.tick;
        p.outcome.stars = static_cast<unsigned>(std::max(0, LevelsManager::getInstance().currentStars));
        // Without a played tick there is no starting time to measure from. The wall time runs from
        // the start of the first tick to the start of the last one.
        if (p.tick > 0) {
            p.outcome.wallSeconds = std::chrono::duration<double>(p.lastTick - p.firstTick).count();
            p.outcome.cpuSeconds = threadCpuSeconds() - p.firstTickCpu;
        }
    };
    // The tick before delivered the level's result.
    if (p.tick > 0 && (facade.isLevelWin() || facade.isLevelFailed()) && !facade.hasPendingResult()) {
        // Tested before the horizon, so a level won by its very last allowed tick counts as won
        // and not as running.
        decide(facade.isLevelWin() ? Result::Won : Result::Lost);
        return;
    }
    // The frame clock ticks in this display frame only while it runs and the layer runs.
    if (!GlobalTimer::getInstance().running() || !game_->displayLayer()->isRunning())
        return;
    // With a horizon of 100, ticks 1 to 100 are played and the next call decides Running with tick
    // 100.
    if (p.tick >= p.horizon) {
        decide(Result::Running);
        return;
    }
    p.lastTick = std::chrono::steady_clock::now();
    // The processor time is a system call: read at the first tick and at the decision only.
    if (++p.tick == 1) {
        p.firstTick = p.lastTick;
        p.firstTickCpu = threadCpuSeconds();
    }
    // Marks bodies over the last ticks before the horizon: with a horizon of 300 and a window of
    // 60, from tick 240 on. As a sum it also holds for a horizon shorter than the window, where
    // every tick is marked.
    if (p.tick + MOVING_WINDOW >= p.horizon)
        markBodies();
    // Sent before this tick is played, in the order the script gave them.
    if (auto due = p.touches.find(p.tick); due != p.touches.end())
        for (const auto& t : due->second) touch(t);
}

// Widens the range of position and angle that each dynamic body has covered since marking began.
// movingElements() judges rest by these ranges.
void LevelSession::markBodies() {
    auto field = ApplicationFacade::getInstance().gameArea();
    auto world = field ? std::dynamic_pointer_cast<PhysicsWorld>(field->physicsWorldView()) : nullptr;
    if (!world || !world->space())
        return;
    for (const auto& body : world->space()->bodies()) {
        if (body->type() != platform::physics::BodyType::Dynamic)
            continue;
        const auto at = body->position();
        const double turn = body->angle();
        // A body seen for the first time gets a range of no extent around its present place; later
        // calls stretch it.
        auto [range, made] = marked_.try_emplace(body.get(), Range{at.x, at.x, at.y, at.y, turn, turn});
        if (made)
            continue;
        Range& r = range->second;
        r.minX = std::min(r.minX, at.x);
        r.maxX = std::max(r.maxX, at.x);
        r.minY = std::min(r.minY, at.y);
        r.maxY = std::max(r.maxY, at.y);
        r.minAngle = std::min(r.minAngle, turn);
        r.maxAngle = std::max(r.maxAngle, turn);
    }
}

void LevelSession::touch(const LevelScript::Touch& t) {
    // Script points are in design units while pointer events carry window coordinates, so the
    // stage's present transform is applied to each touch.
    const auto at =
        game_->displayStage()->stageToWindow().apply(static_cast<float>(t.x), static_cast<float>(t.y));
    platform::PointerEvent e;
    e.phase = t.phase == LevelScript::Phase::Down   ? platform::PointerEvent::Phase::Began
              : t.phase == LevelScript::Phase::Move ? platform::PointerEvent::Phase::Moved
                                                    : platform::PointerEvent::Phase::Ended;
    e.x = at.x;
    e.y = at.y;
    application_->stage().onPointer.emit(e);
}

void LevelSession::shoot() {
    // Without a window there is nothing to picture. The tick test drops a second request for the
    // same tick, which happens when run() asks for the final one.
    if (!options_.window || play_->tick == shotTick_)
        return;
    // Set before rendering, so a picture that fails is not tried again for this tick.
    shotTick_ = play_->tick;
    auto* window = application_->window();
    if (!window || !game_->displayLayer()->renderNow())
        return;
    char name[32];
    // Tick 120 gives tick_00120.png; the padding keeps name order equal to tick order up to 99999.
    std::snprintf(name, sizeof name, "tick_%05llu.png", static_cast<unsigned long long>(shotTick_));
    std::error_code ec;
    fs::create_directories(options_.shots, ec);
    // A picture that cannot be written is reported, but the play goes on.
    if (!platform::display::writeScreenshot(window->renderer(), (options_.shots / name).string()))
        std::cerr << "levelrunner: cannot write " << (options_.shots / name).string() << "\n";
}

// Names the level elements whose dynamic bodies have not come to rest, with a closing entry for
// moving bodies that belong to no element. Empty when the play field, its physics world or its
// model is not there.
std::vector<std::string> LevelSession::movingElements() const {
    auto field = ApplicationFacade::getInstance().gameArea();
    auto world = field ? std::dynamic_pointer_cast<PhysicsWorld>(field->physicsWorldView()) : nullptr;
    auto model = field ? std::dynamic_pointer_cast<PhysicsWorldModel>(field->physicsWorldModel()) : nullptr;
    if (!world || !world->space() || !model)
        return {};
    // Each element once, in the order its first moving body was added, with how many of its bodies move.
    std::vector<std::pair<std::shared_ptr<LevelElement>, int>> moving;
    int loose = 0;
    for (const auto& body : world->space()->bodies()) {
        if (body->type() != platform::physics::BodyType::Dynamic)
            continue;
        if (auto was = marked_.find(body.get()); was != marked_.end()) {
            // The range is better evidence than one reading of the speed: a swinging body stands
            // still for a moment at each turning point. The distance is the diagonal of the
            // covered box, so 3 units across and 4 down count as 5. Passing either limit, distance
            // or turn, makes the body a moving one.
            const Range& r = was->second;
            if (std::hypot(r.maxX - r.minX, r.maxY - r.minY) <= MOVING_SPEED &&
                r.maxAngle - r.minAngle <= MOVING_SPIN)
                continue;
        } else {
            // A body that was not there at any marking has no range, so its present speed and spin
            // decide.
            const auto v = body->velocity();
            if (std::hypot(v.x, v.y) <= MOVING_SPEED && std::fabs(body->angularVelocity()) <= MOVING_SPIN)
                continue;
        }
        // The element drawn for the body is preferred; the root element stands in when there is
        // none.
        auto element = model->graphicOf(body);
        if (!element)
            element = model->rootLeOf(body);
        if (!element) {
            ++loose;
            continue;
        }
        auto it =
            std::find_if(moving.begin(), moving.end(), [&](const auto& m) { return m.first == element; });
        if (it == moving.end())
            moving.emplace_back(element, 1);
        else
            ++it->second;
    }
    std::vector<std::string> out;
    // The body count is added only when more than one body of the element moves.
    for (const auto& [element, bodies] : moving)
        out.push_back(element->className() + " '" + element->id() + "'" +
                      (bodies > 1 ? " (" + std::to_string(bodies) + " bodies)" : ""));
    if (loose > 0)
        out.push_back(std::to_string(loose) + (loose > 1 ? " bodies" : " body") + " of no element");
    return out;
}

// One line for a person or a script to read, such as "won tick=412 stars=3".
std::string LevelSession::describe(const Outcome& o) {
    const char* word = o.result == Result::Won ? "won" : o.result == Result::Lost ? "lost" : "running";
    return std::string(word) + " tick=" + std::to_string(o.tick) + " stars=" + std::to_string(o.stars);
}
