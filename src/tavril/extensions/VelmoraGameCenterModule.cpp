#include "tavril/extensions/VelmoraGameCenterModule.h"

#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraGameCenterModule::VelmoraGameCenterModule(Token) {}

void VelmoraGameCenterModule::ini() {
    const std::string error = lookUp(EXTENSION);
    if (!error.empty()) {
        auto& trace = VelmoraTraceModule::instance();
        trace.log({error});
        trace.log({"GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"});
    }
}
