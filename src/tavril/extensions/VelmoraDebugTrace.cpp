/*
 * Builds one debug line from JSON values; values whose text is empty add no leading space.
 */
#include "tavril/extensions/VelmoraDebugTrace.h"

#include <nlohmann/json.hpp>

void velmoraDebugTrace(const std::vector<nlohmann::json>& values) {
    std::string line;
    for (const auto& v : values) {
        if (!line.empty())
            line += ' ';
        line += VelmoraTraceModule::text(v);
    }
    platform::log("debug", line);
}
