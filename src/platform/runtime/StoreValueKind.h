#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The kind of value a reader of a store expects under a key (LocalStore::get with a kind).
enum class StoreValueKind { Boolean, Number, Text, List, Object };

inline bool isOfKind(const nlohmann::json& value, StoreValueKind kind) {
    switch (kind) {
        case StoreValueKind::Boolean:
            return value.is_boolean();
        case StoreValueKind::Number:
            return value.is_number();
        case StoreValueKind::Text:
            return value.is_string();
        case StoreValueKind::List:
            return value.is_array();
        case StoreValueKind::Object:
            return value.is_object();
    }
    return false;
}

}  // namespace platform
