#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

// The ordered list of values a screen request carries to the new screen (the help page for "help", the
// stars for "complete"); none when the request carries nothing.
using FormParams = std::vector<nlohmann::json>;
using OptionalFormParams = std::optional<FormParams>;
