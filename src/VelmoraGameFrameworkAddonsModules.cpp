// VelmoraGameFrameworkAddons: The service modules and the phrase language. The facade is declared in
// VelmoraGameFrameworkAddons.h.

#include "VelmoraGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/base/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/extensions/VelmoraAdobeIAdsModule.h"
#include "tavril/extensions/VelmoraApiConnector.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraFaceBookMobile.h"
#include "tavril/extensions/VelmoraFaceBookWeb.h"
#include "tavril/extensions/VelmoraGCMModule.h"
#include "tavril/extensions/VelmoraGameCenterModule.h"
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"
#include "tavril/extensions/VelmoraIAdsModule.h"
#include "tavril/extensions/VelmoraInterstitialModule.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/view/VelmoraMoreGamesSprite.h"
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

using namespace addons_support;

// --- modules ------------------------------------------------------------------------------------------

VelmoraSocialModule& VelmoraGameFrameworkAddons::social() {
    return VelmoraSocialModule::instance();
}
VelmoraVibrationModule& VelmoraGameFrameworkAddons::vibration() {
    return VelmoraVibrationModule::instance();
}
VelmoraNotificationModule& VelmoraGameFrameworkAddons::notifications() {
    return VelmoraNotificationModule::instance();
}
VelmoraGameCenterModule& VelmoraGameFrameworkAddons::gamecenter() {
    return VelmoraGameCenterModule::instance();
}
VelmoraGoogleGameServiceModule& VelmoraGameFrameworkAddons::google_game_service() {
    return VelmoraGoogleGameServiceModule::instance();
}
VelmoraTraceModule& VelmoraGameFrameworkAddons::trace_module() {
    return VelmoraTraceModule::instance();
}
VelmoraAdobeIAdsModule& VelmoraGameFrameworkAddons::iads() {
    return VelmoraAdobeIAdsModule::instance();
}
VelmoraGCMModule& VelmoraGameFrameworkAddons::gcm() {
    return VelmoraGCMModule::instance();
}
VelmoraIAdsModule& VelmoraGameFrameworkAddons::iadsadobe() {
    return VelmoraIAdsModule::instance();
}
VelmoraMyAdMobModule& VelmoraGameFrameworkAddons::myadmob() {
    return VelmoraMyAdMobModule::instance();
}
VelmoraUnity3dAdsModule& VelmoraGameFrameworkAddons::unity3dads() {
    return VelmoraUnity3dAdsModule::instance();
}
VelmoraApiConnector& VelmoraGameFrameworkAddons::apiConnector() {
    return VelmoraApiConnector::instance();
}
VelmoraInterstitialModule& VelmoraGameFrameworkAddons::interstitial() {
    return VelmoraInterstitialModule::instance();
}
VelmoraRateBoxModule2& VelmoraGameFrameworkAddons::ratebox() {
    return VelmoraRateBoxModule2::instance();
}
IVelmoraFaceBookInterface& VelmoraGameFrameworkAddons::facebook() {
    if (isAir())
        return VelmoraFaceBookMobile::instance();
    return VelmoraFaceBookWeb::instance();
}
VelmoraDevicesModule& VelmoraGameFrameworkAddons::devices() {
    return VelmoraDevicesModule::instance();
}
std::shared_ptr<VelmoraMoreGamesSprite> VelmoraGameFrameworkAddons::getMoreGamesForm(bool landscape) {
    return VelmoraMoreGamesSprite::create(landscape);
}

const std::string& VelmoraGameFrameworkAddons::language() const {
    return VelmoraGameFrameworkAddonsLocalisation::language();
}
void VelmoraGameFrameworkAddons::setLanguage(const std::string& code) {
    VelmoraGameFrameworkAddonsLocalisation::setLanguage(code);
}
