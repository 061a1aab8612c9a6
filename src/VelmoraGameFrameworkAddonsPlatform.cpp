/*
 * Answers platform questions from a stored runtime profile. The operating system text is fixed at
 * construction, while the player and system tests compare profile fields on each call. The
 * full-screen size can be replaced, but the iPad answer is kept from its first read. Setting a
 * descriptor refreshes the app name, version and aspect ratio together.
 */
#include "VelmoraGameFrameworkAddonsPlatform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/extensions/VelmoraTraceModule.h"

using namespace addons_support;

VelmoraGameFrameworkAddonsPlatform::VelmoraGameFrameworkAddonsPlatform(platform::PlatformProfile profile)
    : profile_(std::move(profile)),
      fullScreenWidth_(profile_.screenWidth),
      fullScreenHeight_(profile_.screenHeight) {
    const std::string versionText = lower(profile_.version);
    // Matches anywhere in the text, and "and" is tried first, so it wins if both occur.
    if (versionText.find("and") != std::string::npos) {
        os_ = ANDROID;
    } else if (versionText.find("ios") != std::string::npos) {
        os_ = IOS;
    } else {
        os_ = WEB;
    }
}

bool VelmoraGameFrameworkAddonsPlatform::isAir() const {
    return profile_.playerType == "Desktop";
}
bool VelmoraGameFrameworkAddonsPlatform::isFlashPlayer() const {
    return profile_.playerType == "StandAlone";
}
bool VelmoraGameFrameworkAddonsPlatform::isBrowser() const {
    return profile_.playerType == "ActiveX" || profile_.playerType == "PlugIn";
}
// With hard, the OS name must agree too, so os() can be "ios" while this is false.
bool VelmoraGameFrameworkAddonsPlatform::isIOs(bool hard) const {
    return firstWordUpper(profile_.version) == "IOS" &&
           (!hard || firstWordUpper(profile_.osName) == "IPHONE");
}
bool VelmoraGameFrameworkAddonsPlatform::isAndroid(bool hard) const {
    return firstWordUpper(profile_.version) == "AND" && (!hard || firstWordUpper(profile_.osName) == "LINUX");
}

// Call before the first iPad(): a decided answer is not reset here.
void VelmoraGameFrameworkAddonsPlatform::setFullScreenSize(int width, int height) {
    fullScreenWidth_ = width;
    fullScreenHeight_ = height;
}

bool VelmoraGameFrameworkAddonsPlatform::iPad() {
    if (iPad_ < 0) {
        // Using the shorter side ignores orientation: 1024x768 and 768x1024 both give 768.
        const int shorter = std::min(fullScreenWidth_, fullScreenHeight_);
        iPad_ = (shorter == 768 || shorter == 1536) ? 1 : 0;
        VelmoraTraceModule::instance().log({"fullScreen", fullScreenWidth_, fullScreenHeight_, "stage",
                                            stage_ ? stage_->width() : 0, stage_ ? stage_->height() : 0});
    }
    return iPad_ == 1;
}

void VelmoraGameFrameworkAddonsPlatform::setDescriptor(std::shared_ptr<const pugi::xml_document> descriptor) {
    // Stored first because getAppProperty() reads it; a null descriptor empties the values.
    descriptor_ = std::move(descriptor);
    appName_ = lower(getAppProperty("id"));
    appVersion_ = getAppProperty("versionNumber");
    aspectRatio_.clear();
    if (descriptor_)
        aspectRatio_ =
            nodeText(child(child(descriptor_->document_element(), "initialWindow"), "aspectRatio"));
}

std::string VelmoraGameFrameworkAddonsPlatform::getAppProperty(const std::string& name) const {
    if (!descriptor_)
        return {};
    auto node = child(descriptor_->document_element(), name);
    // An unsuitable node gives the same empty text as a missing descriptor.
    return hasDirectTextOnly(node) ? nodeText(node) : std::string();
}
