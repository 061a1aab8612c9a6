#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {

// The kind of value a reader of a store expects under a key (LocalStore::get with a kind).
enum class StoreValueKind { Boolean, Number, Text, List, Object };

bool isOfKind(const nlohmann::json& value, StoreValueKind kind);

}  // namespace platform
