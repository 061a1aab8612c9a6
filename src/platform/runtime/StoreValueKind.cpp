/*
 * Maps each expected kind to the JSON library's own type test, without conversion: the string "1"
 * is no Number, and null matches no kind.
 */
#include "platform/runtime/StoreValueKind.h"

#include <nlohmann/json.hpp>

namespace platform {

bool isOfKind(const nlohmann::json& value, StoreValueKind kind) {
    switch (kind) {
        case StoreValueKind::Boolean:
            return value.is_boolean();
        case StoreValueKind::Number:
            // True for integers and floating-point values alike.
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
