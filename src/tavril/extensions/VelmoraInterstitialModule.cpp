#include "tavril/extensions/VelmoraInterstitialModule.h"

VelmoraInterstitialModule::VelmoraInterstitialModule(Token) {}
