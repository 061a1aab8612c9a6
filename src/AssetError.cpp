/*
 * Holds the single registry of error pictures, created at the first call.
 */
#include "AssetError.h"

platform::ClassRegistry<AssetError>& AssetError::classes() {
    static platform::ClassRegistry<AssetError> registry;
    return registry;
}
