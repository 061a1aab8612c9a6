/*
 * Sends each log line to one process-wide sink, or to stderr while none is installed, holding a
 * single mutex over both the swap and the whole write.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Recursive, so a sink that itself logs on the same thread re-enters instead of deadlocking.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

void writeStderr(std::string_view channel, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void log(std::string_view channel, std::string_view message) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(channel, message);
    } else {
        writeStderr(channel, message);
    }
}

}  // namespace platform
