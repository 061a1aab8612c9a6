// levelrunner --level KEY --script FILE [--window] [--shots DIR [--every TICKS]]
//
// Plays one level of the level table with a script of touches in the real game and prints how it went;
// the last line is "won", "lost" or "running", then "tick=N stars=K". Without --window it also plays the
// level untouched for 30 simulated seconds and reports, before that line, a level lost or won without a
// touch and the elements still moving at the end. Exits 0 whatever the result; 1 when the level or the
// script cannot be played, 2 on a bad command line.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "LevelScript.h"
#include "LevelSession.h"
#include "platform/base/Log.h"

namespace {

const char* const USAGE =
    "usage: levelrunner --level KEY --script FILE [--window] [--shots DIR [--every TICKS]]\n"
    "  --level KEY    a level of the level table, such as AssetHouse_1_Level_4\n"
    "  --script FILE  the touches to play, one a line: \"<tick> tap <x> <y>\" or\n"
    "                 \"<tick> swipe <x1> <y1> <x2> <y2> [<ticks>]\" (design-space units, 60 ticks a "
    "second)\n"
    "  --window       show the play in a window at normal speed (needs a display)\n"
    "  --shots DIR    with --window: write a picture of the play every 30 ticks (--every TICKS) and on\n"
    "                 its last tick into DIR as tick_NNNNN.png, playing as fast as it can\n";

int usage(const std::string& error) {
    std::cerr << "levelrunner: " << error << "\n" << USAGE;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string level, scriptFile, shots, every;
    bool window = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        }
        if (a == "--window") {
            window = true;
        } else if (a == "--level" || a == "--script" || a == "--shots" || a == "--every") {
            if (i + 1 >= args.size())
                return usage(a + " needs a value");
            (a == "--level"    ? level
             : a == "--script" ? scriptFile
             : a == "--shots"  ? shots
                               : every) = args[++i];
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    if (level.empty())
        return usage("--level KEY is missing");
    if (scriptFile.empty())
        return usage("--script FILE is missing");
    if (!shots.empty() && !window)
        return usage("--shots needs --window");
    std::uint64_t shotEvery = 30;
    if (!every.empty()) {
        if (shots.empty())
            return usage("--every needs --shots");
        char* end = nullptr;
        const unsigned long long n = std::strtoull(every.c_str(), &end, 10);
        if (every[0] == '-' || *end != '\0' || n == 0)
            return usage("--every takes a whole number of ticks above 0");
        shotEvery = n;
    }

    std::string error;
    auto script = LevelScript::load(scriptFile, error);
    if (!script) {
        std::cerr << "levelrunner: " << error << "\n";
        return 1;
    }

    std::vector<std::string> lines;
    {
        // The game's own log lines stay out of the report; its errors and warnings while a level plays
        // (a class or a picture the level names that the game lacks) go to the error stream.
        const LevelSession* playing = nullptr;
        platform::ScopedLogSink quiet([&playing](std::string_view, std::string_view message) {
            if (playing && playing->playing() &&
                (message.find("Error") != std::string_view::npos ||
                 message.find("Warning") != std::string_view::npos))
                std::cerr << message << "\n";
        });
        LevelSession session({window, {}, shots, shotEvery});
        playing = &session;
        // Gone first on every way out, so the session's own teardown logs nothing.
        struct Forget {
            const LevelSession*& session;
            ~Forget() { session = nullptr; }
        } forget{playing};
        std::optional<LevelSession::Outcome> outcome;
        if (session.start())
            outcome = session.play(level, *script);
        if (!outcome) {
            std::cerr << "levelrunner: " << session.error() << "\n";
            return 1;
        }
        if (!window) {
            auto still = session.untouched(level);
            if (!still) {
                std::cerr << "levelrunner: " << session.error() << "\n";
                return 1;
            }
            const auto& o = still->outcome;
            if (o.result == LevelSession::Result::Lost)
                lines.push_back("untouched: " + LevelSession::describe(o) +
                                ": the level is lost without a touch");
            if (o.result == LevelSession::Result::Won)
                lines.push_back("untouched: " + LevelSession::describe(o) +
                                ": the level is won without a touch");
            if (!still->moving.empty()) {
                std::string moving;
                for (const auto& m : still->moving) moving += (moving.empty() ? "" : ", ") + m;
                lines.push_back("untouched: still moving after 30 s: " + moving);
            }
        }
        lines.push_back(LevelSession::describe(*outcome));
    }
    for (const auto& l : lines) std::cout << l << "\n";
    std::cout.flush();
    return 0;
}
