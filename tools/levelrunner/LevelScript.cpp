/*
 * Reads touch scripts and turns them into the touch phases due at each tick. Loading checks the
 * file and hands its text to the parser, which works line by line and stops at the first fault.
 * Each accepted action begins after the one before it has lifted, so the actions stay in time
 * order; the last lift and the touch map both rest on that.
 */
#include "LevelScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// Splits at spaces and tabs; runs of them give no empty words. The views point into the given
// line, so its text must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at)
            out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

std::string quoted(std::string_view word) {
    // Long or unprintable words are cut so the message stays one readable line.
    std::string out;
    for (char c : word.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (word.size() > 40)
        out += "...";
    return "'" + out + "'";
}

// A whole number of digits only, within [min, max].
bool whole(std::string_view word, std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
    // Eighteen digits always fit in 64 bits, so the conversion cannot overflow. The output may
    // already be changed when the range test fails, so callers use it only on true.
    if (word.empty() || word.size() > 18)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= min && out <= max;
}

// A decimal number: an optional minus, digits and an optional fraction.
bool decimal(std::string_view word, double& out) {
    // The shape is checked by hand because from_chars alone would also take "1e5", "inf" and
    // "nan". The digits flag refuses "-" and ".".
    if (word.empty() || word.size() > 24)
        return false;
    std::size_t i = word[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < word.size(); ++i) {
        if (word[i] >= '0' && word[i] <= '9')
            digits = true;
        else if (word[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Stream formatting drops trailing zeros, so messages say 768 where std::to_string would say
// 768.000000.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

std::optional<LevelScript> LevelScript::parse(std::string_view text, std::string& error) {
    LevelScript script;
    int lineNo = 0;
    std::size_t from = 0;
    // The test is <= so that a last line without a newline is still read; after it, from is size +
    // 1 and the loop ends. An empty text gives one blank line and so a valid script without
    // actions.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Files with CRLF line ends leave a carriage return here, which would otherwise stick to
        // the last word and spoil its number.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty())
            continue;
        // Sets the error with the current line number and returns nullopt, so each check can
        // report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };

        Action a;
        a.line = lineNo;
        if (!whole(w[0], 1, MAX_TICK, a.tick))
            return fail(quoted(w[0]) + " is not a tick (a whole number from 1 to " +
                        std::to_string(MAX_TICK) + ")");
        if (w.size() < 2)
            return fail("a tick without an action (tap or swipe)");
        std::size_t coordinates = 0;
        if (w[1] == "tap") {
            a.kind = Kind::Tap;
            coordinates = 2;
            if (w.size() != 4)
                return fail("tap takes a point: <tick> tap <x> <y>");
        } else if (w[1] == "swipe") {
            a.kind = Kind::Swipe;
            coordinates = 4;
            if (w.size() != 6 && w.size() != 7)
                return fail(
                    "swipe takes two points and may take its length in ticks: "
                    "<tick> swipe <x1> <y1> <x2> <y2> [<ticks>]");
        } else {
            return fail(quoted(w[1]) + " is not an action (tap or swipe)");
        }
        double v[4] = {};
        // Coordinates come as x, y pairs, so even indexes are held against the width and odd ones
        // against the height. Both limits are inclusive: x = 768 is accepted.
        for (std::size_t i = 0; i < coordinates; ++i) {
            if (!decimal(w[2 + i], v[i]))
                return fail(quoted(w[2 + i]) + " is not a coordinate (a decimal number)");
            const bool isX = i % 2 == 0;
            const double limit = isX ? DESIGN_WIDTH : DESIGN_HEIGHT;
            if (v[i] < 0 || v[i] > limit)
                return fail(std::string(isX ? "x " : "y ") + number(v[i]) + " lies outside the " +
                            number(DESIGN_WIDTH) + " by " + number(DESIGN_HEIGHT) + " design space");
        }
        a.x1 = v[0];
        a.y1 = v[1];
        if (a.kind == Kind::Tap) {
            a.x2 = a.x1;
            a.y2 = a.y1;
            a.ticks = 1;
        } else {
            a.x2 = v[2];
            a.y2 = v[3];
            a.ticks = DEFAULT_SWIPE_TICKS;
            // Without a seventh word the default length set above stands.
            if (w.size() == 7 && !whole(w[6], 1, MAX_SWIPE_TICKS, a.ticks))
                return fail(quoted(w[6]) + " is not a swipe length (a whole number of ticks from 1 to " +
                            std::to_string(MAX_SWIPE_TICKS) + ")");
        }
        if (!script.actions_.empty()) {
            const Action& before = script.actions_.back();
            // A swipe at tick 10 lasting 6 ticks lifts at 16, so the next action may start at 17
            // at the earliest. Comparing with the last action alone is enough, as the earlier ones
            // passed the same test.
            if (a.tick <= before.endTick())
                return fail("tick " + std::to_string(a.tick) + " comes before the touch of line " +
                            std::to_string(before.line) + " has lifted (tick " +
                            std::to_string(before.endTick()) + ")");
        }
        script.actions_.push_back(a);
    }
    return script;
}

std::optional<LevelScript> LevelScript::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    // A failure to read the size sets ec, which the next test reports together with a missing
    // file.
    const auto size = regular ? std::filesystem::file_size(file, ec) : 0;
    if (!regular || ec) {
        error = file.string() + ": cannot be read (no such file)";
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        error = file.string() + ": cannot be read (larger than " + std::to_string(MAX_FILE_BYTES) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened.
    if (!in && !in.eof()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    auto script = parse(text.str(), error);
    if (!script)
        error = file.string() + ":" + error.substr(5);  // "line N: ..." -> "FILE:N: ..."
    return script;
}

// Spreads each action over its ticks. A tap at tick 5 gives Down at 5 and Up at 6. A swipe at tick
// 10 from x = 0 to x = 60 over 6 ticks gives Down at 10, Moves to 10, 20 and so on up to 60 at
// ticks 11 to 16, and Up at 16.
std::map<std::uint64_t, std::vector<LevelScript::Touch>> LevelScript::touches() const {
    std::map<std::uint64_t, std::vector<Touch>> out;
    for (const Action& a : actions_) {
        out[a.tick].push_back({Phase::Down, a.x1, a.y1});
        for (std::uint64_t k = 1; k <= a.ticks; ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(a.ticks);
            if (a.kind == Kind::Swipe)
                out[a.tick + k].push_back({Phase::Move, a.x1 + (a.x2 - a.x1) * f, a.y1 + (a.y2 - a.y1) * f});
        }
        // Added after the moves, so on a swipe's last tick the finger arrives before it lifts.
        out[a.endTick()].push_back({Phase::Up, a.x2, a.y2});
    }
    return out;
}
