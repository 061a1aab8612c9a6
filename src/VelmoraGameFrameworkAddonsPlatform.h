#pragma once

#include <memory>
#include <string>

#include "platform/runtime/PlatformProfile.h"

namespace platform {
class NativeStage;
}
namespace pugi {
class xml_document;
}

// What the add-ons service knows of the platform it runs on: the runtime's profile and the platform tests
// decided from it, the native stage, the device's full-screen size and the application descriptor's values.
class VelmoraGameFrameworkAddonsPlatform {
  public:
    static constexpr const char* ANDROID = "android";
    static constexpr const char* IOS = "ios";
    static constexpr const char* WEB = "web";

    explicit VelmoraGameFrameworkAddonsPlatform(platform::PlatformProfile profile);

    const platform::PlatformProfile& profile() const { return profile_; }
    bool isAir() const;
    bool isFlashPlayer() const;
    bool isBrowser() const;
    bool isIOs(bool hard = true) const;
    bool isAndroid(bool hard = true) const;
    // "android", "ios" or "web", decided at construction.
    const std::string& os() const { return os_; }

    platform::NativeStage* stage() const { return stage_; }
    void setStage(platform::NativeStage* stage) { stage_ = stage; }

    // The device's full-screen size; starts as the profile's screen size.
    void setFullScreenSize(int width, int height);
    int fullScreenWidth() const { return fullScreenWidth_; }
    int fullScreenHeight() const { return fullScreenHeight_; }
    // Decided on the first read and kept: the device's shorter full-screen side is 768 or 1536.
    bool iPad();

    // Keeps the application descriptor and reads app_name (the lower-cased "id"), app_version
    // ("versionNumber") and the aspect ratio ("initialWindow"/"aspectRatio") from it.
    void setDescriptor(std::shared_ptr<const pugi::xml_document> descriptor);
    // The text of the descriptor's top-level child of that name; empty when there is none.
    std::string getAppProperty(const std::string& name) const;
    const std::string& app_name() const { return appName_; }
    const std::string& app_version() const { return appVersion_; }
    bool landscape() const { return aspectRatio_ == "landscape"; }
    bool portrait() const { return !landscape(); }

  private:
    platform::PlatformProfile profile_;
    std::string os_;
    platform::NativeStage* stage_ = nullptr;
    int fullScreenWidth_ = 0;
    int fullScreenHeight_ = 0;
    int iPad_ = -1;
    std::shared_ptr<const pugi::xml_document> descriptor_;
    std::string appName_;
    std::string appVersion_;
    std::string aspectRatio_;
};
