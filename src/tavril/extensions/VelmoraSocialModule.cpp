#include "tavril/extensions/VelmoraSocialModule.h"

#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraSocialModule::VelmoraSocialModule(Token) {}

void VelmoraSocialModule::ini() {
    const std::string error = lookUp(EXTENSION);
    if (!error.empty()) {
        VelmoraTraceModule::instance().log(
            {"VelmoraSocialModule::Error INI VelmoraSocialModule System. Exctension should be in PACKAGE",
             error});
    }
}
