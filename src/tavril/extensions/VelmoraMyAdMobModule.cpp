#include "tavril/extensions/VelmoraMyAdMobModule.h"

VelmoraMyAdMobModule::VelmoraMyAdMobModule(Token) {}
