// VelmoraGameFrameworkAddons: The add-ons' own store. The facade is declared in VelmoraGameFrameworkAddons.h.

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
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

using namespace addons_support;

// --- store --------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::openStore() {
    storeName_ = appName_ + STORE_SUFFIX;
    store_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, storeName_);
}

bool VelmoraGameFrameworkAddons::setLocalStore(const std::string& key, nlohmann::json value) {
    auto& trace = VelmoraTraceModule::instance();
    if (!store_) {
        trace.log({"Error VelmoraGameFrameworkAddons: the store is not open, '" + key + "' is not saved"});
        return false;
    }
    if (!store_->set(key, std::move(value))) {
        trace.log({"Error VelmoraGameFrameworkAddons: store '" + storeName_ + "' could not be written, '" +
                   key + "' is not saved"});
        return false;
    }
    return true;
}

std::optional<nlohmann::json> VelmoraGameFrameworkAddons::getLocalStore(const std::string& key) const {
    if (!store_)
        return std::nullopt;
    return store_->get(key);
}
