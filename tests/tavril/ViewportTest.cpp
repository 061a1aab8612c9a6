/*
 * Checks how the design area is fitted to a screen, browser stage or desktop window, and what the
 * add-ons report about the descriptor, platform and device. The fitting tests set up a profile or
 * window size, a design resolution and a scale mode, call updateViewPort, and read the viewport
 * from a fake display layer and the visible edges from the add-ons. Viewports are in screen
 * pixels, edges in design units. Most of this state sits in singletons, so setters come before the
 * update, and a test that needs a new first answer resets the framework.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "FrameworkFixture.h"

namespace {

// Builds a small descriptor with the given aspect ratio. The id has capitals on purpose, for the
// check that app_name lower-cases it.
std::shared_ptr<pugi::xml_document> descriptor(const char* aspect) {
    auto doc = std::make_shared<pugi::xml_document>();
    const std::string text = std::string(
                                 "<application xmlns=\"urn:x\"><id>Com.Example.Game</id>"
                                 "<versionNumber>2.0</versionNumber><initialWindow><aspectRatio>") +
                             aspect + "</aspectRatio></initialWindow></application>";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so fits only
    // functions that return void.
    EXPECT_TRUE(doc->load_string(text.c_str()));
    return doc;
}

struct FitCase {
    const char* name;
    int screenW, screenH;
    const char* mode;
    const char* aspect;
    ViewRectangle viewport;
    // Visible part of the design area. With "no_border" it is smaller than the design where the
    // screen crops it; with "all" it is the whole design.
    double top, bottom, left, right;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// FitCase; otherwise the parameter would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Fitting : public FrameworkFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, ViewportAndVisibleEdges) {
    const FitCase& c = GetParam();
    auto profile = desktop();
    profile.screenWidth = c.screenW;
    profile.screenHeight = c.screenH;
    install(profile);
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const bool landscape = std::string(c.aspect) == "landscape";
    addons.setDescriptor(descriptor(c.aspect));
    // The design size turns with the aspect ratio, so a landscape case is the portrait one with
    // its axes exchanged.
    addons.setResolution(landscape ? ViewRectangle{0, 0, 1364, 768} : ViewRectangle{0, 0, 768, 1364});
    addons.setScaleMode(c.mode);
    auto layer = std::make_shared<FakeDisplayLayer>();
    addons.setTavril(layer);

    addons.updateViewPort();
    EXPECT_EQ(layer->viewport_, c.viewport);
    EXPECT_EQ(layer->stageW_, addons.resolution().width);
    EXPECT_EQ(layer->stageH_, addons.resolution().height);
    // The expected edges are given to two decimals, hence the tolerance. They follow from the
    // rounded viewport: for the small phone the top is 88 * 1364 / 1137 = 105.57, and the bottom
    // is 1364 less that, 1258.43.
    EXPECT_NEAR(addons.top(), c.top, 0.005);
    EXPECT_NEAR(addons.bottom(), c.bottom, 0.005);
    EXPECT_NEAR(addons.left(), c.left, 0.005);
    EXPECT_NEAR(addons.right(), c.right, 0.005);

    // Minimised: the window has no area; the last viewport and edges stay.
    addons.setFullScreenSize(0, 0);
    addons.updateViewPort();
    EXPECT_EQ(addons.viewPortFillScreen(), c.viewport);
    EXPECT_EQ(layer->viewport_, c.viewport);
    // Empties the layer's own viewport, which shows that the edges can still be worked out from
    // what the add-ons kept.
    layer->viewport_ = {};
    EXPECT_NEAR(addons.top(), c.top, 0.005);
    EXPECT_NEAR(addons.right(), c.right, 0.005);
}

// "all" takes the smaller of the two scales, "no_border" the larger. For 1536 x 2048 these are
// 2048 / 1364 = 1.50 and 1536 / 768 = 2: "no_border" gives 1536 x 2728 with y = (2048 - 2728) / 2
// = -340, while "all" gives a width of 1153 and x = 191. Offsets are taken before the size is
// rounded: for the tall phone the height is 1918.125, so y = 210.94, which becomes 211.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fitting,
    ::testing::Values(
        FitCase{
            "TabletNoBorder", 1536, 2048, "no_border", "portrait", {0, -340, 1536, 2728}, 170, 1194, 0, 768},
        FitCase{"TallPhoneAll", 1080, 2340, "all", "portrait", {0, 211, 1080, 1918}, 0, 1364, 0, 768},
        FitCase{"SmallPhoneNoBorder",
                640,
                960,
                "no_border",
                "portrait",
                {0, -88, 640, 1137},
                105.57,
                1258.43,
                0,
                768},
        FitCase{"TabletAll", 1536, 2048, "all", "portrait", {191, 0, 1153, 2048}, 0, 1364, 0, 768},
        FitCase{"ExactAspectAll", 384, 682, "all", "portrait", {0, 0, 384, 682}, 0, 1364, 0, 768},
        FitCase{"ExactAspectNoBorder", 384, 682, "no_border", "portrait", {0, 0, 384, 682}, 0, 1364, 0, 768},
        // A mode text other than the two fits like "all".
        FitCase{"UnknownModeFitsLikeAll",
                1080,
                2340,
                "showAll",
                "portrait",
                {0, 211, 1080, 1918},
                0,
                1364,
                0,
                768},
        // The device reports its size either way round; it is taken as portrait, swapped in landscape.
        FitCase{"LandscapeNoBorder",
                1536,
                2048,
                "no_border",
                "landscape",
                {-340, 0, 2728, 1536},
                0,
                768,
                170,
                1194},
        FitCase{"LandscapeAll", 2340, 1080, "all", "landscape", {211, 0, 1918, 1080}, 0, 768, 0, 1364}),
    [](const auto& info) { return std::string(info.param.name); });

class Viewport : public FrameworkFixture {};

// Halves go up even below zero, so -0.5 becomes 0. std::round would give -1 there, because it
// rounds halves away from zero.
TEST_F(Viewport, RoundingTakesExactHalvesUp) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setResolution({0, 0, 100, 100});
    addons.setScaleMode("all");
    // Screen 101 x 100: vw = vh = 100, x = 0.5 -> 1. Screen 100 x 101: y = 0.5 -> 1.
    EXPECT_EQ(addons.transformViewPort(101, 100), (ViewRectangle{1, 0, 100, 100}));
    addons.setScaleMode("no_border");
    // Screen 100 x 99: s = min(1, 100/99) = 1, vh = 100, y = -0.5 -> 0.
    EXPECT_EQ(addons.transformViewPort(100, 99), (ViewRectangle{0, 0, 100, 100}));
    // Screen 1 x 2 at 768 x 1364 "no_border": y = (2 - 1364/768) / 2 = 0.1120 -> 0, width 1, height 2.
    addons.setResolution({0, 0, 768, 1364});
    EXPECT_EQ(addons.transformViewPort(1, 2), (ViewRectangle{0, 0, 1, 2}));
    // A side of zero gives an empty rectangle and no division by it; updateViewPort relies on its
    // own last value in that case.
    EXPECT_EQ(addons.transformViewPort(0, 2), ViewRectangle{});
}

TEST_F(Viewport, WebBuildFitsTheNativeStage) {
    auto profile = desktop();
    // This player type makes the build count as running in a browser, so the size is taken from
    // the native stage and not from the screen in the profile.
    profile.playerType = "PlugIn";
    install(profile);
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setResolution({0, 0, 768, 1364});
    addons.setScaleMode("no_border");
    platform::NativeStage stage;
    stage.setSize(2048, 1536);  // any way round: the shorter side is the width in portrait
    // The add-ons get a pointer to the local stage, so the later setSize is seen without setting
    // the stage again.
    addons.setStage(&stage);
    auto layer = std::make_shared<FakeDisplayLayer>();
    addons.setTavril(layer);
    addons.updateViewPort();
    EXPECT_EQ(layer->viewport_, (ViewRectangle{0, -340, 1536, 2728}));
    stage.setSize(0, 0);
    // A stage without an area is treated like a minimised window: the last good viewport is
    // returned.
    EXPECT_EQ(addons.viewPortStage(), (ViewRectangle{0, -340, 1536, 2728}));
}

TEST_F(Viewport, DescriptorValuesComeFromTheShippedFile) {
    auto doc = std::make_shared<pugi::xml_document>();
    // TB_SOURCE_DIR has to be set to the root of the source tree before the test runs, since the
    // path is built from it.
    const std::string path = std::string(std::getenv("TB_SOURCE_DIR")) + "/assets/data/application.xml";
    ASSERT_TRUE(doc->load_file(path.c_str())) << path;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setDescriptor(doc);
    EXPECT_EQ(addons.app_name(), "com.tolvani.trufflebash");
    EXPECT_EQ(addons.app_version(), "1.0.4");
    EXPECT_EQ(addons.getAppProperty("id"), "com.tolvani.trufflebash");
    EXPECT_EQ(addons.getAppProperty("versionNumber"), "1.0.4");
    // aspectRatio sits inside initialWindow, so this lookup misses it and answers with an empty
    // text, just as for a name that does not exist. portrait and landscape do read the nested
    // value.
    EXPECT_EQ(addons.getAppProperty("aspectRatio"), "");  // only top-level children
    EXPECT_EQ(addons.getAppProperty("nothing"), "");
    EXPECT_TRUE(addons.portrait());
    EXPECT_FALSE(addons.landscape());

    addons.setDescriptor(descriptor("landscape"));
    EXPECT_EQ(addons.app_name(), "com.example.game");  // lower-cased
    EXPECT_TRUE(addons.landscape());
}

TEST_F(Viewport, ScalesAndPaths) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    EXPECT_EQ(addons.getScale(), 1);
    EXPECT_EQ(addons.getScale(true), 1);
    // Both "@" marks are replaced, in the folder and in the file name, and with "x2" although
    // getScale answers 1. A path without the mark comes back unchanged.
    EXPECT_EQ(addons.getPathByScale("dep/png/@/page@.png"), "dep/png/x2/pagex2.png");
    EXPECT_EQ(addons.getPathByScale("dep/png/x2/assets_game_1.png", true), "dep/png/x2/assets_game_1.png");
}

struct PlatformCase {
    const char* playerType;
    const char* version;
    const char* osName;
    // The "Hard" columns are the answers of isIOs and isAndroid with their default argument, the
    // "Soft" ones those with false. The strict form can refuse what the loose one accepts: "AND
    // 3,9" on "Windows" is Android only in the loose sense.
    bool air, flash, browser, iosHard, iosSoft, androidHard, androidSoft;
    const char* os;
};

void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.playerType << " / " << c.version << " / " << c.osName;
}

class PlatformTests : public FrameworkFixture, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformTests, AnswerFromTheProfile) {
    const auto& c = GetParam();
    platform::PlatformProfile p;
    p.playerType = c.playerType;
    p.version = c.version;
    p.osName = c.osName;
    install(p);
    auto& a = VelmoraGameFrameworkAddons::instance();
    EXPECT_EQ(a.isAir(), c.air);
    EXPECT_EQ(a.isFlashPlayer(), c.flash);
    EXPECT_EQ(a.isBrowser(), c.browser);
    EXPECT_EQ(a.isIOs(), c.iosHard);
    EXPECT_EQ(a.isIOs(false), c.iosSoft);
    EXPECT_EQ(a.isAndroid(), c.androidHard);
    EXPECT_EQ(a.isAndroid(false), c.androidSoft);
    // The text is worked out apart from the yes/no answers, so it can say "android" where both
    // isAndroid forms say no.
    EXPECT_EQ(a.os(), c.os);
    // The facade passes the same answers through.
    auto& fw = VelmoraGameFramework::instance();
    EXPECT_EQ(fw.isAir(), c.air);
    EXPECT_EQ(fw.isIOs(false), c.iosSoft);
    // The social connector follows isAir, whatever the operating system.
    auto* expected = c.air ? static_cast<IVelmoraFaceBookInterface*>(&VelmoraFaceBookMobile::instance())
                           : static_cast<IVelmoraFaceBookInterface*>(&VelmoraFaceBookWeb::instance());
    EXPECT_EQ(&a.facebook(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformTests,
                         ::testing::Values(PlatformCase{"Desktop", "LNX 1,0,0,0", "Linux 6.1.0", true, false,
                                                        false, false, false, false, false, "web"},
                                           PlatformCase{"PlugIn", "WIN 11,0", "Windows 10", false, false,
                                                        true, false, false, false, false, "web"},
                                           PlatformCase{"ActiveX", "WIN 11,0", "Windows 10", false, false,
                                                        true, false, false, false, false, "web"},
                                           PlatformCase{"StandAlone", "MAC 11,0", "Mac OS 10.9", false, true,
                                                        false, false, false, false, false, "web"},
                                           PlatformCase{"Desktop", "IOS 3,9", "iPhone OS 7.0 iPad3,4", true,
                                                        false, false, true, true, false, false, "ios"},
                                           PlatformCase{"Desktop", "ios 3,9", "Mac OS 10.9", true, false,
                                                        false, false, true, false, false, "ios"},
                                           PlatformCase{"Desktop", "AND 3,9", "Linux 3.4.0", true, false,
                                                        false, false, false, true, true, "android"},
                                           PlatformCase{"Desktop", "AND 3,9", "Windows", true, false, false,
                                                        false, false, false, true, "android"},
                                           // "and" inside another word still makes the os text "android".
                                           PlatformCase{"Desktop", "XStandard 1,0", "Linux", true, false,
                                                        false, false, false, false, false, "android"},
                                           PlatformCase{"External", "", "", false, false, false, false, false,
                                                        false, false, "web"}));

TEST_F(Viewport, IPadIsDecidedOnceFromTheShorterSide) {
    struct Case {
        int w, h;
        bool iPad;
        ViewRectangle deviceViewPort;
    };
    // The shorter side decides: 1536 and 768 count as an iPad, 1080 does not, and the first case
    // shows that the order of the sides is irrelevant. The answer also selects the device
    // viewport, 384 x 512 or 320 x 480.
    for (const Case& c : {Case{2048, 1536, true, {0, 0, 384, 512}}, Case{768, 1024, true, {0, 0, 384, 512}},
                          Case{1080, 1920, false, {0, 0, 320, 480}}}) {
        // iPad keeps its first answer, so without a reset the later rounds would repeat that of
        // the first.
        resetFramework();
        auto p = desktop();
        p.screenWidth = c.w;
        p.screenHeight = c.h;
        install(p);
        auto& a = VelmoraGameFrameworkAddons::instance();
        EXPECT_EQ(a.iPad(), c.iPad) << c.w << "x" << c.h;
        // A size that would count as an iPad if asked afresh. In the third round the answer must
        // stay false all the same.
        a.setFullScreenSize(1536, 2048);
        EXPECT_EQ(a.iPad(), c.iPad);  // kept
        EXPECT_EQ(a.viewPort(), c.deviceViewPort);
    }
}

}  // namespace

namespace {

// A desktop window is fitted as it stands, whatever its shape, with the mode its shape calls for.
struct WindowCase {
    const char* name;
    int windowW, windowH;
    // Both an expectation and part of the set-up: the test checks that windowedScaleMode picks
    // this mode and then fits the window with it.
    const char* mode;
    ViewRectangle viewport;
    double top, bottom;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowedFitting : public FrameworkFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowedFitting, WindowIsFittedAsItStands) {
    const WindowCase& c = GetParam();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setDescriptor(descriptor("portrait"));
    addons.setResolution({0, 0, 768, 1364});
    auto layer = std::make_shared<FakeDisplayLayer>();
    addons.setTavril(layer);
    // From here the size is used as given. Without windowed mode a portrait game would have 900 x
    // 500 turned to 500 x 900, as happens to device screens.
    addons.setWindowedScreen(true);
    addons.setFullScreenSize(c.windowW, c.windowH);
    // The mode is chosen from the same numbers as the window size, so a change of size needs this
    // call again before the viewport is updated.
    addons.setScaleMode(VelmoraGameFrameworkAddons::windowedScaleMode(c.windowW, c.windowH));
    EXPECT_EQ(addons.scaleMode(), c.mode);

    addons.updateViewPort();
    EXPECT_EQ(layer->viewport_, c.viewport);
    EXPECT_NEAR(addons.top(), c.top, 0.05);
    EXPECT_NEAR(addons.bottom(), c.bottom, 0.05);
}

// For 900 x 500 the scale is 500 / 1364 = 0.367, so the width is 281.5, rounded to 282, and x =
// (900 - 281.5) / 2 = 309. For 600 x 800 it is 600 / 768 = 0.781: the height is 1065.6, rounded to
// 1066, y is -133, and the top edge is 133 * 1364 / 1066 = 170.18.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowedFitting,
    ::testing::Values(
        // Wider than it is tall: the whole design space between bars, not a portrait crop of it.
        WindowCase{"LandscapeWindowShowsAll", 900, 500, "all", {309, 0, 282, 500}, 0, 1364},
        // A 3:4 window is a tablet's shape: filled, cropped by 170 at top and bottom.
        WindowCase{"TabletShapedWindowFills", 600, 800, "no_border", {0, -133, 600, 1066}, 170.18, 1193.82},
        // Taller than the design: bars above and below.
        WindowCase{"TallWindowShowsAll", 500, 1000, "all", {0, 56, 500, 888}, 0, 1364},
        // Squarer than 3:4: the crop would eat the layouts, so bars at the sides instead.
        WindowCase{"SquareWindowShowsAll", 700, 700, "all", {153, 0, 394, 700}, 0, 1364}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
