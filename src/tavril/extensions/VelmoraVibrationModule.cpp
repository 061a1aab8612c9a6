/*
 * Forwards vibration requests to a service looked up at construction, and treats a missing or
 * throwing service as unsupported.
 */
#include "tavril/extensions/VelmoraVibrationModule.h"

#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/VibrationExtension.h"

VelmoraVibrationModule::VelmoraVibrationModule(Token)
    : service_(platform::ExtensionRegistry::instance().findAs<platform::VibrationExtension>(EXTENSION)) {}

bool VelmoraVibrationModule::isSupport() const {
    if (!service_)
        return false;
    try {
        return service_->isSupported();
    } catch (...) {
        return false;
    }
}

void VelmoraVibrationModule::vibtate(int milliseconds) {
    // Passing this check means service_ is not null, so the call below can use it directly.
    if (!isSupport())
        return;
    try {
        service_->vibrate(milliseconds);
    } catch (...) {
        // A failing service changes nothing for the game.
    }
}
