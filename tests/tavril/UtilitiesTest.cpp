/*
 * Checks the stateless helpers of the add-ons class (colour arithmetic, image average, time texts)
 * with tables of inputs and results, then a few methods that act on their surroundings: opening
 * addresses, tracing memory and fading the stage colour. The second group uses the framework
 * fixture and swaps in a fake opener, memory reading or display layer, so the effects can be read
 * back from recorded calls and log lines.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "platform/runtime/UrlOpener.h"

namespace {

using A = VelmoraGameFrameworkAddons;

TEST(Colours, ChannelArithmetic) {
    EXPECT_EQ(A::extractRed(0x123456), 0x12u);
    EXPECT_EQ(A::extractGreen(0x123456), 0x34u);
    EXPECT_EQ(A::extractBlue(0x123456), 0x56u);
    EXPECT_EQ(A::combineRGB(0x12, 0x34, 0x56), 0x123456u);
    // Fractions are cut off, not rounded: 18.9, 52.2 and 86.7 become 18, 52 and 86, which are
    // 0x12, 0x34 and 0x56.
    EXPECT_EQ(A::rgbToHex(18.9, 52.2, 86.7), 0x123456u);
    EXPECT_EQ(A::hexToRgb(0x123456), (A::Rgb{0x12, 0x34, 0x56}));
    struct Case {
        bool brighten;
        std::uint32_t colour;
        double percent;
        std::uint32_t result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Brightening moves a channel towards 255 and darkening towards 0. Half of 255 is 127.5 and
    // rounds up to 128, or 0x80, in both directions. Percentages outside 0 to 100 act like the
    // nearer limit, and NaN leaves the colour as it was.
    for (const Case& c : {Case{true, 0x000000, 50, 0x808080}, Case{false, 0xFFFFFF, 50, 0x808080},
                          Case{true, 0x000000, 150, 0xFFFFFF}, Case{true, 0x102030, 100, 0xFFFFFF},
                          Case{false, 0x102030, 150, 0x000000}, Case{true, 0x102030, -20, 0x102030},
                          Case{true, 0x102030, nan, 0x102030}, Case{false, 0x102030, nan, 0x102030}}) {
        EXPECT_EQ(c.brighten ? A::brightenColor(c.colour, c.percent) : A::darkenColor(c.colour, c.percent),
                  c.result)
            << std::hex << c.colour << " " << c.percent;
    }
}

TEST(Colours, AverageOfTheSampleGrid) {
    platform::Bitmap one{1, 1, {10, 20, 30, 255}};
    EXPECT_EQ(A::getColorAverage(one), 0x0A141Eu);
    // 5 x 5, every sample a pixel; one white pixel among black ones: 255 / 25 = 10.2 -> 10.
    platform::Bitmap grid{5, 5, std::vector<std::uint8_t>(5 * 5 * 4, 0)};
    // Sets red, green and blue of the pixel in column 3, row 2, whose bytes start at (2 * 5 + 3) *
    // 4 = 52. Alpha stays 0 throughout the grid, so the result also shows that transparent pixels
    // count in full.
    for (int i = 0; i < 3; ++i) grid.rgba[(2 * 5 + 3) * 4 + i] = 255;
    EXPECT_EQ(A::getColorAverage(grid), 0x0A0A0Au);
}

TEST(TimeTexts, Table) {
    struct Case {
        double seconds;
        int detail;
        const char* text;
        const char* minutes;
    };
    // 3725 seconds are 1 h 2 min 5 s. Detail 2 gives hours, minutes and seconds, detail 0 the
    // seconds within the minute, and the other values used, 1 and 3, minutes and seconds. Minutes
    // are those within the hour, so 36000 with detail 1 reads "0:00". The second function differs
    // at detail 2, where it leaves the hours out. Fractions of a second are dropped.
    for (const Case& c :
         {Case{3725, 2, "1:02:05", "02:05"}, Case{3725, 1, "2:05", "2:05"}, Case{3725, 0, "5", "5"},
          Case{59.9, 2, "0:00:59", "00:59"}, Case{59.9, 1, "0:59", "0:59"}, Case{59.9, 0, "59", "59"},
          Case{600, 2, "0:10:00", "10:00"}, Case{600, 1, "10:00", "10:00"}, Case{600, 0, "0", "0"},
          Case{36000, 1, "0:00", "0:00"}, Case{3725, 3, "2:05", "2:05"}}) {
        EXPECT_EQ(A::getTimeFormat(c.seconds, c.detail), c.text) << c.seconds << " " << c.detail;
        EXPECT_EQ(A::getTimeFormatMinures(c.seconds, c.detail), c.minutes) << c.seconds << " " << c.detail;
    }
}

class Utilities : public FrameworkFixture {
  protected:
    void TearDown() override {
        // The opener is global and the test's lambda refers to a local vector, so it must not stay
        // installed once the test is over.
        platform::setUrlOpener({});
        FrameworkFixture::TearDown();
    }
};

TEST_F(Utilities, GetUrlOpensWebAddressesOnlyAndLogsARefusal) {
    std::vector<std::string> opened;
    platform::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.getUrl("https://example.org/store");
    addons.getUrl("file:///etc/passwd");
    addons.getUrl("javascript:alert(1)");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store"}));
    const auto m = messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), "Error getUrl!"), 2);
}

TEST_F(Utilities, TraceMemoryInKilobytes) {
    // Starts from the current environment and replaces the memory reading alone, so everything
    // else the framework asks of it keeps working.
    auto env = VelmoraEnvironment::current();
    // Values are in bytes, free first and then total: 300 of 1200 kilobytes gives the 25 percent
    // expected below.
    env.memory = [] { return VelmoraEnvironment::Memory{1024.0 * 300, 1024.0 * 1200}; };
    VelmoraEnvironment::install(env);
    lines.clear();
    VelmoraGameFrameworkAddons::instance().traceMemory();
    const auto m = messages();
    const std::vector<std::string> tail(m.end() - 5, m.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"------------", "freeMemory 300", "totalMemory 1200", "% 25",
                                              "------------"}));
}

TEST_F(Utilities, StageColourFadesOverItsFramesAndCompletesOnce) {
    auto layer = std::make_shared<FakeDisplayLayer>();
    layer->start();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setTavril(layer);
    int completed = 0;
    addons.changeStageColor(0x000000, 0x0A1400, 2, [&] {
        ++completed;
        // The exception must not escape from pulse, and must not lead to a second call of the
        // callback either.
        throw std::runtime_error("ignored");
    });
    // Two more pulses than the fade has frames, to show that nothing is set and nobody is called
    // after the end. Halfway, 0x0A and 0x14 have become 0x05 and 0x0A.
    layer->pulse(4);
    EXPECT_EQ(layer->colors, (std::vector<std::uint32_t>{0x000000, 0x050A00, 0x0A1400}));
    EXPECT_EQ(completed, 1);
    // A new fade replaces the one under way.
    addons.changeStageColor(0xFFFFFF, 0x000000, 10);
    addons.changeStageColor(0x000000, 0x000000, 1);
    // Cleared after both calls, so only colours set by the pulses count. Had the first fade gone
    // on, shades close to white would turn up here.
    layer->colors.clear();
    layer->pulse(3);
    EXPECT_EQ(layer->colors, (std::vector<std::uint32_t>{0x000000}));
}

}  // namespace
