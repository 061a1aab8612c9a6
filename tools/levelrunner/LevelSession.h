#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelScript.h"
#include "platform/base/Clock.h"
#include "platform/base/Connection.h"

namespace app {
class Application;
class Game;
}  // namespace app
class GameArea;
namespace platform::physics {
class Body;
}

// One start of the whole game (the application, the framework's start-up chain, the level screen and its
// play field, the real physics world and elements) in which levels of the table are played with scripts of
// touches.
//
// Frames run on a manual clock that moves exactly one frame (1 / the stage's frame rate) per frame, so
// every clip, tween, fuse and physics step sees the same steps on every run: a level and a script give the
// same result on the same tick, headless or in a window. Headless, frames follow each other as fast as
// they can and nothing is drawn; in a window the frames of a play are paced to real time and drawn.
//
// A play goes to the level screen of the key's house and level, as the level grid does, and counts the
// level's ticks from its first one (tick 1). The script's touches enter through the stage's touch input
// (as the window's mouse does) just before the tick they are due at, at their design-space screen points. The
// play ends on the tick at which the level's result ("level_completed") is delivered, or, undecided, 30
// simulated seconds after the last touch lifted.
class LevelSession {
  public:
    struct Options {
        bool window = false;
        // Where the data folder (dep/...) is; empty: the folder of the running program.
        std::filesystem::path packageDir;
        // With a window: a folder that gets a picture of the play ("tick_NNNNN.png") every shotEvery
        // ticks and on its last tick; the play then runs as fast as it can instead of in real time.
        std::filesystem::path shots;
        std::uint64_t shotEvery = 30;
        // With a window: frames paced to real time (false: drawn as fast as they can, for timing).
        bool paced = true;
    };
    enum class Result { Won, Lost, Running };
    struct Outcome {
        Result result = Result::Running;
        std::uint64_t tick = 0;
        unsigned stars = 0;
        // Wall-clock seconds of the play's ticks but its last, which delivered the result (and saved the
        // level's progress to disk): from the start of the first tick to the start of the last one.
        double wallSeconds = 0;
        // The game thread's processor time from the start of the first tick to the decision, so over
        // every tick of the play, the last one included: the wall time less what other programs took of
        // the processor meanwhile, plus that last tick.
        double cpuSeconds = 0;
    };
    // A play without any touch for 30 simulated seconds: how it ended, and the elements whose bodies still
    // moved in its last second ("<class> '<instance name>'").
    struct Untouched {
        Outcome outcome;
        std::vector<std::string> moving;
    };

    static constexpr std::uint64_t QUIET_TICKS = 30 * 60;
    // A dynamic body whose places in the play's last second lie further apart than this (units, or radians
    // of turn) is still moving; one made on the last tick, when it moves faster than this a second.
    // Where a body went is measured, not its speed at the end: a balloon's lift is applied after each
    // step, so at rest it reads a speed it never moves at.
    static constexpr double MOVING_SPEED = 5, MOVING_SPIN = 0.1;
    static constexpr std::uint64_t MOVING_WINDOW = 60;

    explicit LevelSession(Options options);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Starts the game and runs it up to its first screen. False when it cannot; error() says why.
    bool start();
    // Whether the level table holds this level; when not, error() says why.
    bool knows(const std::string& key);
    // Plays a level with a script; nothing when it cannot be played (error() says why).
    std::optional<Outcome> play(const std::string& key, const LevelScript& script);
    std::optional<Untouched> untouched(const std::string& key);

    const std::string& error() const { return error_; }
    // Whether a level is being played (from asking for it to its end).
    bool playing() const { return play_.has_value(); }
    // "won tick=N stars=K" (or lost, running).
    static std::string describe(const Outcome& outcome);

  private:
    struct Play {
        // Declared, so that the optional below may make one while this class is still being read.
        Play() {}
        std::map<std::uint64_t, std::vector<LevelScript::Touch>> touches;
        std::uint64_t horizon = 0;
        std::weak_ptr<GameArea> previous;  // the play field that was there before the play asked
        std::weak_ptr<GameArea> field;
        std::uint64_t tick = 0;
        bool started = false;
        bool decided = false;
        bool left = false;  // the play field went before the level was decided
        Outcome outcome;
        std::chrono::steady_clock::time_point firstTick;
        std::chrono::steady_clock::time_point lastTick;  // when the latest tick began
        double firstTickCpu = 0;                         // the game thread's processor time at the first tick
    };

    bool fail(const std::string& message);
    std::optional<Outcome> run(const std::string& key, const LevelScript& script, std::uint64_t horizon);
    // One frame of the game, then the clock moves one frame on (paced to real time when asked).
    void frame(bool paced);
    bool frameUntil(const std::function<bool()>& done, int maxFrames, bool paced = false);
    // Before each display frame's tick: the result of the tick before, then the touches due now.
    void beforeTick();
    void touch(const LevelScript::Touch& t);
    std::vector<std::string> movingElements() const;
    // Widens each dynamic body's range of places by where it is now, for movingElements at the play's end.
    void markBodies();
    // Writes the picture of the play's current tick into the shots folder, once per tick.
    void shoot();

    Options options_;
    std::string error_;
    std::filesystem::path dataDir_;
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    std::unique_ptr<app::Application> application_;
    std::unique_ptr<app::Game> game_;
    platform::Connection frames_;
    std::optional<Play> play_;
    bool pacedStarted_ = false;
    std::chrono::steady_clock::time_point pacedReal_;
    double pacedClock_ = 0;
    std::uint64_t shotTick_ = 0;
    struct Range {
        double minX = 0, maxX = 0, minY = 0, maxY = 0, minAngle = 0, maxAngle = 0;
    };
    std::map<const platform::physics::Body*, Range> marked_;
};
