#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VelmoraGameFrameworkAddonsDelays.h"
#include "VelmoraGameFrameworkAddonsLoaders.h"
#include "VelmoraGameFrameworkAddonsModules.h"
#include "VelmoraGameFrameworkAddonsPlatform.h"
#include "VelmoraGameFrameworkAddonsPreroll.h"
#include "VelmoraGameFrameworkAddonsStore.h"
#include "VelmoraGameFrameworkAddonsUtilities.h"
#include "VelmoraGameFrameworkAddonsViewport.h"
#include "platform/base/Bitmap.h"
#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/runtime/FrameInfo.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/PlatformProfile.h"
#include "tavril/VelmoraDelayDriver.h"
#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/ViewRectangle.h"

namespace platform {
class NativeStage;
}
namespace platform::display {
class DisplayObject;
class Image;
class Sprite;
class Texture;
}  // namespace platform::display
namespace pugi {
class xml_document;
}

class AddonsDepositary;
class IDisplayLayer;

// The process-wide service that answers what the system asks about its platform and screen: the platform
// tests, the design space and its fitting onto the screen with the visible edges, the add-ons' own store,
// the application descriptor's values, the service modules, the asynchronous loaders, frame delays and
// small utilities. It is an event source (the types are in VelmoraGameFrameworkAddonsEvents).
//
// Created on first use of instance() from the installed VelmoraEnvironment (its profile decides the
// platform tests); resetForTests() drops it.
//
// The start-up (ini, called by the framework) keeps the stage and the descriptor, opens the add-ons store,
// shows the preroll picture with its progress bar on the native layer, makes the add-ons' own depositary
// and starts the device and phrase modules. The framework then hands it the display layer (setTavril with
// the layer's GPU context events). Each GPU context attaches the delay drivers, fits the viewport, starts
// the layer and announces "tavril_context3d_create". Three start-up steps - the preroll picture (placed,
// failed or none given), the border (drawn or none given) and the first GPU context - make the service
// ready: it starts the leaderboard, rate and share modules at once and announces "addons_ready" one display
// frame later. On the phone and tablet build the runtime's activation becomes "tavril_active" and
// "tavril_diactive", once per change.
//
// The application hands it, before the start-up, the runtime's native frame pulse (setNativeFrames) and the
// native layer drawn above the display layer in window pixels (setNativeStage).
//
// The service is a facade over one small class per concept, each holding its own state; its members
// delegate to them, and new work goes into the class of its concept:
//   VelmoraGameFrameworkAddonsPlatform     platform tests, the native stage, the full-screen size, the
//                                          application descriptor's values
//   VelmoraGameFrameworkAddonsViewport     design space, viewport fitting, visible edges, scale paths
//   VelmoraGameFrameworkAddonsStore        the add-ons store
//   VelmoraGameFrameworkAddonsModules      service module accessors, phrase language
//   VelmoraGameFrameworkAddonsLoaders      asynchronous loaders
//   VelmoraGameFrameworkAddonsDelays       frame delays
//   VelmoraGameFrameworkAddonsUtilities    colour and time helpers, stage colour fade, browser, memory trace
//   VelmoraGameFrameworkAddonsPreroll      the preroll view: picture, loading bar, border, own pictures
// The facade itself (VelmoraGameFrameworkAddons.cpp) keeps the display layer, the start-up values, the
// start-up, the GPU context, the runtime's activation and suspend listeners and the readiness (a per-frame
// update joins here).
class VelmoraGameFrameworkAddons : public VelmoraSingleton<VelmoraGameFrameworkAddons>,
                                   public VelmoraEventBus {
  public:
    static constexpr const char* ANDROID = VelmoraGameFrameworkAddonsPlatform::ANDROID;
    static constexpr const char* IOS = VelmoraGameFrameworkAddonsPlatform::IOS;
    static constexpr const char* WEB = VelmoraGameFrameworkAddonsPlatform::WEB;
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";
    static constexpr const char* SCALE_SHOW_ALL = VelmoraGameFrameworkAddonsViewport::SCALE_SHOW_ALL;
    static constexpr const char* SCALE_NO_BORDER = VelmoraGameFrameworkAddonsViewport::SCALE_NO_BORDER;
    static constexpr const char* version = "1.0.2";
    // The store name is the application identifier followed by this.
    static constexpr const char* STORE_SUFFIX = VelmoraGameFrameworkAddonsStore::STORE_SUFFIX;

    explicit VelmoraGameFrameworkAddons(Token);
    ~VelmoraGameFrameworkAddons() override;

    // --- start-up -------------------------------------------------------------------------------------
    // A preroll or border picture: a package path, a decoded picture, or nothing.
    using PictureSource = VelmoraGameFrameworkAddonsPreroll::PictureSource;

    // The start-up (once): the stage, the framework's store name (not used here), the preroll picture and
    // the border picture, the application descriptor, a language code and the ads position (both not used
    // here), the debug flag and the fitting mode. A second call is logged and ignored.
    void ini(platform::NativeStage* stage, const std::string& storeName, PictureSource preroll,
             PictureSource border, std::shared_ptr<const pugi::xml_document> descriptor,
             const std::string& language = "ENG", std::uint32_t adsPos = 0, bool debug = false,
             const std::string& scale = SCALE_SHOW_ALL);
    bool started() const { return started_; }

    // The runtime's native frame pulse (the native delays count it) and the native layer.
    void setNativeFrames(platform::Signal<const platform::FrameInfo&>* frames) { nativeFrames_ = frames; }
    void setNativeStage(std::weak_ptr<platform::display::DisplayObject> layer) {
        preroll_.setNativeStage(std::move(layer));
    }

    // The display layer, with its GPU surface's events: each context creation runs the context handler,
    // an error announces "tavril_context3d_error" (no data).
    void setTavril(std::shared_ptr<IDisplayLayer> layer, platform::Signal<>* contextCreated,
                   platform::Signal<>* contextError);

    // Removes the preroll picture and its bar (the border stays). A picture still loading is dropped
    // when it arrives.
    void clearPreroll() { preroll_.clear(); }

    // The start-up steps done so far (3 makes the service ready; a later GPU context counts on).
    std::uint32_t readyCount() const { return readyCount_; }
    // The preroll picture and its bar on the native layer, while shown.
    std::shared_ptr<platform::display::Image> prerollPicture() const { return preroll_.picture(); }
    std::shared_ptr<platform::display::Sprite> prerollBar() const { return preroll_.bar(); }
    // The add-ons' own pictures (made by ini).
    const std::shared_ptr<AddonsDepositary>& addonsDepositary() const { return preroll_.depositary(); }

    // A delay registered while a display frame is under way (between beginDisplayFrame and the frame's
    // pulse) starts counting with the next frame, like one registered during the pulse itself. The
    // application marks the start of each display frame, before the ticker and the tweens.
    void beginDisplayFrame() { delays_.beginDisplayFrame(); }

    // --- platform tests -------------------------------------------------------------------------------
    bool isAir() const { return platform_.isAir(); }
    bool isFlashPlayer() const { return platform_.isFlashPlayer(); }
    bool isBrowser() const { return platform_.isBrowser(); }
    bool isIOs(bool hard = true) const { return platform_.isIOs(hard); }
    bool isAndroid(bool hard = true) const { return platform_.isAndroid(hard); }
    // "android", "ios" or "web", decided at construction.
    const std::string& os() const { return platform_.os(); }
    bool landscape() const { return platform_.landscape(); }
    bool portrait() const { return platform_.portrait(); }
    // Decided on the first read and kept: the device's shorter full-screen side is 768 or 1536.
    bool iPad() { return platform_.iPad(); }

    // --- start-up values ------------------------------------------------------------------------------
    platform::NativeStage* stage() const { return platform_.stage(); }
    void setStage(platform::NativeStage* stage) { platform_.setStage(stage); }
    bool debug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }
    const std::string& scaleMode() const { return viewport_.scaleMode(); }
    void setScaleMode(std::string mode) { viewport_.setScaleMode(std::move(mode)); }
    const std::string& more_games_url() const { return moreGamesUrl_; }
    void setMoreGamesUrl(std::string url) { moreGamesUrl_ = std::move(url); }

    // Keeps the application descriptor and reads app_name (the lower-cased "id"), app_version
    // ("versionNumber") and the aspect ratio ("initialWindow"/"aspectRatio") from it.
    void setDescriptor(std::shared_ptr<const pugi::xml_document> descriptor) {
        platform_.setDescriptor(std::move(descriptor));
    }
    // The text of the descriptor's top-level child of that name; empty when there is none.
    std::string getAppProperty(const std::string& name) const { return platform_.getAppProperty(name); }
    const std::string& app_name() const { return platform_.app_name(); }
    const std::string& app_version() const { return platform_.app_version(); }

    // The GPU display layer (`tavril`); null until the framework sets it.
    IDisplayLayer* tavril() const { return tavril_.get(); }
    // Binds the layer without GPU context events (the context handler then does not run).
    void setTavril(std::shared_ptr<IDisplayLayer> layer);

    // The device's full-screen size; starts as the profile's screen size. The desktop build follows the
    // window with it.
    void setFullScreenSize(int width, int height) { platform_.setFullScreenSize(width, height); }
    // A desktop window is the screen and can take any shape: its size is fitted as it is, without turning
    // it to the application's orientation first (a phone reports its screen in either orientation).
    void setWindowedScreen(bool windowed) { viewport_.setWindowedScreen(windowed); }
    bool windowedScreen() const { return viewport_.windowedScreen(); }
    // The fitting mode for a window of that size: the design's own portrait shapes, from the design aspect
    // to a 3:4 tablet, fill the window ("no_border", cropping top and bottom as the layouts allow); a window
    // taller than the design, or wider than 3:4, shows the whole design space with bars ("all").
    static std::string windowedScaleMode(int width, int height) {
        return VelmoraGameFrameworkAddonsViewport::windowedScaleMode(width, height);
    }

    // --- design space and viewport --------------------------------------------------------------------
    const ViewRectangle& resolution() const { return viewport_.resolution(); }
    void setResolution(const ViewRectangle& r) { viewport_.setResolution(r); }
    // The viewport in screen pixels for a screen of that size, in the current fitting mode; a zero
    // rectangle for a screen without area.
    ViewRectangle transformViewPort(double width, double height) const {
        return viewport_.transformViewPort(width, height);
    }
    // For the full-screen size (portrait, swapped in landscape). Recomputed on each read; a size of 0
    // (minimised) gives the last result again.
    ViewRectangle viewPortFillScreen() { return viewport_.viewPortFillScreen(); }
    // The same for the native stage's current size.
    ViewRectangle viewPortStage() { return viewport_.viewPortStage(); }
    // The device-class rectangle, decided on first read.
    ViewRectangle viewPort() { return viewport_.viewPort(); }
    // Sets the display layer's stage size to the resolution and its viewport to viewPortFillScreen
    // (phone and tablet build) or viewPortStage (web build). A screen without area leaves it unchanged.
    void updateViewPort() { viewport_.updateViewPort(tavril_.get()); }
    // The visible edges of the design space in design units, from the display layer's viewport. While
    // the viewport has no area the last edges stay.
    double top() { return viewport_.edges(tavril_.get()).top; }
    double bottom() { return viewport_.edges(tavril_.get()).bottom; }
    double left() { return viewport_.edges(tavril_.get()).left; }
    double right() { return viewport_.edges(tavril_.get()).right; }
    double getScale(bool lowResolution = false) const { return viewport_.getScale(lowResolution); }
    std::string getPathByScale(std::string path, bool lowResolution = false) const {
        return viewport_.getPathByScale(std::move(path), lowResolution);
    }
    std::shared_ptr<const pugi::xml_document> getAtlasXMLbyScale(
        std::shared_ptr<const pugi::xml_document> xml) const {
        return xml;
    }

    // --- the add-ons store ----------------------------------------------------------------------------
    // Opens the store "<app_name>_extensions_v0.4" in the environment's data folder.
    void openStore() { store_.open(app_name()); }
    bool storeOpen() const { return store_.isOpen(); }
    const std::string& storeName() const { return store_.name(); }
    // Stores and writes at once. False (and an "Error" line under "system") when the write failed or no
    // store is open; a failed write keeps the value for this run.
    bool setLocalStore(const std::string& key, nlohmann::json value);
    // The value written under the key, in this run or an earlier one; nothing for a key never written.
    std::optional<nlohmann::json> getLocalStore(const std::string& key) const;

    // --- service modules ------------------------------------------------------------------------------
    VelmoraSocialModule& social() { return modules_.social(); }
    VelmoraVibrationModule& vibration() { return modules_.vibration(); }
    VelmoraNotificationModule& notifications() { return modules_.notifications(); }
    VelmoraGameCenterModule& gamecenter() { return modules_.gamecenter(); }
    VelmoraGoogleGameServiceModule& google_game_service() { return modules_.google_game_service(); }
    VelmoraTraceModule& trace_module() { return modules_.trace_module(); }
    VelmoraAdobeIAdsModule& iads() { return modules_.iads(); }
    VelmoraGCMModule& gcm() { return modules_.gcm(); }
    VelmoraIAdsModule& iadsadobe() { return modules_.iadsadobe(); }
    VelmoraMyAdMobModule& myadmob() { return modules_.myadmob(); }
    VelmoraUnity3dAdsModule& unity3dads() { return modules_.unity3dads(); }
    VelmoraApiConnector& apiConnector() { return modules_.apiConnector(); }
    VelmoraInterstitialModule& interstitial() { return modules_.interstitial(); }
    VelmoraRateBoxModule2& ratebox() { return modules_.ratebox(); }
    // The device connector when isAir(), else the web connector.
    IVelmoraFaceBookInterface& facebook() { return modules_.facebook(); }
    VelmoraDevicesModule& devices() { return modules_.devices(); }
    // A new more-games screen in that orientation, not yet on the display: the caller adds it, waits for
    // its "close_more_games_form", then removes and disposes it.
    std::shared_ptr<VelmoraMoreGamesSprite> getMoreGamesForm(bool landscape = true) {
        return modules_.getMoreGamesForm(landscape);
    }
    // The application icon for share sheets: none in this game.
    std::shared_ptr<const platform::Bitmap> iconBitmapData() const { return nullptr; }

    // The phrase dictionary's language.
    const std::string& language() const { return modules_.language(); }
    void setLanguage(const std::string& code) { modules_.setLanguage(code); }

    // --- loaders --------------------------------------------------------------------------------------
    // Every callback runs later from the main loop, never inside the call; every failure arrives as null.
    // Loaded files are data only. Relative paths resolve inside the package folder.
    using BytesDone = VelmoraGameFrameworkAddonsLoaders::BytesDone;
    // The picture is the callback's own: its pixels may be moved into a texture.
    using ImageDone = VelmoraGameFrameworkAddonsLoaders::ImageDone;
    using XmlDone = VelmoraGameFrameworkAddonsLoaders::XmlDone;
    void asyncLoadBytes(const std::string& path, BytesDone callback) {
        loaders_.asyncLoadBytes(path, std::move(callback));
    }
    // A picture. When the callback throws, the error is logged and the callback is called once more
    // with null.
    void asyncLoadImage(const std::string& path, ImageDone callback) {
        loaders_.asyncLoadImage(path, std::move(callback));
    }
    using PageDone = VelmoraGameFrameworkAddonsLoaders::PageDone;
    void asyncLoadPage(const std::string& path, PageDone callback) {
        loaders_.asyncLoadPage(path, std::move(callback));
    }
    void asyncLoadAtf(const std::string& path, BytesDone callback) {
        loaders_.asyncLoadAtf(path, std::move(callback));
    }
    // A parsed document; null for a failed load or text that is not well-formed XML.
    void asynLoadXML(const std::string& path, XmlDone callback) {
        loaders_.asynLoadXML(path, std::move(callback));
    }
    // The first of the paths that loads, tried in order; null when none does.
    void asynLoadXMLByPathes(std::vector<std::string> paths, XmlDone callback) {
        loaders_.asynLoadXMLByPathes(std::move(paths), std::move(callback));
    }
    // The address a loader path resolves to.
    std::string resolveLoadPath(const std::string& path) const { return loaders_.resolveLoadPath(path); }
    platform::Loader& loader() { return loaders_.loader(); }

    // --- frame delays ---------------------------------------------------------------------------------
    // Calls the function after that many display-layer frames (0 acts as 1). Display frames count only
    // from the first GPU context on and only while the layer runs. With a guard, nothing happens once the
    // guard has expired.
    void delay(std::function<void()> function, std::uint32_t frames = 1,
               VelmoraDelayDriver::Guard guard = {}) {
        delays_.delay(std::move(function), frames, std::move(guard));
    }
    // The same in frames of the runtime's own loop, which go on while the display layer is stopped.
    void delayNative(std::function<void()> function, std::uint32_t frames = 1,
                     VelmoraDelayDriver::Guard guard = {}) {
        delays_.delayNative(std::move(function), frames, std::move(guard));
    }
    // Hangs the display driver on the display layer's frames and the native driver on the runtime's
    // native frame pulse. Called when the GPU context exists.
    void attachDelayDrivers(platform::Signal<const platform::FrameInfo&>& nativeFrames) {
        delays_.attach(tavril_.get(), nativeFrames);
    }
    VelmoraDelayDriver& displayDelays() { return delays_.displayDelays(); }
    VelmoraDelayDriver& nativeDelays() { return delays_.nativeDelays(); }

    // --- utilities ------------------------------------------------------------------------------------
    using Utilities = VelmoraGameFrameworkAddonsUtilities;
    using Rgb = Utilities::Rgb;
    static std::uint32_t extractRed(std::uint32_t c) { return Utilities::extractRed(c); }
    static std::uint32_t extractGreen(std::uint32_t c) { return Utilities::extractGreen(c); }
    static std::uint32_t extractBlue(std::uint32_t c) { return Utilities::extractBlue(c); }
    static std::uint32_t combineRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return Utilities::combineRGB(r, g, b);
    }
    static std::uint32_t rgbToHex(double r, double g, double b) { return Utilities::rgbToHex(r, g, b); }
    static Rgb hexToRgb(std::uint32_t c) { return Utilities::hexToRgb(c); }
    static std::uint32_t brightenColor(std::uint32_t c, double percent) {
        return Utilities::brightenColor(c, percent);
    }
    static std::uint32_t darkenColor(std::uint32_t c, double percent) {
        return Utilities::darkenColor(c, percent);
    }
    // The mean colour (0xRRGGBB) of 25 sample pixels on a 5 by 5 grid.
    static std::uint32_t getColorAverage(const platform::Bitmap& picture) {
        return Utilities::getColorAverage(picture);
    }
    // Fades the display layer's stage colour from one colour to another over that many display frames,
    // then calls onComplete (errors from it are ignored). A new fade cancels the one under way.
    void changeStageColor(std::uint32_t from, std::uint32_t to, int frames = 30,
                          std::function<void()> onComplete = {}) {
        utilities_.changeStageColor(tavril_.get(), from, to, frames, std::move(onComplete));
    }

    static std::string getTimeFormat(double seconds, int detailLevel = 2) {
        return Utilities::getTimeFormat(seconds, detailLevel);
    }
    static std::string getTimeFormatMinures(double seconds, int detailLevel = 2) {
        return Utilities::getTimeFormatMinures(seconds, detailLevel);
    }

    // Opens the address in the system browser; a refusal is logged as "Error getUrl!".
    void getUrl(const std::string& address) { Utilities::getUrl(address); }
    void traceMemory() { Utilities::traceMemory(); }
    // The event-tracking hook: records and sends nothing.
    void trackEvent(const std::string& action) { (void)action; }

  private:
    void contextCreated();
    void registerActivation();
    // Counts start-up steps done; the third makes the service ready.
    void stepsDone(std::uint32_t steps);
    void stepDone();

    // Declared first: the pieces' listeners on the layer's frames go before the layer can.
    std::shared_ptr<IDisplayLayer> tavril_;
    VelmoraGameFrameworkAddonsPlatform platform_;
    VelmoraGameFrameworkAddonsViewport viewport_;
    VelmoraGameFrameworkAddonsStore store_;
    VelmoraGameFrameworkAddonsModules modules_;
    VelmoraGameFrameworkAddonsLoaders loaders_;
    VelmoraGameFrameworkAddonsDelays delays_;
    VelmoraGameFrameworkAddonsUtilities utilities_;
    VelmoraGameFrameworkAddonsPreroll preroll_;

    bool debug_ = false;
    std::string moreGamesUrl_;
    bool started_ = false;
    platform::Signal<const platform::FrameInfo&>* nativeFrames_ = nullptr;
    std::uint32_t readyCount_ = 0;
    platform::Connection contextCreated_;
    platform::Connection contextError_;
    bool activationRegistered_ = false;
    std::vector<platform::Connection> runtimeListeners_;
    platform::Lifetime life_;
};
