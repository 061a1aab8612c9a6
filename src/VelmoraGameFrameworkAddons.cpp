// VelmoraGameFrameworkAddons: The service itself: its making, the platform tests and the start-up values. The
// other concepts are in VelmoraGameFrameworkAddons<Concept>.cpp.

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

VelmoraGameFrameworkAddons::VelmoraGameFrameworkAddons(Token)
    : profile_(VelmoraEnvironment::current().profile),
      fullScreenWidth_(profile_.screenWidth),
      fullScreenHeight_(profile_.screenHeight),
      loader_(*VelmoraEnvironment::current().queue) {
    const auto& env = VelmoraEnvironment::current();
    loader_.setPackageDir(env.packageDir);
    moreGamesUrl_ = env.moreGamesUrl;

    auto& trace = VelmoraTraceModule::instance();
    trace.log({"-------------VelmoraGameFrameworkAddon v", version, " Tavril:", "none"});
    trace.log({"isAir", isAir()});
    trace.log({"isFlashPlayer", isFlashPlayer()});
    trace.log({"isBrowser", isBrowser()});
    trace.log({"isOther", profile_.playerType == "External"});
    trace.log({"isIOs", isIOs()});
    trace.log({"isAndroid", isAndroid()});
    trace.log({profile_.version});
    trace.log({"-------------"});
    if (!profile_.runtimeVersion.empty())
        trace.log({profile_.runtimeVersion});
    trace.log({"-------------"});

    const std::string versionText = lower(profile_.version);
    if (versionText.find("and") != std::string::npos) {
        os_ = ANDROID;
    } else if (versionText.find("ios") != std::string::npos) {
        os_ = IOS;
    } else {
        os_ = WEB;
    }
}

VelmoraGameFrameworkAddons::~VelmoraGameFrameworkAddons() = default;

// --- platform tests -----------------------------------------------------------------------------------

bool VelmoraGameFrameworkAddons::isAir() const {
    return profile_.playerType == "Desktop";
}
bool VelmoraGameFrameworkAddons::isFlashPlayer() const {
    return profile_.playerType == "StandAlone";
}
bool VelmoraGameFrameworkAddons::isBrowser() const {
    return profile_.playerType == "ActiveX" || profile_.playerType == "PlugIn";
}
bool VelmoraGameFrameworkAddons::isIOs(bool hard) const {
    return firstWordUpper(profile_.version) == "IOS" &&
           (!hard || firstWordUpper(profile_.osName) == "IPHONE");
}
bool VelmoraGameFrameworkAddons::isAndroid(bool hard) const {
    return firstWordUpper(profile_.version) == "AND" && (!hard || firstWordUpper(profile_.osName) == "LINUX");
}

bool VelmoraGameFrameworkAddons::iPad() {
    if (iPad_ < 0) {
        const int shorter = std::min(fullScreenWidth_, fullScreenHeight_);
        iPad_ = (shorter == 768 || shorter == 1536) ? 1 : 0;
        VelmoraTraceModule::instance().log({"fullScreen", fullScreenWidth_, fullScreenHeight_, "stage",
                                            stage_ ? stage_->width() : 0, stage_ ? stage_->height() : 0});
    }
    return iPad_ == 1;
}

// --- start-up values ----------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::setStage(platform::NativeStage* stage) {
    stage_ = stage;
}

void VelmoraGameFrameworkAddons::setDescriptor(std::shared_ptr<const pugi::xml_document> descriptor) {
    descriptor_ = std::move(descriptor);
    appName_ = lower(getAppProperty("id"));
    appVersion_ = getAppProperty("versionNumber");
    aspectRatio_.clear();
    if (descriptor_)
        aspectRatio_ =
            nodeText(child(child(descriptor_->document_element(), "initialWindow"), "aspectRatio"));
}

std::string VelmoraGameFrameworkAddons::getAppProperty(const std::string& name) const {
    if (!descriptor_)
        return {};
    auto node = child(descriptor_->document_element(), name);
    return hasDirectTextOnly(node) ? nodeText(node) : std::string();
}

void VelmoraGameFrameworkAddons::setTavril(std::shared_ptr<IDisplayLayer> layer) {
    tavril_ = std::move(layer);
    displayDelays_.detach();
    fade_.disconnect();
    contextCreated_.disconnect();
    contextError_.disconnect();
    displayPulse_.disconnect();
    inDisplayFrame_ = false;
    if (tavril_) {
        // Runs before the delay driver's own listener: the frame's pulse ends the frame under way.
        displayPulse_ = tavril_->frames().connect([this] { inDisplayFrame_ = false; });
    }
}

void VelmoraGameFrameworkAddons::setTavril(std::shared_ptr<IDisplayLayer> layer,
                                           platform::Signal<>* contextCreated,
                                           platform::Signal<>* contextError) {
    setTavril(std::move(layer));
    // Multi-touch simulation, error checking and anti-aliasing have no counterpart: touches are single,
    // the renderer reports its own failures and draws at full quality.
    if (contextError) {
        contextError_ = contextError->connect(
            [this] { dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_ERROR); });
    }
    if (contextCreated)
        contextCreated_ = contextCreated->connect([this] { this->contextCreated(); });
}

void VelmoraGameFrameworkAddons::setFullScreenSize(int width, int height) {
    fullScreenWidth_ = width;
    fullScreenHeight_ = height;
}
