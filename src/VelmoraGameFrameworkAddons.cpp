#include "VelmoraGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/base/Log.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/Stage.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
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
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"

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
    int w = std::min(width, height);
    int h = std::max(width, height);
    if (!asPortrait)
        std::swap(w, h);
    last = transformViewPort(w, h);
    return last;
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
