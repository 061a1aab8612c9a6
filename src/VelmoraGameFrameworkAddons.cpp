#include "VelmoraGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/base/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/Stage.h"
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
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/view/VelmoraMoreGamesSprite.h"
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string firstWordUpper(const std::string& s) {
    std::istringstream in(s);
    std::string word;
    in >> word;
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return word;
}

// Nearest whole number, an exact half rounded toward positive infinity.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// The local name of an element ("ns:id" -> "id"), and whether it has a prefix.
bool isUnprefixed(const pugi::xml_node& node) {
    return std::string_view(node.name()).find(':') == std::string_view::npos;
}

pugi::xml_node child(const pugi::xml_node& parent, const std::string& name) {
    for (auto c : parent.children()) {
        if (c.type() == pugi::node_element && isUnprefixed(c) && name == c.name())
            return c;
    }
    return {};
}

std::string nodeText(const pugi::xml_node& node) {
    return node ? std::string(node.child_value()) : std::string();
}

bool hasDirectTextOnly(const pugi::xml_node& node) {
    return node && node.first_child().type() != pugi::node_element;
}

std::string exceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string twoDigits(long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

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

void VelmoraGameFrameworkAddons::setStage(platform::Stage* stage) {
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

// --- viewport -----------------------------------------------------------------------------------------

ViewRectangle VelmoraGameFrameworkAddons::transformViewPort(double width, double height) const {
    if (!(width > 0) || !(height > 0) || !(resolution_.width > 0) || !(resolution_.height > 0))
        return {};
    const double sx = resolution_.width / width;
    const double sy = resolution_.height / height;
    const double s = scaleMode_ == SCALE_NO_BORDER ? std::min(sx, sy) : std::max(sx, sy);
    const double vw = resolution_.width / s;
    const double vh = resolution_.height / s;
    const double x = (width - vw) / 2;
    const double y = (height - vh) / 2;
    return {roundHalfUp(x), roundHalfUp(y), roundHalfUp(vw), roundHalfUp(vh)};
}

ViewRectangle VelmoraGameFrameworkAddons::fitted(int width, int height, bool asPortrait,
                                                 ViewRectangle& last) {
    if (width <= 0 || height <= 0)
        return last;  // minimised: keep what was fitted before
    if (windowedScreen_) {
        last = transformViewPort(width, height);
        return last;
    }
    int w = std::min(width, height);
    int h = std::max(width, height);
    if (!asPortrait)
        std::swap(w, h);
    last = transformViewPort(w, h);
    return last;
}

std::string VelmoraGameFrameworkAddons::windowedScaleMode(int width, int height) {
    if (width <= 0 || height <= 0)
        return SCALE_SHOW_ALL;
    const double tallness = static_cast<double>(height) / width;
    const bool designShaped = tallness <= 1363.0 / 768.0 && tallness >= 4.0 / 3.0;
    return designShaped ? SCALE_NO_BORDER : SCALE_SHOW_ALL;
}

ViewRectangle VelmoraGameFrameworkAddons::viewPortFillScreen() {
    return fitted(fullScreenWidth_, fullScreenHeight_, !landscape(), lastFillScreen_);
}

ViewRectangle VelmoraGameFrameworkAddons::viewPortStage() {
    return fitted(stage_ ? stage_->width() : 0, stage_ ? stage_->height() : 0, portrait(), lastStage_);
}

ViewRectangle VelmoraGameFrameworkAddons::viewPort() {
    if (!deviceViewPort_) {
        double w = iPad() ? 384 : 320;
        double h = iPad() ? 512 : 480;
        if (landscape())
            std::swap(w, h);
        deviceViewPort_ = ViewRectangle{0, 0, w, h};
    }
    return *deviceViewPort_;
}

void VelmoraGameFrameworkAddons::updateViewPort() {
    if (!tavril_)
        return;
    tavril_->setStageSize(resolution_.width, resolution_.height);
    if (stage_)
        stage_->setScaleMode("noScale");
    const ViewRectangle v = isAir() ? viewPortFillScreen() : viewPortStage();
    if (v.width > 0 && v.height > 0)
        tavril_->setViewport(v);
}

VelmoraGameFrameworkAddons::Edges VelmoraGameFrameworkAddons::edges() {
    const ViewRectangle& r = resolution_;
    if (tavril_) {
        const ViewRectangle v = tavril_->viewport();
        if (v.width > 0 && v.height > 0) {
            Edges e{};
            e.top = v.y < 0 ? std::fabs(v.y) * r.height / v.height : 0;
            e.bottom =
                v.y < 0 ? (v.height - std::fabs(v.y)) * r.height / v.height : v.height * r.height / v.height;
            e.left = v.x < 0 ? std::fabs(v.x) * r.width / v.width : 0;
            e.right = v.x < 0 ? (v.width - std::fabs(v.x)) * r.width / v.width : v.width * r.width / v.width;
            lastEdges_ = e;
            return e;
        }
    }
    if (lastEdges_)
        return *lastEdges_;
    return Edges{0, r.height, 0, r.width};
}

double VelmoraGameFrameworkAddons::top() {
    return edges().top;
}
double VelmoraGameFrameworkAddons::bottom() {
    return edges().bottom;
}
double VelmoraGameFrameworkAddons::left() {
    return edges().left;
}
double VelmoraGameFrameworkAddons::right() {
    return edges().right;
}

double VelmoraGameFrameworkAddons::getScale(bool) const {
    return 1;
}

std::string VelmoraGameFrameworkAddons::getPathByScale(std::string path, bool) const {
    std::string out;
    out.reserve(path.size() + 4);
    for (char c : path) {
        if (c == '@') {
            out += "x2";
        } else {
            out += c;
        }
    }
    return out;
}

// --- store --------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::openStore() {
    storeName_ = appName_ + STORE_SUFFIX;
    store_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, storeName_);
}

bool VelmoraGameFrameworkAddons::setLocalStore(const std::string& key, nlohmann::json value) {
    auto& trace = VelmoraTraceModule::instance();
    if (!store_) {
        trace.log({"Error VelmoraGameFrameworkAddons: the store is not open, '" + key + "' is not saved"});
        return false;
    }
    if (!store_->set(key, std::move(value))) {
        trace.log({"Error VelmoraGameFrameworkAddons: store '" + storeName_ + "' could not be written, '" +
                   key + "' is not saved"});
        return false;
    }
    return true;
}

std::optional<nlohmann::json> VelmoraGameFrameworkAddons::getLocalStore(const std::string& key) const {
    if (!store_)
        return std::nullopt;
    return store_->get(key);
}

// --- modules ------------------------------------------------------------------------------------------

VelmoraSocialModule& VelmoraGameFrameworkAddons::social() {
    return VelmoraSocialModule::instance();
}
VelmoraVibrationModule& VelmoraGameFrameworkAddons::vibration() {
    return VelmoraVibrationModule::instance();
}
VelmoraNotificationModule& VelmoraGameFrameworkAddons::notifications() {
    return VelmoraNotificationModule::instance();
}
VelmoraGameCenterModule& VelmoraGameFrameworkAddons::gamecenter() {
    return VelmoraGameCenterModule::instance();
}
VelmoraGoogleGameServiceModule& VelmoraGameFrameworkAddons::google_game_service() {
    return VelmoraGoogleGameServiceModule::instance();
}
VelmoraTraceModule& VelmoraGameFrameworkAddons::trace_module() {
    return VelmoraTraceModule::instance();
}
VelmoraAdobeIAdsModule& VelmoraGameFrameworkAddons::iads() {
    return VelmoraAdobeIAdsModule::instance();
}
VelmoraGCMModule& VelmoraGameFrameworkAddons::gcm() {
    return VelmoraGCMModule::instance();
}
VelmoraIAdsModule& VelmoraGameFrameworkAddons::iadsadobe() {
    return VelmoraIAdsModule::instance();
}
VelmoraMyAdMobModule& VelmoraGameFrameworkAddons::myadmob() {
    return VelmoraMyAdMobModule::instance();
}
VelmoraUnity3dAdsModule& VelmoraGameFrameworkAddons::unity3dads() {
    return VelmoraUnity3dAdsModule::instance();
}
VelmoraApiConnector& VelmoraGameFrameworkAddons::apiConnector() {
    return VelmoraApiConnector::instance();
}
VelmoraInterstitialModule& VelmoraGameFrameworkAddons::interstitial() {
    return VelmoraInterstitialModule::instance();
}
VelmoraRateBoxModule2& VelmoraGameFrameworkAddons::ratebox() {
    return VelmoraRateBoxModule2::instance();
}
IVelmoraFaceBookInterface& VelmoraGameFrameworkAddons::facebook() {
    if (isAir())
        return VelmoraFaceBookMobile::instance();
    return VelmoraFaceBookWeb::instance();
}
VelmoraDevicesModule& VelmoraGameFrameworkAddons::devices() {
    return VelmoraDevicesModule::instance();
}
std::shared_ptr<VelmoraMoreGamesSprite> VelmoraGameFrameworkAddons::getMoreGamesForm(bool landscape) {
    return VelmoraMoreGamesSprite::create(landscape);
}

const std::string& VelmoraGameFrameworkAddons::language() const {
    return VelmoraGameFrameworkAddonsLocalisation::language();
}
void VelmoraGameFrameworkAddons::setLanguage(const std::string& code) {
    VelmoraGameFrameworkAddonsLocalisation::setLanguage(code);
}

// --- loaders ------------------------------------------------------------------------------------------

std::string VelmoraGameFrameworkAddons::resolveLoadPath(const std::string& path) const {
    // Web addresses and drive paths are taken as they are; https is passed through by every loader.
    if (path.find("http://") != std::string::npos || path.find("https://") != std::string::npos ||
        path.find(":\\") != std::string::npos) {
        return path;
    }
    return isAir() ? "app:/" + path : path;
}

void VelmoraGameFrameworkAddons::asyncLoadBytes(const std::string& path, BytesDone callback) {
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"asyncLoadBytes", path});
    const std::string address = resolveLoadPath(path);
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        if (!bytes)
            VelmoraTraceModule::instance().log({"Error, asyncLoadBytes. File is not existe", address});
        if (callback)
            callback(std::move(bytes));
    });
}

void VelmoraGameFrameworkAddons::asyncLoadImage(const std::string& path, ImageDone callback) {
    VelmoraTraceModule::instance().log({"asyncLoadImage", path});
    asyncLoadBytes(path, [path, callback = std::move(callback)](auto bytes) {
        auto& trace = VelmoraTraceModule::instance();
        if (!callback)
            return;
        if (!bytes) {
            trace.log({"Error asyncLoadImage. loaded bytes is null"});
            callback(nullptr);
            return;
        }
        auto picture = platform::Loader::decodeImage(*bytes);
        bytes.reset();
        if (!picture) {
            trace.log({"Error asyncLoadImage. ", "the file is not a picture", path});
            callback(nullptr);
            return;
        }
        trace.log({path});
        try {
            callback(std::move(picture));
        } catch (...) {
            trace.log({"Error asyncLoadImage. ", exceptionText(std::current_exception()), path});
            try {
                callback(nullptr);
            } catch (...) {
                trace.log({"Error asyncLoadImage. ", exceptionText(std::current_exception()), path});
            }
        }
    });
}

void VelmoraGameFrameworkAddons::asyncLoadAtf(const std::string& path, BytesDone callback) {
    const std::string address = "app:/" + path;
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        if (!bytes)
            VelmoraTraceModule::instance().log({"Error, asyncLoadAtf. File is not existe", address});
        if (callback)
            callback(std::move(bytes));
    });
}

void VelmoraGameFrameworkAddons::asynLoadXML(const std::string& path, XmlDone callback) {
    const std::string address = resolveLoadPath(path);
    VelmoraTraceModule::instance().log({"asynLoadXML", address});
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        auto& trace = VelmoraTraceModule::instance();
        std::shared_ptr<const pugi::xml_document> document;
        if (!bytes) {
            trace.log({"asynLoadXML error loading", address});
        } else {
            trace.log({"asynLoadXML loaded", address});
            document = platform::Loader::parseXml(*bytes);
        }
        if (!callback)
            return;
        try {
            callback(std::move(document));
        } catch (...) {
            platform::log("debug", "asynLoadXML error " + exceptionText(std::current_exception()));
        }
    });
}

void VelmoraGameFrameworkAddons::asynLoadXMLByPathes(std::vector<std::string> paths, XmlDone callback) {
    if (paths.empty()) {
        // Still asynchronous: answer from the loop like every other load.
        VelmoraEnvironment::current().queue->post([callback = std::move(callback)] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    const std::string first = paths.front();
    paths.erase(paths.begin());
    asynLoadXML(first,
                [this, rest = std::move(paths), callback = std::move(callback)](auto document) mutable {
                    if (document || rest.empty()) {
                        if (callback)
                            callback(std::move(document));
                        return;
                    }
                    asynLoadXMLByPathes(std::move(rest), std::move(callback));
                });
}

// --- delays -------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::delay(std::function<void()> function, std::uint32_t frames,
                                       std::optional<VelmoraDelayDriver::Guard> guard) {
    // During a display frame the pulse that ends it must not count for the new delay.
    if (inDisplayFrame_)
        frames = std::max<std::uint32_t>(frames, 1) + 1;
    displayDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddons::delayNative(std::function<void()> function, std::uint32_t frames,
                                             std::optional<VelmoraDelayDriver::Guard> guard) {
    nativeDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddons::attachDelayDrivers(
    platform::Signal<const platform::FrameInfo&>& nativeFrames) {
    if (tavril_) {
        IDisplayLayer* layer = tavril_.get();
        displayDelays_.attach(layer->frames(), [layer] { return layer->isRunning(); });
    }
    nativeDelays_.attach(nativeFrames);
}

// --- utilities ----------------------------------------------------------------------------------------

std::uint32_t VelmoraGameFrameworkAddons::rgbToHex(double r, double g, double b) {
    auto cut = [](double v) {
        return std::isfinite(v) ? static_cast<std::uint32_t>(static_cast<std::int64_t>(v)) : 0u;
    };
    return combineRGB(cut(r), cut(g), cut(b));
}

namespace {
double clampPercent(double percent) {
    if (std::isnan(percent))
        return 0;
    return std::clamp(percent, 0.0, 100.0);
}
}  // namespace

std::uint32_t VelmoraGameFrameworkAddons::brightenColor(std::uint32_t c, double percent) {
    const double p = clampPercent(percent);
    auto ch = [p](std::uint32_t v) {
        return static_cast<std::uint32_t>(roundHalfUp(v + (255.0 - v) * p / 100));
    };
    return combineRGB(ch(extractRed(c)), ch(extractGreen(c)), ch(extractBlue(c)));
}

std::uint32_t VelmoraGameFrameworkAddons::darkenColor(std::uint32_t c, double percent) {
    const double p = clampPercent(percent);
    auto ch = [p](std::uint32_t v) { return static_cast<std::uint32_t>(roundHalfUp(v * (1 - p / 100))); };
    return combineRGB(ch(extractRed(c)), ch(extractGreen(c)), ch(extractBlue(c)));
}

std::uint32_t VelmoraGameFrameworkAddons::getColorAverage(const platform::Image& picture) {
    if (picture.empty())
        return 0;
    std::uint64_t r = 0, g = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            const int x = static_cast<int>(static_cast<double>(i) * picture.width / 5);
            const int y = static_cast<int>(static_cast<double>(j) * picture.height / 5);
            const std::uint32_t rgba = picture.pixel(x, y);
            r += (rgba >> 24) & 255u;
            g += (rgba >> 16) & 255u;
            b += (rgba >> 8) & 255u;
        }
    }
    return combineRGB(static_cast<std::uint32_t>(r / 25), static_cast<std::uint32_t>(g / 25),
                      static_cast<std::uint32_t>(b / 25));
}

void VelmoraGameFrameworkAddons::changeStageColor(std::uint32_t from, std::uint32_t to, int frames,
                                                  std::function<void()> onComplete) {
    fade_.disconnect();
    if (!tavril_)
        return;
    IDisplayLayer* layer = tavril_.get();
    layer->setColor(from);
    struct Fade {
        double r, g, b, dr, dg, db;
        int left;
        std::function<void()> done;
    };
    const double n = frames > 0 ? frames : 1;
    auto fade = std::make_shared<Fade>(Fade{
        double(extractRed(from)), double(extractGreen(from)), double(extractBlue(from)),
        (double(extractRed(to)) - extractRed(from)) / n, (double(extractGreen(to)) - extractGreen(from)) / n,
        (double(extractBlue(to)) - extractBlue(from)) / n, frames > 0 ? frames : 1, std::move(onComplete)});
    fade_ = layer->frames().connect([this, layer, fade] {
        if (!layer->isRunning())
            return;
        fade->r += fade->dr;
        fade->g += fade->dg;
        fade->b += fade->db;
        auto cut = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
        layer->setColor(combineRGB(cut(fade->r), cut(fade->g), cut(fade->b)));
        if (--fade->left > 0)
            return;
        auto done = std::move(fade->done);
        fade_.disconnect();
        if (done) {
            try {
                done();
            } catch (...) {
                // The fade's completion cannot fail it.
            }
        }
    });
}

std::string VelmoraGameFrameworkAddons::getTimeFormat(double seconds, int detailLevel) {
    const long t = static_cast<long>(std::floor(seconds));
    const long h = t / 3600;
    const long m = (t - 3600 * h) / 60;
    const long s = t - 3600 * h - 60 * m;
    std::string out;
    if (detailLevel == 2)
        out += std::to_string(h) + ":";
    if (detailLevel >= 1)
        out += (detailLevel == 2 ? twoDigits(m) : std::to_string(m)) + ":";
    out += detailLevel >= 1 ? twoDigits(s) : std::to_string(s);
    return out;
}

std::string VelmoraGameFrameworkAddons::getTimeFormatMinures(double seconds, int detailLevel) {
    const long t = static_cast<long>(std::floor(seconds));
    const long h = t / 3600;
    const long m = (t - 3600 * h) / 60;
    const long s = t - 3600 * h - 60 * m;
    std::string out;
    if (detailLevel >= 1)
        out += (detailLevel == 2 ? twoDigits(m) : std::to_string(m)) + ":";
    out += detailLevel >= 1 ? twoDigits(s) : std::to_string(s);
    return out;
}

void VelmoraGameFrameworkAddons::getUrl(const std::string& address) {
    if (!platform::openUrl(address))
        VelmoraTraceModule::instance().log({"Error getUrl!"});
}

void VelmoraGameFrameworkAddons::traceMemory() {
    const auto memory = VelmoraEnvironment::current().memory();
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"------------"});
    trace.log({"freeMemory", memory.freeBytes / 1024});
    trace.log({"totalMemory", memory.totalBytes / 1024});
    trace.log({"%", memory.totalBytes > 0 ? roundHalfUp(100 * memory.freeBytes / memory.totalBytes) : 0.0});
    trace.log({"------------"});
}

// --- start-up -----------------------------------------------------------------------------------------

namespace {

namespace display = platform::display;

// The part of a picture of size (pw, ph) that a canvas of R's size shows when the picture is scaled by k
// and centred on it, and where on the canvas that part lands.
struct Crop {
    display::Rectangle region;  // in picture pixels
    double x = 0, y = 0;        // the region's corner on the canvas
};

Crop centredCrop(double pw, double ph, double k, double canvasW, double canvasH) {
    const double ox = (pw * k - canvasW) / 2 / k;
    const double oy = (ph * k - canvasH) / 2 / k;
    const display::Rectangle want{static_cast<float>(ox), static_cast<float>(oy),
                                  static_cast<float>(canvasW / k), static_cast<float>(canvasH / k)};
    const display::Rectangle all{0, 0, static_cast<float>(pw), static_cast<float>(ph)};
    Crop c;
    c.region = want.intersection(all);
    c.x = (c.region.x - ox) * k;
    c.y = (c.region.y - oy) * k;
    return c;
}

// A smoothed picture of `region` of a page, scaled by k, its corner at (x, y); null for an empty region.
std::shared_ptr<display::Image> cropImage(const std::shared_ptr<display::Texture>& page,
                                          const display::Rectangle& region, double k, double x, double y) {
    if (!page || region.isEmpty())
        return nullptr;
    auto image = std::make_shared<display::Image>(display::Texture::fromTexture(page, region));
    image->setScale(static_cast<float>(k));
    image->setPosition(static_cast<float>(x), static_cast<float>(y));
    image->setTouchable(false);
    return image;
}

constexpr double kBarWidth = 724;     // the bar clip's width as the layout treats it
constexpr double kBarHeight = 48;     // the track's height when its picture is not there yet
constexpr double kFillLeft = 4;       // the fill's place when loading is complete
constexpr double kWindowRight = 720;  // the right end of the track's window

}  // namespace

void VelmoraGameFrameworkAddons::ini(platform::Stage* stage, const std::string& storeName,
                                     PictureSource preroll, PictureSource border,
                                     std::shared_ptr<const pugi::xml_document> descriptor,
                                     const std::string& language, std::uint32_t adsPos, bool debug,
                                     const std::string& scale) {
    (void)storeName;
    (void)language;
    (void)adsPos;
    auto& trace = VelmoraTraceModule::instance();
    if (started_) {
        trace.log({"Warning VelmoraGameFrameworkAddons: ini runs once, the second call is ignored"});
        return;
    }
    started_ = true;
    setStage(stage);
    if (stage_)
        stage_->setScaleMode("noScale");
    setDebug(debug);
    setDescriptor(std::move(descriptor));
    setScaleMode(scale);
    prerollSource_ = std::move(preroll);
    borderSource_ = std::move(border);
    openStore();

    showPreroll();

    // The more-games address holds a "{time}" that keeps caches from answering: one random value a run.
    const std::string marker = "{time}";
    if (auto at = moreGamesUrl_.find(marker); at != std::string::npos) {
        const auto& random = VelmoraEnvironment::current().random;
        std::ostringstream value;
        value << (random ? random() : 0.0);
        moreGamesUrl_.replace(at, marker.size(), value.str());
    }

    VelmoraMoreGamesModule::instance().ini();
    interstitial().init();
    addonsDepositary_ = std::make_shared<AddonsDepositary>();
    devices().ini();
    VelmoraGameFrameworkAddonsLocalisation::ini();

    if (isAir() && stage_) {
        // The runtime's own activation listeners, ahead of the context handler's.
        runtimeListeners_.push_back(stage_->onActivate.connect([this] {
            if (tavril_)
                tavril_->start();
            VelmoraMoreGamesModule::instance().update();
            VelmoraTraceModule::instance().log(VelmoraTraceModule::CONSOLE,
                                               {"ACTIVATE", stage_ ? stage_->frameRate() : 0.0});
        }));
        runtimeListeners_.push_back(
            stage_->onSuspend.connect([] { VelmoraTraceModule::instance().log({"SUSPEND"}); }));
        runtimeListeners_.push_back(stage_->onDeactivate.connect([this] {
            if (tavril_)
                tavril_->stop();
            VelmoraMoreGamesModule::instance().natificate();
            VelmoraTraceModule::instance().log(VelmoraTraceModule::CONSOLE,
                                               {"DEACTIVATE", stage_ ? stage_->frameRate() : 0.0});
        }));
    }
}

ViewRectangle VelmoraGameFrameworkAddons::prerollRect() {
    return isAir() ? viewPortFillScreen() : viewPortStage();
}

std::shared_ptr<platform::display::Sprite> VelmoraGameFrameworkAddons::nativeStage() const {
    return std::dynamic_pointer_cast<platform::display::Sprite>(nativeStage_.lock());
}

void VelmoraGameFrameworkAddons::showPreroll() {
    if (!isAir()) {
        // The web build shows neither a picture nor a border.
        readyCount_ += 2;
        stepDone();
        return;
    }
    loadPicture(prerollSource_,
                [this](std::shared_ptr<const platform::Image> picture) { placePreroll(std::move(picture)); });
    loadPicture(borderSource_,
                [this](std::shared_ptr<const platform::Image> picture) { drawBorder(std::move(picture)); });
}

void VelmoraGameFrameworkAddons::loadPicture(
    const PictureSource& source, std::function<void(std::shared_ptr<const platform::Image>)> use) {
    if (const auto* path = std::get_if<std::string>(&source)) {
        std::weak_ptr<const int> alive = alive_;
        const std::string file = *path;
        asyncLoadImage(
            file, [alive, file, use = std::move(use)](std::shared_ptr<const platform::Image> picture) {
                if (alive.expired())
                    return;
                if (!picture) {
                    VelmoraTraceModule::instance().log(
                        {"Error VelmoraGameFrameworkAddons: the picture '" + file + "' could not be loaded"});
                }
                use(std::move(picture));
            });
        return;
    }
    if (const auto* picture = std::get_if<std::shared_ptr<const platform::Image>>(&source)) {
        use(*picture);
        return;
    }
    ++readyCount_;  // none given
    stepDone();
}

void VelmoraGameFrameworkAddons::placePreroll(std::shared_ptr<const platform::Image> picture) {
    auto& trace = VelmoraTraceModule::instance();
    auto native = nativeStage();
    // A picture that failed, or that arrives once the preroll was asked to go, counts as a done step but
    // is not shown: the native layer lies above the game and would cover it for good.
    if (!picture || picture->empty() || prerollCleared_ || !native) {
        if (picture && prerollCleared_)
            trace.log(
                {"Warning VelmoraGameFrameworkAddons: the preroll picture came after the preroll was "
                 "removed"});
        if (picture && !native)
            trace.log({"Error VelmoraGameFrameworkAddons: no native layer for the preroll picture"});
        ++readyCount_;
        stepDone();
        return;
    }
    const double pw = picture->width;
    const double ph = picture->height;
    if (pw != resolution_.width || ph != resolution_.height)
        trace.log({"Preroll screen has difference resolution by game's resolution"});

    const ViewRectangle r = prerollRect();
    if (r.width > 0 && r.height > 0) {
        double k = std::max(r.width / pw, r.height / ph);
        if (scaleMode_ == SCALE_NO_BORDER)
            k = std::min(r.width / pw, r.height / ph);
        const Crop c = centredCrop(pw, ph, k, r.width, r.height);
        // The texture takes its own copy of the pixels and lets go of it once they are on the GPU.
        auto page = platform::display::Texture::fromImage(*picture);
        prerollPicture_ = cropImage(page, c.region, k, r.x + c.x, r.y + c.y);
        if (prerollPicture_) {
            prerollPicture_->setName("preroll");
            native->addChild(prerollPicture_);
        }
    }
    picture.reset();

    // The bar shows only when the depositary manager already has depositaries to load.
    const bool barVisible = VelmoraGameFrameworkDepositaryManager::instance().amount() > 0;
    prerollBar_ = std::make_shared<platform::display::Sprite>();
    prerollBar_->setName("AssetFirstPreroll");
    prerollBar_->setTouchable(false);
    prerollBar_->setVisible(barVisible);
    barFill_ = std::make_shared<platform::display::Sprite>();
    barFill_->setName("begun");
    const double stageW = stage_ ? stage_->width() : r.width;
    const double stageH = stage_ ? stage_->height() : r.height;
    const double scale = (stageW - 20) / kBarWidth;
    prerollBar_->setScale(static_cast<float>(scale));
    native->addChild(prerollBar_);
    fillBar();
    if (addonsDepositary_ && !addonsDepositary_->completed()) {
        std::weak_ptr<const int> alive = alive_;
        addonsComplete_ = addonsDepositary_->addEventListener(
            AddonsDepositary::COMPLETE, [this, alive](const VelmoraGameFrameworkEvent&) {
                if (!alive.expired())
                    fillBar();
            });
    }
    const double barH = (prerollBar_->numChildren() > 1 ? prerollBar_->height() / scale : kBarHeight) * scale;
    prerollBar_->setPosition(10, static_cast<float>(stageH - barH - 10));

    ++readyCount_;
    progress_ = VelmoraGameFrameworkDepositaryManager::instance().addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
        [this](const VelmoraGameFrameworkEvent& e) {
            const double* p = e.get<double>("progress");
            onProgress(p ? *p : 0.0);
        });
    stepDone();
}

// Puts the track and the fill into the bar once the add-ons' pictures are there.
void VelmoraGameFrameworkAddons::fillBar() {
    if (!prerollBar_ || !barFill_ || prerollBar_->numChildren() > 0 || !addonsDepositary_)
        return;
    auto track = addonsDepositary_->getTexture("AssetFirstPreroll");
    auto fill = addonsDepositary_->getTexture("AssetPrerollBegun");
    if (!track || !fill) {
        if (addonsDepositary_->completed())
            VelmoraTraceModule::instance().log(
                {"Error VelmoraGameFrameworkAddons: the loading bar pictures are not in the add-ons "
                 "depositary"});
        return;
    }
    auto trackImage = std::make_shared<platform::display::Image>(track);
    trackImage->setTouchable(false);
    prerollBar_->addChild(trackImage);
    prerollBar_->addChild(barFill_);
    if (barFill_->numChildren() == 0) {
        auto fillImage = std::make_shared<platform::display::Image>(fill);
        fillImage->setTouchable(false);
        barFill_->addChild(fillImage);
    }
    // Empty at first: the fill waits left of the track's window.
    const double fillW = fill->width();
    barFill_->setPosition(static_cast<float>(kFillLeft - fillW), static_cast<float>(kFillLeft));
    // Shows only the part of the fill inside the track's window.
    auto clip = [bar = std::weak_ptr<platform::display::DisplayObject>(barFill_), fill, fillW](double x) {
        auto fillSprite = std::static_pointer_cast<platform::display::Sprite>(bar.lock());
        if (!fillSprite)
            return;
        fillSprite->setX(static_cast<float>(x));
        auto* image = dynamic_cast<platform::display::Image*>(fillSprite->getChildAt(0));
        if (!image)
            return;
        const double left = std::clamp(kFillLeft - x, 0.0, fillW);
        const double right = std::clamp(kWindowRight - x, 0.0, fillW);
        if (right - left < 1) {
            image->setVisible(false);
            return;
        }
        const platform::display::Rectangle region{static_cast<float>(left), 0,
                                                  static_cast<float>(right - left), fill->height()};
        image->setTexture(platform::display::Texture::fromTexture(fill, region), true);
        image->setPosition(static_cast<float>(left), 0);
        image->setVisible(true);
    };
    barClip_ = clip;
    fillWidth_ = fillW;
    clip(barFill_->x());
}

void VelmoraGameFrameworkAddons::onProgress(double progress) {
    VelmoraTraceModule::instance().log({progress});
    if (!barFill_ || !barClip_)
        return;  // no bar (yet): nothing to move
    const double fillW = fillWidth_;
    const double target = kFillLeft - fillW * (1 - progress);
    auto* tweener = FormEnvironment::tweens();
    if (!tweener) {
        barClip_(target);
        return;
    }
    tweener->removeTweens(static_cast<const void*>(barFill_.get()));
    // Over one second of frames at the stage's rate.
    const int frames = static_cast<int>(std::lround(stage_ ? stage_->frameRate() : 60.0));
    auto fill = barFill_;
    auto clip = barClip_;
    tweener->animate(
        std::shared_ptr<const void>(fill, fill.get()), frames,
        [fill] { return static_cast<double>(fill->x()); }, [clip](double x) { clip(x); }, target);
}

void VelmoraGameFrameworkAddons::drawBorder(std::shared_ptr<const platform::Image> picture) {
    auto native = nativeStage();
    if (picture && !picture->empty() && native) {
        const ViewRectangle r = prerollRect();
        const double bw = picture->width;
        const double bh = picture->height;
        auto page = platform::display::Texture::fromImage(*picture);
        auto add = [&](const platform::display::Rectangle& region, double k, double x, double y) {
            const platform::display::Rectangle all{0, 0, static_cast<float>(bw), static_cast<float>(bh)};
            if (auto image = cropImage(page, region.intersection(all), k, x, y)) {
                native->addChild(image);
                borders_.push_back(std::move(image));
            }
        };
        if (r.x > 0 && r.height > 0) {
            // Bars left and right: the right one shows the picture's left end, the left one its right end.
            const double k = r.height / bh;
            const float part = static_cast<float>(r.x / k);
            add({0, 0, part, static_cast<float>(bh)}, k, r.x + r.width, 0);
            add({static_cast<float>(bw) - part, 0, part, static_cast<float>(bh)}, k, 0, 0);
        } else if (r.y > 0 && r.width > 0) {
            // Bars at the top and the bottom: the bottom one shows the top part, the top one the bottom part.
            const double k = r.width / bw;
            const float part = static_cast<float>(r.y / k);
            add({0, 0, static_cast<float>(bw), part}, k, 0, r.y + r.height);
            add({0, static_cast<float>(bh) - part, static_cast<float>(bw), part}, k, 0, 0);
        }
    }
    ++readyCount_;
    stepDone();
}

void VelmoraGameFrameworkAddons::contextCreated() {
    if (nativeFrames_) {
        attachDelayDrivers(*nativeFrames_);
    } else if (tavril_) {
        IDisplayLayer* layer = tavril_.get();
        displayDelays_.attach(layer->frames(), [layer] { return layer->isRunning(); });
    }
    trackEvent("initialized");
    if (isAir()) {
        updateViewPort();
        registerActivation();
    } else {
        updateViewPort();
        if (stage_ && !activationRegistered_) {
            activationRegistered_ = true;
            runtimeListeners_.push_back(stage_->onResize.connect([this](int, int) {
                if (!tavril_)
                    return;
                tavril_->stop();
                updateViewPort();
                tavril_->start();
            }));
        }
    }
    if (tavril_)
        tavril_->start();
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_CREATE);
    ++readyCount_;
    stepDone();
}

// The runtime's activation as the service's events, registered with the first context only: a context
// made again later must not double them.
void VelmoraGameFrameworkAddons::registerActivation() {
    if (activationRegistered_ || !stage_)
        return;
    activationRegistered_ = true;
    runtimeListeners_.push_back(stage_->onActivate.connect([this] {
        updateViewPort();
        if (tavril_) {
            tavril_->start();
            tavril_->renderFrame();
        }
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE);
    }));
    runtimeListeners_.push_back(stage_->onDeactivate.connect([this] {
        if (tavril_)
            tavril_->stop();
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE);
    }));
}

void VelmoraGameFrameworkAddons::stepDone() {
    if (readyCount_ != 3)
        return;
    std::weak_ptr<const int> alive = alive_;
    delay(
        [this, alive] {
            if (!alive.expired())
                dispatchEventWith(VelmoraGameFrameworkAddonsEvents::READY);
        },
        1);
    gamecenter().ini();
    google_game_service().init();
    ratebox().ini();
    social().ini();
}

void VelmoraGameFrameworkAddons::clearPreroll() {
    prerollCleared_ = true;
    if (!prerollPicture_)
        return;
    progress_.disconnect();
    auto* tweener = FormEnvironment::tweens();
    if (!tweener) {
        removePreroll();
        return;
    }
    std::weak_ptr<const int> alive = alive_;
    platform::display::tween::TweenOptions options;
    options.onComplete = [this, alive] {
        if (!alive.expired())
            removePreroll();
    };
    tweener->to(prerollPicture_, 0,
                platform::display::tween::Tweener::Values{{platform::display::tween::Property::Alpha, 0.0}},
                std::move(options));
}

void VelmoraGameFrameworkAddons::removePreroll() {
    try {
        if (auto* tweener = FormEnvironment::tweens(); tweener && barFill_)
            tweener->removeTweens(static_cast<const void*>(barFill_.get()));
        if (prerollPicture_)
            prerollPicture_->removeFromParent(true);
        if (prerollBar_)
            prerollBar_->removeFromParent(true);
    } catch (const std::exception& e) {
        VelmoraTraceModule::instance().log(
            {"Error VelmoraGameFrameworkAddons: removing the preroll", e.what()});
    }
    addonsComplete_.disconnect();
    prerollPicture_.reset();
    prerollBar_.reset();
    barFill_.reset();
    barClip_ = nullptr;
}
