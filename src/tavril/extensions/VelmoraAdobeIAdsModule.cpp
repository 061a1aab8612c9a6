#include "tavril/extensions/VelmoraAdobeIAdsModule.h"

VelmoraAdobeIAdsModule::VelmoraAdobeIAdsModule(Token) {}
