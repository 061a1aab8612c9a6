#include "tavril/extensions/VelmoraIAdsModule.h"

VelmoraIAdsModule::VelmoraIAdsModule(Token) {}
