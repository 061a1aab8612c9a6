#include "tavril/extensions/VelmoraNotificationModule.h"

#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraNotificationModule::VelmoraNotificationModule(Token) {
    const std::string error = lookUp(EXTENSION);
    if (!error.empty()) {
        auto& trace = VelmoraTraceModule::instance();
        trace.log({error});
        trace.log({"Error INI Notification System. Exctension should be in PACKAGE"});
    }
}
