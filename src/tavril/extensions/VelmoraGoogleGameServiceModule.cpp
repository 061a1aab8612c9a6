#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"

#include "platform/base/Log.h"

VelmoraGoogleGameServiceModule::VelmoraGoogleGameServiceModule(Token) {
    init();
}

void VelmoraGoogleGameServiceModule::init() {
    const std::string error = lookUp(EXTENSION);
    if (!error.empty()) {
        platform::log("debug", "VelmoraGoogleGameServiceModule " + error);
    }
}
