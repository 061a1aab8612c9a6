// VelmoraGameFrameworkAddons: Frame delays in display-layer and native frames. The facade is declared in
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
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

using namespace addons_support;

// --- delays -------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::delay(std::function<void()> function, std::uint32_t frames,
                                       VelmoraDelayDriver::Guard guard) {
    // During a display frame the pulse that ends it must not count for the new delay.
    if (inDisplayFrame_)
        frames = std::max<std::uint32_t>(frames, 1) + 1;
    displayDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddons::delayNative(std::function<void()> function, std::uint32_t frames,
                                             VelmoraDelayDriver::Guard guard) {
    nativeDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddons::attachDelayDrivers(
    platform::Signal<const platform::FrameInfo&>& nativeFrames) {
    if (tavril_) {
        IDisplayLayer* layer = tavril_.get();
        displayDelays_.attach(layer->frames(), [layer] { return layer->isRunning(); });
    }
    nativeDelays_.attach(nativeFrames);
}
