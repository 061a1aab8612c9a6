#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's touches in one level, as the level runner plays them: a plain text a person can read and
// edit, one action a line.
//
//   # comment to the end of the line; blank lines are skipped
//   <tick> tap <x> <y>
//   <tick> swipe <x1> <y1> <x2> <y2> [<ticks>]
//
// Ticks count the level's frames from 1 (the first tick after the level was built; 60 a second). A touch
// due at tick T comes in just before tick T is played. Coordinates are points of the screen in design-space
// units (768 by 1364, y down), where the player sees the elements: the play field sits 170 units lower, so
// an element laid out at (x, y) shows at (x, y + 170).
// - tap: the finger goes down at tick T and up at tick T + 1, at one point;
// - swipe: down at (x1, y1) at tick T, moves in equal steps at each following tick and reaches (x2, y2) at
//   tick T + <ticks> (6 when not given, 1 to 600), where it lifts.
// One finger: an action starts only after the one before it has lifted.
class LevelScript {
  public:
    enum class Kind { Tap, Swipe };
    struct Action {
        Kind kind = Kind::Tap;
        std::uint64_t tick = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a tap has (x2, y2) = (x1, y1)
        std::uint64_t ticks = 1;                // from down to up
        int line = 0;
        std::uint64_t endTick() const { return tick + ticks; }
    };
    enum class Phase { Down, Move, Up };
    struct Touch {
        Phase phase;
        double x, y;
    };

    static constexpr std::uint64_t DEFAULT_SWIPE_TICKS = 6;
    static constexpr std::uint64_t MAX_SWIPE_TICKS = 600;
    // About 4.6 hours of play.
    static constexpr std::uint64_t MAX_TICK = 1000000;
    static constexpr double DESIGN_WIDTH = 768, DESIGN_HEIGHT = 1364;
    // Larger files are refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

    // Parses the text; on a fault returns nothing and sets `error` to "line N: what is wrong".
    static std::optional<LevelScript> parse(std::string_view text, std::string& error);
    // Reads and parses a file; errors read "FILE:N: what is wrong" or "FILE: cannot be read".
    static std::optional<LevelScript> load(const std::filesystem::path& file, std::string& error);

    const std::vector<Action>& actions() const { return actions_; }
    // The tick at which the last touch lifts (0 without actions).
    std::uint64_t lastTick() const { return actions_.empty() ? 0 : actions_.back().endTick(); }
    // The touch phases due before each tick, in order.
    std::map<std::uint64_t, std::vector<Touch>> touches() const;

  private:
    std::vector<Action> actions_;
};
