/*
 * Keeps JSON values by key in a local store named after the application. open has to come before
 * set and get, which both depend on the handle it obtains; set reports failure by its return value
 * and a log line.
 */
#include "VelmoraGameFrameworkAddonsStore.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/LocalStore.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraGameFrameworkAddonsStore::VelmoraGameFrameworkAddonsStore() = default;
VelmoraGameFrameworkAddonsStore::~VelmoraGameFrameworkAddonsStore() = default;

void VelmoraGameFrameworkAddonsStore::open(const std::string& appName) {
    name_ = appName + STORE_SUFFIX;
    store_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, name_);
}

bool VelmoraGameFrameworkAddonsStore::set(const std::string& key, nlohmann::json value) {
    auto& trace = VelmoraTraceModule::instance();
    if (!store_) {
        trace.log({"Error VelmoraGameFrameworkAddons: the store is not open, '" + key + "' is not saved"});
        return false;
    }
    if (!store_->set(key, std::move(value))) {
        trace.log({"Error VelmoraGameFrameworkAddons: store '" + name_ + "' could not be written, '" + key +
                   "' is not saved"});
        return false;
    }
    return true;
}

std::optional<nlohmann::json> VelmoraGameFrameworkAddonsStore::get(const std::string& key) const {
    // A store that is not open gives an empty result without a log line; isOpen lets a caller
    // check for that case.
    if (!store_)
        return std::nullopt;
    return store_->get(key);
}
