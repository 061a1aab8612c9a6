#pragma once

#include <string>

#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraSingleton.h"

// Which device the program runs on, sorted into a performance class and a resolution class. The add-ons
// start it once (ini); nothing in the game changes its behaviour by the answers. It announces no events.
class VelmoraDevicesModule : public VelmoraSingleton<VelmoraDevicesModule>, public VelmoraEventBus {
  public:
    static constexpr const char* OS_IOS_HIGH_PERFOMANCE = "ios_high_perf";
    static constexpr const char* OS_IOS_LOW_PERFOMANCE = "ios_small_perf";
    static constexpr const char* OS_ANDROID_HIGH_PERFOMANCE = "android_high_perf";
    static constexpr const char* OS_ANDROID_LOW_PERFOMANCE = "android_small_perf";
    static constexpr const char* OS_IOS_HIGH_RESOLUTION = "ios_high_res";
    static constexpr const char* OS_IOS_LOW_RESOLUTION = "ios_small_res";
    static constexpr const char* OS_ANDROID_HIGH_RESOLUTION = "android_high_res";
    static constexpr const char* OS_ANDROID_LOW_RESOLUTION = "android_small_res";

    static constexpr const char* IPAD1 = "ipad1";
    static constexpr const char* IPAD2 = "ipad2";
    static constexpr const char* IPAD3 = "ipad3";
    static constexpr const char* IPAD4 = "ipad4";
    static constexpr const char* IPAD_UNKNOWN = "ipad_unknown";
    static constexpr const char* IPHONE = "iphone";
    static constexpr const char* IPHONE3G = "iphone3g";
    static constexpr const char* IPHONE3GS = "iphone3gs";
    static constexpr const char* IPHONE4 = "iphone4";
    static constexpr const char* IPHONE4S = "iphone4s";
    static constexpr const char* IPHONE5 = "iphone5";
    static constexpr const char* IPHONE5C = "iphone5c";
    static constexpr const char* IPHONE5S = "iphone5s";
    static constexpr const char* IPHONE_UNKNOWN = "iphone_unknown";
    static constexpr const char* IPOD1G = "ipod1g";
    static constexpr const char* IPOD2G = "ipod2g";
    static constexpr const char* IPOD3G = "ipod3g";
    static constexpr const char* IPOD4G = "ipod4g";
    static constexpr const char* IPOD5G = "ipod5g";
    static constexpr const char* IPOD_UNKNOWN = "ipod_unknown";
    static constexpr const char* ANDROID_UNKNOWN = "android_unknown";

    explicit VelmoraDevicesModule(Token) {}

    // Classifies the device from the runtime's OS and version texts (the installed environment's
    // profile) and the display layer's content scale factor (1 while there is no display layer yet).
    void ini();
    // The same from given facts.
    void ini(const std::string& osName, const std::string& versionString, double contentScaleFactor);

    const std::string& device() const { return device_; }
    const std::string& os() const { return device_; }
    const std::string& performanceClass() const { return performance_; }
    const std::string& resolutionClass() const { return resolution_; }
    bool isHighDevicePerfomance() const;
    bool isHighDeviceResolution() const;
    bool isIOs() const;
    bool isAndroid() const;
    // 0.5 when the content scale factor is at most 0.5, else 1.
    double scale() const { return contentScale_ <= 0.5 ? 0.5 : 1.0; }

  private:
    std::string device_ = IPAD2;
    std::string performance_ = OS_IOS_HIGH_PERFOMANCE;
    std::string resolution_ = OS_IOS_HIGH_RESOLUTION;
    std::string version_;
    double contentScale_ = 1.0;
};
