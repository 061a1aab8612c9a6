/*
 * Gives callers one place to reach the add-ons' services. The plain accessors forward to the
 * module class's own static instance(), so the object stores no module and its only state is the
 * platform reference. The Facebook accessor uses that reference to choose between two connectors,
 * and the more-games call returns what the sprite class's create() gives. The language pair
 * forwards to the static phrase dictionary, so separate objects of this class share one current
 * language.
 */
#include "VelmoraGameFrameworkAddonsModules.h"

#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "VelmoraGameFrameworkAddonsPlatform.h"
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
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/view/VelmoraMoreGamesSprite.h"

// Keeps a reference, not a copy, so the platform object must outlive this one.
VelmoraGameFrameworkAddonsModules::VelmoraGameFrameworkAddonsModules(
    const VelmoraGameFrameworkAddonsPlatform& platform)
    : platform_(platform) {}

// Ownership stays with the module class here and in the accessors below: callers get a reference
// and must not delete it.
VelmoraSocialModule& VelmoraGameFrameworkAddonsModules::social() {
    return VelmoraSocialModule::instance();
}
VelmoraVibrationModule& VelmoraGameFrameworkAddonsModules::vibration() {
    return VelmoraVibrationModule::instance();
}
VelmoraNotificationModule& VelmoraGameFrameworkAddonsModules::notifications() {
    return VelmoraNotificationModule::instance();
}
VelmoraGameCenterModule& VelmoraGameFrameworkAddonsModules::gamecenter() {
    return VelmoraGameCenterModule::instance();
}
VelmoraGoogleGameServiceModule& VelmoraGameFrameworkAddonsModules::google_game_service() {
    return VelmoraGoogleGameServiceModule::instance();
}
VelmoraTraceModule& VelmoraGameFrameworkAddonsModules::trace_module() {
    return VelmoraTraceModule::instance();
}
VelmoraAdobeIAdsModule& VelmoraGameFrameworkAddonsModules::iads() {
    return VelmoraAdobeIAdsModule::instance();
}
VelmoraGCMModule& VelmoraGameFrameworkAddonsModules::gcm() {
    return VelmoraGCMModule::instance();
}
VelmoraIAdsModule& VelmoraGameFrameworkAddonsModules::iadsadobe() {
    return VelmoraIAdsModule::instance();
}
VelmoraMyAdMobModule& VelmoraGameFrameworkAddonsModules::myadmob() {
    return VelmoraMyAdMobModule::instance();
}
VelmoraUnity3dAdsModule& VelmoraGameFrameworkAddonsModules::unity3dads() {
    return VelmoraUnity3dAdsModule::instance();
}
VelmoraApiConnector& VelmoraGameFrameworkAddonsModules::apiConnector() {
    return VelmoraApiConnector::instance();
}
VelmoraInterstitialModule& VelmoraGameFrameworkAddonsModules::interstitial() {
    return VelmoraInterstitialModule::instance();
}
VelmoraRateBoxModule2& VelmoraGameFrameworkAddonsModules::ratebox() {
    return VelmoraRateBoxModule2::instance();
}
IVelmoraFaceBookInterface& VelmoraGameFrameworkAddonsModules::facebook() {
    // Tested on every call, with nothing cached. A player type of "Desktop" gives the mobile
    // connector; "StandAlone", "ActiveX" or "PlugIn" gives the web one.
    if (platform_.isAir())
        return VelmoraFaceBookMobile::instance();
    return VelmoraFaceBookWeb::instance();
}
VelmoraDevicesModule& VelmoraGameFrameworkAddonsModules::devices() {
    return VelmoraDevicesModule::instance();
}
// Keeps no copy of the pointer, and the caller supplies the orientation: it is not taken from the
// platform's landscape().
std::shared_ptr<VelmoraMoreGamesSprite> VelmoraGameFrameworkAddonsModules::getMoreGamesForm(bool landscape) {
    return VelmoraMoreGamesSprite::create(landscape);
}

// The reference comes straight from the dictionary, so take a copy to hold a value across a
// language change.
const std::string& VelmoraGameFrameworkAddonsModules::language() const {
    return VelmoraGameFrameworkAddonsLocalisation::language();
}
// The dictionary may settle on another entry than the code passed, with "ENG" as its fallback, so
// read language() afterwards for the result.
void VelmoraGameFrameworkAddonsModules::setLanguage(const std::string& code) {
    VelmoraGameFrameworkAddonsLocalisation::setLanguage(code);
}
