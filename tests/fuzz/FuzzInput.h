#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"

// What every harness needs: the input as text, and the program's log lines kept quiet (a reader that
// logs each bad input would drown the fuzzer's own output).
namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void quietLogs() {
    static platform::ScopedLogSink quiet{[](std::string_view, std::string_view) {}};
}

}  // namespace fuzz
