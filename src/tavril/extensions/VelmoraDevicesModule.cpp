/*
 * Sorts the running device into a device name, a performance class and a resolution class. The
 * short ini gathers the facts from the environment and the display layer and hands them to the
 * long one, which tells iOS from Android by the version text, finds the model in the OS text and
 * stores the results in fields. The yes-or-no questions about the classes read those fields, so
 * before ini they answer from the defaults.
 */
#include "tavril/extensions/VelmoraDevicesModule.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "VelmoraGameFrameworkAddons.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Reading with >> skips leading blanks and stops at the next one: "iOS 9.1" gives "IOS". An empty
// or blank text gives an empty word, which matches neither platform.
std::string firstWordUpper(const std::string& s) {
    std::istringstream in(s);
    std::string word;
    in >> word;
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return word;
}

// The keys are lower case because ini looks the model up in the lowered OS text; a key with
// capitals would not be found.
const std::map<std::string, const char*>& modelTable() {
    using M = VelmoraDevicesModule;
    static const std::map<std::string, const char*> table = {
        {"ipad1,1", M::IPAD1},      {"ipad2,1", M::IPAD2},       {"ipad2,2", M::IPAD2},
        {"ipad2,3", M::IPAD2},      {"ipad2,4", M::IPAD2},       {"ipad3,1", M::IPAD3},
        {"ipad3,2", M::IPAD3},      {"ipad3,3", M::IPAD3},       {"ipad3,4", M::IPAD4},
        {"ipad3,5", M::IPAD4},      {"ipad3,6", M::IPAD4},       {"iphone1,1", M::IPHONE},
        {"iphone1,2", M::IPHONE3G}, {"iphone2,1", M::IPHONE3GS}, {"iphone3,1", M::IPHONE4},
        {"iphone3,2", M::IPHONE4},  {"iphone3,3", M::IPHONE4},   {"iphone4,1", M::IPHONE4S},
        {"iphone5,1", M::IPHONE5},  {"iphone5,2", M::IPHONE5},   {"iphone5,3", M::IPHONE5C},
        {"iphone5,4", M::IPHONE5S}, {"ipod1,1", M::IPOD1G},      {"ipod2,1", M::IPOD2G},
        {"ipod3,1", M::IPOD3G},     {"ipod4,1", M::IPOD4G},      {"ipod5,1", M::IPOD5G},
    };
    return table;
}

bool highPerformance(const std::string& device) {
    using M = VelmoraDevicesModule;
    // The unknown iOS names count as high: "iphone9,1" is not in the table, becomes IPHONE_UNKNOWN
    // and lands in the high class.
    static const std::set<std::string> high = {M::IPHONE5, M::IPHONE5S,     M::IPHONE5C, M::IPHONE_UNKNOWN,
                                               M::IPOD5G,  M::IPOD_UNKNOWN, M::IPAD2,    M::IPAD3,
                                               M::IPAD4,   M::IPAD_UNKNOWN};
    return high.count(device) > 0;
}

}  // namespace

void VelmoraDevicesModule::ini() {
    double scaleFactor = 1.0;
    if (VelmoraGameFrameworkAddons::exists()) {
        if (auto* layer = VelmoraGameFrameworkAddons::instance().tavril())
            scaleFactor = layer->contentScaleFactor();
    }
    const auto& profile = VelmoraEnvironment::current().profile;
    ini(profile.osName, profile.version, scaleFactor);
}

void VelmoraDevicesModule::ini(const std::string& osName, const std::string& versionString,
                               double contentScaleFactor) {
    // isIOs, isAndroid and scale read these two fields, so both must be stored before the branches
    // below.
    version_ = versionString;
    contentScale_ = contentScaleFactor;
    auto& trace = VelmoraTraceModule::instance();

    const std::string os = lower(osName);
    trace.log({os});
    const auto space = os.find_last_of(' ');
    // The model is what follows the last space: "iphone os 9.1 iphone5,1" gives "iphone5,1".
    const std::string model = space == std::string::npos ? os : os.substr(space + 1);
    trace.log({model});

    if (isIOs()) {
        auto it = modelTable().find(model);
        if (it != modelTable().end()) {
            device_ = it->second;
        } else if (model.find("iphone") != std::string::npos) {
            device_ = IPHONE_UNKNOWN;
        } else if (model.find("ipad") != std::string::npos) {
            device_ = IPAD_UNKNOWN;
        } else if (model.find("ipod") != std::string::npos) {
            device_ = IPOD_UNKNOWN;
        }
        // If nothing above matched, device_ still holds its earlier value (IPAD2 at first) and is
        // classed by that.
        performance_ = highPerformance(device_) ? OS_IOS_HIGH_PERFOMANCE : OS_IOS_LOW_PERFOMANCE;
        if (performance_ == OS_IOS_HIGH_PERFOMANCE) {
            resolution_ = scale() == 1.0 ? OS_IOS_HIGH_RESOLUTION : OS_IOS_LOW_RESOLUTION;
        }
    } else if (isAndroid()) {
        device_ = ANDROID_UNKNOWN;
        // Android models are not told apart; the scale alone sets both classes. A factor of 0.5
        // gives low for both, 0.75 gives scale 1 and high.
        const bool high = scale() == 1.0;
        resolution_ = high ? OS_ANDROID_HIGH_RESOLUTION : OS_ANDROID_LOW_RESOLUTION;
        performance_ = high ? OS_ANDROID_HIGH_PERFOMANCE : OS_ANDROID_LOW_PERFOMANCE;
    }
}

bool VelmoraDevicesModule::isHighDevicePerfomance() const {
    return performance_ == OS_IOS_HIGH_PERFOMANCE || performance_ == OS_ANDROID_HIGH_PERFOMANCE;
}

bool VelmoraDevicesModule::isHighDeviceResolution() const {
    return resolution_ == OS_IOS_HIGH_RESOLUTION || resolution_ == OS_ANDROID_HIGH_RESOLUTION;
}

bool VelmoraDevicesModule::isIOs() const {
    return firstWordUpper(version_) == "IOS";
}
bool VelmoraDevicesModule::isAndroid() const {
    return firstWordUpper(version_) == "AND";
}
