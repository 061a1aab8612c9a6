#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
class LocalStore;
class NativeStage;
}  // namespace platform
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
class IVelmoraFaceBookInterface;
class VelmoraAdobeIAdsModule;
class VelmoraApiConnector;
class VelmoraDevicesModule;
class VelmoraGCMModule;
class VelmoraGameCenterModule;
class VelmoraGoogleGameServiceModule;
class VelmoraIAdsModule;
class VelmoraInterstitialModule;
class VelmoraMoreGamesSprite;
class VelmoraMyAdMobModule;
class VelmoraNotificationModule;
class VelmoraRateBoxModule2;
class VelmoraSocialModule;
class VelmoraTraceModule;
class VelmoraUnity3dAdsModule;
class VelmoraVibrationModule;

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
// Its definitions live in one file per concept; new members go into the file of their concept:
//   VelmoraGameFrameworkAddons.cpp            making, platform tests, start-up values
//   VelmoraGameFrameworkAddonsViewport.cpp    design space, viewport fitting, visible edges, scale paths
//   VelmoraGameFrameworkAddonsStore.cpp       the add-ons store
//   VelmoraGameFrameworkAddonsModules.cpp     service module accessors, phrase language
//   VelmoraGameFrameworkAddonsLoaders.cpp     asynchronous loaders
//   VelmoraGameFrameworkAddonsDelays.cpp      frame delays
//   VelmoraGameFrameworkAddonsUtilities.cpp   colour and time helpers, browser, memory trace
//   VelmoraGameFrameworkAddonsStartup.cpp     start-up, preroll view, GPU context, activation and suspend
//                                             listeners, readiness (a per-frame update joins here)
class VelmoraGameFrameworkAddons : public VelmoraSingleton<VelmoraGameFrameworkAddons>,
                                   public VelmoraEventBus {
  public:
    static constexpr const char* ANDROID = "android";
    static constexpr const char* IOS = "ios";
    static constexpr const char* WEB = "web";
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";
    static constexpr const char* SCALE_SHOW_ALL = "all";
    static constexpr const char* SCALE_NO_BORDER = "no_border";
    static constexpr const char* version = "1.0.2";
    // The store name is the application identifier followed by this.
    static constexpr const char* STORE_SUFFIX = "_extensions_v0.4";

    explicit VelmoraGameFrameworkAddons(Token);
    ~VelmoraGameFrameworkAddons() override;

    // --- start-up -------------------------------------------------------------------------------------
    // A preroll or border picture: a package path, a decoded picture, or nothing.
    using PictureSource = std::variant<std::monostate, std::string, std::shared_ptr<const platform::Bitmap>>;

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
        nativeStage_ = std::move(layer);
    }

    // The display layer, with its GPU surface's events: each context creation runs the context handler,
    // an error announces "tavril_context3d_error" (no data).
    void setTavril(std::shared_ptr<IDisplayLayer> layer, platform::Signal<>* contextCreated,
                   platform::Signal<>* contextError);

    // Removes the preroll picture and its bar (the border stays). A picture still loading is dropped
    // when it arrives.
    void clearPreroll();

    // The start-up steps done so far (3 makes the service ready; a later GPU context counts on).
    std::uint32_t readyCount() const { return readyCount_; }
    // The preroll picture and its bar on the native layer, while shown.
    std::shared_ptr<platform::display::Image> prerollPicture() const { return prerollPicture_; }
    std::shared_ptr<platform::display::Sprite> prerollBar() const { return prerollBar_; }
    // The add-ons' own pictures (made by ini).
    const std::shared_ptr<AddonsDepositary>& addonsDepositary() const { return addonsDepositary_; }

    // A delay registered while a display frame is under way (between beginDisplayFrame and the frame's
    // pulse) starts counting with the next frame, like one registered during the pulse itself. The
    // application marks the start of each display frame, before the ticker and the tweens.
    void beginDisplayFrame() { inDisplayFrame_ = true; }

    // --- platform tests -------------------------------------------------------------------------------
    bool isAir() const;
    bool isFlashPlayer() const;
    bool isBrowser() const;
    bool isIOs(bool hard = true) const;
    bool isAndroid(bool hard = true) const;
    // "android", "ios" or "web", decided at construction.
    const std::string& os() const { return os_; }
    bool landscape() const { return aspectRatio_ == "landscape"; }
    bool portrait() const { return !landscape(); }
    // Decided on the first read and kept: the device's shorter full-screen side is 768 or 1536.
    bool iPad();

    // --- start-up values ------------------------------------------------------------------------------
    platform::NativeStage* stage() const { return stage_; }
    void setStage(platform::NativeStage* stage);
    bool debug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }
    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string mode) { scaleMode_ = std::move(mode); }
    const std::string& more_games_url() const { return moreGamesUrl_; }
    void setMoreGamesUrl(std::string url) { moreGamesUrl_ = std::move(url); }

    // Keeps the application descriptor and reads app_name (the lower-cased "id"), app_version
    // ("versionNumber") and the aspect ratio ("initialWindow"/"aspectRatio") from it.
    void setDescriptor(std::shared_ptr<const pugi::xml_document> descriptor);
    // The text of the descriptor's top-level child of that name; empty when there is none.
    std::string getAppProperty(const std::string& name) const;
    const std::string& app_name() const { return appName_; }
    const std::string& app_version() const { return appVersion_; }

    // The GPU display layer (`tavril`); null until the framework sets it.
    IDisplayLayer* tavril() const { return tavril_.get(); }
    // Binds the layer without GPU context events (the context handler then does not run).
    void setTavril(std::shared_ptr<IDisplayLayer> layer);

    // The device's full-screen size; starts as the profile's screen size. The desktop build follows the
    // window with it.
    void setFullScreenSize(int width, int height);
    // A desktop window is the screen and can take any shape: its size is fitted as it is, without turning
    // it to the application's orientation first (a phone reports its screen in either orientation).
    void setWindowedScreen(bool windowed) { windowedScreen_ = windowed; }
    bool windowedScreen() const { return windowedScreen_; }
    // The fitting mode for a window of that size: the design's own portrait shapes, from the design aspect
    // to a 3:4 tablet, fill the window ("no_border", cropping top and bottom as the layouts allow); a window
    // taller than the design, or wider than 3:4, shows the whole design space with bars ("all").
    static std::string windowedScaleMode(int width, int height);

    // --- design space and viewport --------------------------------------------------------------------
    const ViewRectangle& resolution() const { return resolution_; }
    void setResolution(const ViewRectangle& r) { resolution_ = r; }
    // The viewport in screen pixels for a screen of that size, in the current fitting mode; a zero
    // rectangle for a screen without area.
    ViewRectangle transformViewPort(double width, double height) const;
    // For the full-screen size (portrait, swapped in landscape). Recomputed on each read; a size of 0
    // (minimised) gives the last result again.
    ViewRectangle viewPortFillScreen();
    // The same for the native stage's current size.
    ViewRectangle viewPortStage();
    // The device-class rectangle, decided on first read.
    ViewRectangle viewPort();
    // Sets the display layer's stage size to the resolution and its viewport to viewPortFillScreen
    // (phone and tablet build) or viewPortStage (web build). A screen without area leaves it unchanged.
    void updateViewPort();
    // The visible edges of the design space in design units, from the display layer's viewport. While
    // the viewport has no area the last edges stay.
    double top();
    double bottom();
    double left();
    double right();
    double getScale(bool lowResolution = false) const;
    std::string getPathByScale(std::string path, bool lowResolution = false) const;
    std::shared_ptr<const pugi::xml_document> getAtlasXMLbyScale(
        std::shared_ptr<const pugi::xml_document> xml) const {
        return xml;
    }

    // --- the add-ons store ----------------------------------------------------------------------------
    // Opens the store "<app_name>_extensions_v0.4" in the environment's data folder.
    void openStore();
    bool storeOpen() const { return store_ != nullptr; }
    const std::string& storeName() const { return storeName_; }
    // Stores and writes at once. False (and an "Error" line under "system") when the write failed or no
    // store is open; a failed write keeps the value for this run.
    bool setLocalStore(const std::string& key, nlohmann::json value);
    // The value written under the key, in this run or an earlier one; nothing for a key never written.
    std::optional<nlohmann::json> getLocalStore(const std::string& key) const;

    // --- service modules ------------------------------------------------------------------------------
    VelmoraSocialModule& social();
    VelmoraVibrationModule& vibration();
    VelmoraNotificationModule& notifications();
    VelmoraGameCenterModule& gamecenter();
    VelmoraGoogleGameServiceModule& google_game_service();
    VelmoraTraceModule& trace_module();
    VelmoraAdobeIAdsModule& iads();
    VelmoraGCMModule& gcm();
    VelmoraIAdsModule& iadsadobe();
    VelmoraMyAdMobModule& myadmob();
    VelmoraUnity3dAdsModule& unity3dads();
    VelmoraApiConnector& apiConnector();
    VelmoraInterstitialModule& interstitial();
    VelmoraRateBoxModule2& ratebox();
    // The device connector when isAir(), else the web connector.
    IVelmoraFaceBookInterface& facebook();
    VelmoraDevicesModule& devices();
    // A new more-games screen in that orientation, not yet on the display: the caller adds it, waits for
    // its "close_more_games_form", then removes and disposes it.
    std::shared_ptr<VelmoraMoreGamesSprite> getMoreGamesForm(bool landscape = true);
    // The application icon for share sheets: none in this game.
    std::shared_ptr<const platform::Bitmap> iconBitmapData() const { return nullptr; }

    // The phrase dictionary's language.
    const std::string& language() const;
    void setLanguage(const std::string& code);

    // --- loaders --------------------------------------------------------------------------------------
    // Every callback runs later from the main loop, never inside the call; every failure arrives as null.
    // Loaded files are data only. Relative paths resolve inside the package folder.
    using BytesDone = std::function<void(std::shared_ptr<const std::vector<std::uint8_t>>)>;
    // The picture is the callback's own: its pixels may be moved into a texture.
    using ImageDone = std::function<void(std::shared_ptr<platform::Bitmap>)>;
    using XmlDone = std::function<void(std::shared_ptr<const pugi::xml_document>)>;
    void asyncLoadBytes(const std::string& path, BytesDone callback);
    // A picture. When the callback throws, the error is logged and the callback is called once more
    // with null.
    void asyncLoadImage(const std::string& path, ImageDone callback);
    // An atlas page, with asyncLoadImage's lines: its picture goes into the page's texture band by band
    // as it decodes (platform::display::Texture::PageRows), so that it is never held whole beside it; the
    // callback gets the page (null when it failed), with asyncLoadImage's handling of a throw.
    using PageDone = std::function<void(std::shared_ptr<platform::display::Texture>)>;
    void asyncLoadPage(const std::string& path, PageDone callback);
    void asyncLoadAtf(const std::string& path, BytesDone callback);
    // A parsed document; null for a failed load or text that is not well-formed XML.
    void asynLoadXML(const std::string& path, XmlDone callback);
    // The first of the paths that loads, tried in order; null when none does.
    void asynLoadXMLByPathes(std::vector<std::string> paths, XmlDone callback);
    // The address a loader path resolves to.
    std::string resolveLoadPath(const std::string& path) const;
    platform::Loader& loader() { return loader_; }

    // --- frame delays ---------------------------------------------------------------------------------
    // Calls the function after that many display-layer frames (0 acts as 1). Display frames count only
    // from the first GPU context on and only while the layer runs. With a guard, nothing happens once the
    // guard has expired.
    void delay(std::function<void()> function, std::uint32_t frames = 1,
               VelmoraDelayDriver::Guard guard = {});
    // The same in frames of the runtime's own loop, which go on while the display layer is stopped.
    void delayNative(std::function<void()> function, std::uint32_t frames = 1,
                     VelmoraDelayDriver::Guard guard = {});
    // Hangs the display driver on the display layer's frames and the native driver on the runtime's
    // native frame pulse. Called when the GPU context exists.
    void attachDelayDrivers(platform::Signal<const platform::FrameInfo&>& nativeFrames);
    VelmoraDelayDriver& displayDelays() { return displayDelays_; }
    VelmoraDelayDriver& nativeDelays() { return nativeDelays_; }

    // --- utilities ------------------------------------------------------------------------------------
    struct Rgb {
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
        bool operator==(const Rgb&) const = default;
    };
    static std::uint32_t extractRed(std::uint32_t c) { return (c >> 16) & 255u; }
    static std::uint32_t extractGreen(std::uint32_t c) { return (c >> 8) & 255u; }
    static std::uint32_t extractBlue(std::uint32_t c) { return c & 255u; }
    static std::uint32_t combineRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return (r << 16) | (g << 8) | b;
    }
    static std::uint32_t rgbToHex(double r, double g, double b);
    static Rgb hexToRgb(std::uint32_t c) { return {extractRed(c), extractGreen(c), extractBlue(c)}; }
    static std::uint32_t brightenColor(std::uint32_t c, double percent);
    static std::uint32_t darkenColor(std::uint32_t c, double percent);
    // The mean colour (0xRRGGBB) of 25 sample pixels on a 5 by 5 grid.
    static std::uint32_t getColorAverage(const platform::Bitmap& picture);
    // Fades the display layer's stage colour from one colour to another over that many display frames,
    // then calls onComplete (errors from it are ignored). A new fade cancels the one under way.
    void changeStageColor(std::uint32_t from, std::uint32_t to, int frames = 30,
                          std::function<void()> onComplete = {});

    static std::string getTimeFormat(double seconds, int detailLevel = 2);
    static std::string getTimeFormatMinures(double seconds, int detailLevel = 2);

    // Opens the address in the system browser; a refusal is logged as "Error getUrl!".
    void getUrl(const std::string& address);
    void traceMemory();
    // The event-tracking hook: records and sends nothing.
    void trackEvent(const std::string& action) { (void)action; }

  private:
    void showPreroll();
    void loadPicture(const PictureSource& source,
                     std::function<void(std::shared_ptr<const platform::Bitmap>)> use);
    void placePreroll(std::shared_ptr<const platform::Bitmap> picture);
    void fillBar();
    void drawBorder(std::shared_ptr<const platform::Bitmap> picture);
    void onProgress(double progress);
    void contextCreated();
    void registerActivation();
    void stepDone();
    void removePreroll();
    std::shared_ptr<platform::display::Sprite> nativeStage() const;
    ViewRectangle prerollRect();

    ViewRectangle fitted(int width, int height, bool asPortrait, ViewRectangle& last);
    struct Edges {
        double top, bottom, left, right;
    };
    Edges edges();

    platform::PlatformProfile profile_;
    std::string os_;
    ViewRectangle resolution_{0, 0, 1024, 768};
    platform::NativeStage* stage_ = nullptr;
    bool debug_ = false;
    std::string scaleMode_ = SCALE_SHOW_ALL;
    std::string moreGamesUrl_;
    std::shared_ptr<const pugi::xml_document> descriptor_;
    std::string appName_;
    std::string appVersion_;
    std::string aspectRatio_;
    std::shared_ptr<IDisplayLayer> tavril_;
    int fullScreenWidth_ = 0;
    int fullScreenHeight_ = 0;
    ViewRectangle lastFillScreen_;
    bool windowedScreen_ = false;
    ViewRectangle lastStage_;
    std::optional<ViewRectangle> deviceViewPort_;
    int iPad_ = -1;
    std::optional<Edges> lastEdges_;
    std::shared_ptr<platform::LocalStore> store_;
    std::string storeName_;
    platform::Loader loader_;
    VelmoraDelayDriver displayDelays_;
    VelmoraDelayDriver nativeDelays_;
    platform::Connection fade_;

    bool started_ = false;
    PictureSource prerollSource_;
    PictureSource borderSource_;
    std::shared_ptr<const pugi::xml_document> descriptorAtIni_;
    platform::Signal<const platform::FrameInfo&>* nativeFrames_ = nullptr;
    std::weak_ptr<platform::display::DisplayObject> nativeStage_;
    std::shared_ptr<platform::display::Image> prerollPicture_;
    std::shared_ptr<platform::display::Sprite> prerollBar_;
    std::shared_ptr<platform::display::Sprite> barFill_;  // the bar's child "begun"
    std::function<void(double)> barClip_;                 // moves the fill, showing its part in the window
    double fillWidth_ = 0;
    std::vector<std::shared_ptr<platform::display::Image>> borders_;
    bool prerollCleared_ = false;
    std::uint32_t readyCount_ = 0;
    std::shared_ptr<AddonsDepositary> addonsDepositary_;
    platform::Connection progress_;
    platform::Connection addonsComplete_;
    platform::Connection contextCreated_;
    platform::Connection contextError_;
    platform::Connection displayPulse_;
    bool inDisplayFrame_ = false;
    bool activationRegistered_ = false;
    std::vector<platform::Connection> runtimeListeners_;
    platform::Lifetime life_;
};
