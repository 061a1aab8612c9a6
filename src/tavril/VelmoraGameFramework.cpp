#include "tavril/VelmoraGameFramework.h"

#include <cmath>

#include "platform/runtime/LocalStore.h"
#include "platform/runtime/Stage.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"

void VelmoraGameFramework::openStore() {
    storeFullName_ = stAppleId_ + STORE_SUFFIX;
    so_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, storeFullName_);
}

std::optional<nlohmann::json> VelmoraGameFramework::getLocalStore(const std::string& name) const {
    if (!so_)
        return std::nullopt;
    return so_->get(name);
}

bool VelmoraGameFramework::setLocalStore(const std::string& name, nlohmann::json value) {
    auto& trace = VelmoraTraceModule::instance();
    if (!so_) {
        trace.log({"Error VelmoraGameFramework: the store is not open, '" + name + "' is not saved"});
        return false;
    }
    if (!so_->set(name, std::move(value))) {
        trace.log({"Error VelmoraGameFramework: store '" + storeFullName_ + "' could not be written, '" +
                   name + "' is not saved"});
        return false;
    }
    return true;
}

std::uint32_t VelmoraGameFramework::getFramesBySeconds(double seconds) const {
    const double rate = stage_ ? stage_->frameRate() : 60.0;
    const double frames = std::floor(seconds * rate + 0.5);
    if (!(frames > 0))
        return 0;  // negative, zero or not a number
    if (frames >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(frames);
}

void VelmoraGameFramework::log(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(VelmoraTraceModule::SYSTEM, {nlohmann::json(values)});
}

VelmoraDevicesModule& VelmoraGameFramework::devices() {
    return VelmoraDevicesModule::instance();
}
