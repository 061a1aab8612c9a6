#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "tavril/extensions/VelmoraTraceModule.h"

// A plain debug trace line, written whatever categories are enabled: the texts of the values separated by
// single spaces, as the trace module writes them, on the channel "debug".
void velmoraDebugTrace(const std::vector<nlohmann::json>& values);

// The text of the exception being handled (for the trace lines that carry the error).
inline std::string velmoraErrorText(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}
