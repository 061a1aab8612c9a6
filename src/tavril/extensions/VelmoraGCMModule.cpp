#include "tavril/extensions/VelmoraGCMModule.h"

VelmoraGCMModule::VelmoraGCMModule(Token) {}
