#include "tavril/extensions/VelmoraUnity3dAdsModule.h"

VelmoraUnity3dAdsModule::VelmoraUnity3dAdsModule(Token) {
    lookUp(EXTENSION);
}
