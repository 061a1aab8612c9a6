/*
 * Checks how the devices module turns an OS name, a version string and a scale factor into a
 * device name and performance and resolution classes, and how the vibration module behaves with
 * and without a working service. The classification table passes its inputs straight to ini(),
 * while a later test lets ini() collect them from the installed profile and the display layer. The
 * vibration test swaps in fakes through the extension registry and resets the module between
 * cases.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "platform/extensions/VibrationExtension.h"

namespace {

// The first three fields are the inputs to ini(), the last three the expected results.
struct DeviceCase {
    const char* osName;
    const char* version;
    double scaleFactor;
    const char* device;
    const char* performance;
    const char* resolution;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceCase; it makes a failing case readable by its inputs.
void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.osName << " / " << c.version << " / scale " << c.scaleFactor;
}

class Devices : public FrameworkFixture, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(Devices, Classification) {
    const auto& c = GetParam();
    auto& d = VelmoraDevicesModule::instance();
    d.ini(c.osName, c.version, c.scaleFactor);
    EXPECT_EQ(d.device(), c.device);
    // os() is expected to return the device name too, not the name of a platform.
    EXPECT_EQ(d.os(), c.device);
    EXPECT_EQ(d.performanceClass(), c.performance);
    EXPECT_EQ(d.resolutionClass(), c.resolution);
    // The expected flag comes from the class name: "ios_small_perf" lacks "high", so it must be
    // false, while "android_high_perf" gives true.
    EXPECT_EQ(d.isHighDevicePerfomance(), std::string(c.performance).find("high") != std::string::npos);
    EXPECT_EQ(d.isHighDeviceResolution(), std::string(c.resolution).find("high") != std::string::npos);
}

// The two iPad3,4 rows differ only in scale: 0.5 lowers the resolution class and leaves
// performance high. On the Android rows the same 0.5 lowers both.
INSTANTIATE_TEST_SUITE_P(
    Cases, Devices,
    ::testing::Values(
        // A low-performance model keeps the default resolution class.
        DeviceCase{"iPhone OS 6.1 iPhone4,1", "IOS 3,9", 1, "iphone4s", "ios_small_perf", "ios_high_res"},
        DeviceCase{"iPhone OS 7.0 iPad3,4", "IOS 3,9", 1, "ipad4", "ios_high_perf", "ios_high_res"},
        DeviceCase{"iPhone OS 7.0 iPad3,4", "IOS 3,9", 0.5, "ipad4", "ios_high_perf", "ios_small_res"},
        DeviceCase{"iPhone OS 9.0 iPad9,9", "IOS 3,9", 1, "ipad_unknown", "ios_high_perf", "ios_high_res"},
        DeviceCase{"iPhone OS 9.0 iPhone8,1", "IOS 3,9", 1, "iphone_unknown", "ios_high_perf",
                   "ios_high_res"},
        DeviceCase{"iPhone OS 6.0 iPod4,1", "IOS 3,9", 1, "ipod4g", "ios_small_perf", "ios_high_res"},
        DeviceCase{"iPhone OS 9.0 iPod7,1", "IOS 3,9", 1, "ipod_unknown", "ios_high_perf", "ios_high_res"},
        // A model word of no family leaves the device at its default, which is a high one.
        DeviceCase{"iPhone OS 9.0 Watch1,1", "IOS 3,9", 1, "ipad2", "ios_high_perf", "ios_high_res"},
        DeviceCase{"Linux 3.4.0", "AND 3,9", 1, "android_unknown", "android_high_perf", "android_high_res"},
        DeviceCase{"Linux 3.4.0", "AND 3,9", 0.5, "android_unknown", "android_small_perf",
                   "android_small_res"},
        // Web and desktop builds keep the defaults.
        DeviceCase{"Linux 6.1.0", "LNX 1,0,0,0", 1, "ipad2", "ios_high_perf", "ios_high_res"}));

class DevicesIni : public FrameworkFixture {};

TEST_F(DevicesIni, ReadsTheProfileAndTheLayersScale) {
    auto p = desktop();
    p.version = "AND 3,9";
    p.osName = "Linux 3.4.0";
    install(p);
    auto layer = std::make_shared<FakeDisplayLayer>();
    layer->scale_ = 0.5;
    VelmoraGameFrameworkAddons::instance().setTavril(layer);
    auto& d = VelmoraDevicesModule::instance();
    // The profile and the layer must be in place before this, since ini() without arguments reads
    // the OS name and version from one and the scale from the other.
    d.ini();
    EXPECT_EQ(d.device(), "android_unknown");
    EXPECT_EQ(d.scale(), 0.5);
    EXPECT_FALSE(d.isHighDevicePerfomance());
    EXPECT_TRUE(d.isAndroid());
    EXPECT_TRUE(logged("linux 3.4.0"));
    EXPECT_TRUE(logged("3.4.0"));
    // Compares addresses: the facade must hand out this same instance, not a copy.
    EXPECT_EQ(&VelmoraGameFramework::instance().devices(), &d);
}

// Records the durations it is asked for, and can refuse support or throw when questioned.
struct FakeVibration : platform::VibrationExtension {
    bool supported = true;
    bool throws = false;
    std::vector<int> calls;
    bool isSupported() const override {
        if (throws)
            throw std::runtime_error("no answer");
        return supported;
    }
    void vibrate(int ms) override { calls.push_back(ms); }
};

TEST_F(DevicesIni, VibrationUsesTheServiceOnlyWhenItSaysYes) {
    // No vibration service has been registered yet, so the call must pass quietly.
    auto& none = VelmoraGameFrameworkAddons::instance().vibration();
    EXPECT_FALSE(none.isSupport());
    none.vibtate();
    // Also keeps the loop below from passing merely because the log is empty.
    EXPECT_TRUE(messages().size() > 0);  // the add-ons' banner, and nothing from the module:
    for (const auto& m : messages()) EXPECT_EQ(m.find("Vibration"), std::string::npos) << m;

    struct Case {
        bool supported, throws;
        std::vector<int> calls;
    };
    // With support, the call without a duration arrives as 500 and the other as 30. In the last
    // case the service throws although supported is true, which must count as a no, so nothing
    // reaches it.
    for (const Case& c : {Case{true, false, {500, 30}}, Case{false, false, {}}, Case{true, true, {}}}) {
        // The reset and the registration both come before instance(), so that the module answers
        // for this case's fake and not for an earlier one.
        VelmoraVibrationModule::resetForTests();
        auto fake = std::make_shared<FakeVibration>();
        fake->supported = c.supported;
        fake->throws = c.throws;
        platform::ExtensionRegistry::instance().put(VelmoraVibrationModule::EXTENSION, fake);
        auto& v = VelmoraVibrationModule::instance();
        EXPECT_EQ(v.isSupport(), c.supported && !c.throws);
        v.vibtate();
        v.vibtate(30);
        EXPECT_EQ(fake->calls, c.calls);
    }
}

}  // namespace
