#include "tavril/extensions/VelmoraRateBoxModule2.h"

#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraRateBoxModule2::VelmoraRateBoxModule2(Token) {}

void VelmoraRateBoxModule2::ini() {
    const std::string error = lookUp(EXTENSION);
    if (!error.empty()) {
        VelmoraTraceModule::instance().log(
            {"RateBox::Error INI RateBox System. Exctension should be in PACKAGE", error});
    }
}
