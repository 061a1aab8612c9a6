// The web API's replies: a reply is taken only as a JSON object or array within the depth limit, and what
// is taken reads back the same when written out again (the game stores and resends parts of it).
#include "fuzz/FuzzInput.h"
#include "tavril/extensions/VelmoraApiConnector.h"

#include <nlohmann/json.hpp>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const auto reply = VelmoraApiConnector::parseReply(fuzz::text(data, size));
    if (!reply)
        return 0;
    check(reply->is_object() || reply->is_array());
    const auto again = VelmoraApiConnector::parseReply(reply->dump());
    check(again && *again == *reply);
    return 0;
}
