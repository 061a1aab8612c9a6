#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where every log line of the program ends up. The default sink writes "[channel] message" to stderr;
// the game's trace module and tests replace it.
using LogSink = std::function<void(std::string_view channel, std::string_view message)>;

// Installs a sink and returns the previous one. An empty sink restores the stderr default.
LogSink setLogSink(LogSink sink);

// Writes one line through the current sink. Safe to call from any thread; lines are not interleaved.
void log(std::string_view channel, std::string_view message);

// Replaces the sink for one scope (tests) and restores the previous one on destruction.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink) : previous_(setLogSink(std::move(sink))) {}
    ~ScopedLogSink() { setLogSink(std::move(previous_)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink previous_;
};

}  // namespace platform
