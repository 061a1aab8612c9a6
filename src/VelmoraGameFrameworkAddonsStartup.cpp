// VelmoraGameFrameworkAddons: The start-up: the preroll view with its bar and border, the GPU context,
// activation and readiness. The facade is declared in VelmoraGameFrameworkAddons.h.

#include "VelmoraGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/base/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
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
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

using namespace addons_support;

// --- start-up -----------------------------------------------------------------------------------------

namespace {

namespace display = platform::display;

// The part of a picture of size (pw, ph) that a canvas of R's size shows when the picture is scaled by k
// and centred on it, and where on the canvas that part lands.
struct Crop {
    // Not set by default, so centredCrop fills it; it can be empty when picture and canvas do not
    // overlap, and cropImage turns that into null.
    display::Rectangle region;  // in picture pixels
    double x = 0, y = 0;        // the region's corner on the canvas
};

// Works in picture pixels first and returns to canvas units at the end. A 1000 x 500 picture at k
// = 1 on an 800 x 600 canvas gives ox = 100 and oy = -50; the region becomes (100, 0, 800, 500),
// and it lands at (0, 50). k must not be zero, since it divides every size.
Crop centredCrop(double pw, double ph, double k, double canvasW, double canvasH) {
    // Negative when the scaled picture is narrower than the canvas: the wanted area then starts
    // outside the picture, and the intersection below cuts it back.
    const double ox = (pw * k - canvasW) / 2 / k;
    const double oy = (ph * k - canvasH) / 2 / k;
    const display::Rectangle want{static_cast<float>(ox), static_cast<float>(oy),
                                  static_cast<float>(canvasW / k), static_cast<float>(canvasH / k)};
    const display::Rectangle all{0, 0, static_cast<float>(pw), static_cast<float>(ph)};
    Crop c;
    c.region = want.intersection(all);
    // Zero on an axis where the picture was cropped, and the width of the empty margin on an axis
    // where the picture is smaller than the canvas.
    c.x = (c.region.x - ox) * k;
    c.y = (c.region.y - oy) * k;
    return c;
}

// A smoothed picture of `region` of a page, scaled by k, its corner at (x, y); null for an empty region.
std::shared_ptr<display::Image> cropImage(const std::shared_ptr<display::Texture>& page,
                                          const display::Rectangle& region, double k, double x, double y) {
    // Callers test the result before adding it to a parent, so a missing page or an empty region
    // simply shows nothing.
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

// Settings from the arguments are stored before showPreroll, because a picture handed over already
// decoded is placed during that call and reads the stage and the scale mode.
void VelmoraGameFrameworkAddons::ini(platform::NativeStage* stage, const std::string& storeName,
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
    // Set before any of the work below, so a call to ini made from within that work is refused as
    // well.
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
    // Only the first marker is replaced. Without a random source the value is 0, and the stream's
    // default precision keeps six significant digits, so 0.12345678 is written as 0.123457.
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
            // Looked up again at every activation, because these listeners are connected in ini
            // and may fire while tavril_ is still null.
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

// Both the picture and the border are laid out against this one rectangle, so the border images
// begin where the picture's area ends.
ViewRectangle VelmoraGameFrameworkAddons::prerollRect() {
    return isAir() ? viewPortFillScreen() : viewPortStage();
}

// Gives null when the layer is gone, was never set, or is not a Sprite, so each caller has to test
// the result before adding children.
std::shared_ptr<platform::display::Sprite> VelmoraGameFrameworkAddons::nativeStage() const {
    return std::dynamic_pointer_cast<platform::display::Sprite>(nativeStage_.lock());
}

// Starts the two picture steps of the three that stepDone waits for; contextCreated supplies the
// other. The two pictures load independently, and either may finish first.
void VelmoraGameFrameworkAddons::showPreroll() {
    if (!isAir()) {
        // The web build shows neither a picture nor a border.
        readyCount_ += 2;
        // Both steps are added before this single call, so the test for 3 also succeeds when the
        // context was counted earlier: 1 + 2 = 3.
        stepDone();
        return;
    }
    loadPicture(prerollSource_, [this](std::shared_ptr<const platform::Bitmap> picture) {
        placePreroll(std::move(picture));
    });
    loadPicture(borderSource_,
                [this](std::shared_ptr<const platform::Bitmap> picture) { drawBorder(std::move(picture)); });
}

// The step is counted in one of two places: the use callback counts it when there is a source, and
// this method counts it when there is none. A new callback passed here must therefore raise
// readyCount_ and call stepDone on all its paths.
void VelmoraGameFrameworkAddons::loadPicture(
    const PictureSource& source, std::function<void(std::shared_ptr<const platform::Bitmap>)> use) {
    if (const auto* path = std::get_if<std::string>(&source)) {
        const std::string file = *path;
        // The callback reaches this object through use, so it is tied to life_. It also carries
        // its own copy of the path for the log line, as it may run after this method has returned.
        asyncLoadImage(
            file, platform::guarded(life_, [file, use = std::move(use)](
                                               std::shared_ptr<const platform::Bitmap> picture) {
                if (!picture) {
                    VelmoraTraceModule::instance().log(
                        {"Error VelmoraGameFrameworkAddons: the picture '" + file + "' could not be loaded"});
                }
                // A failed load is passed on as null instead of stopping here, because the
                // callback still has to count the step; otherwise the count would never reach 3.
                use(std::move(picture));
            }));
        return;
    }
    if (const auto* picture = std::get_if<std::shared_ptr<const platform::Bitmap>>(&source)) {
        // Runs the callback at once, inside the call to showPreroll. A null bitmap pointer also
        // takes this path, and the callbacks handle it like a failed load.
        use(*picture);
        return;
    }
    ++readyCount_;  // none given
    stepDone();
}

// Crops and scales the picture onto the native layer, lays the loading bar above it, subscribes to
// progress and counts the step. The bar is added after the picture because later children are
// drawn on top.
void VelmoraGameFrameworkAddons::placePreroll(std::shared_ptr<const platform::Bitmap> picture) {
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
    // A differing size is only logged; the scaling below copes with any picture size.
    if (pw != resolution_.width || ph != resolution_.height)
        trace.log({"Preroll screen has difference resolution by game's resolution"});

    const ViewRectangle r = prerollRect();
    if (r.width > 0 && r.height > 0) {
        // The larger ratio covers the whole rectangle and crops the overflow, the smaller one
        // shows the whole picture with margins. For a 1000 x 500 picture in 800 x 600 the ratios
        // are 0.8 and 1.2: at 1.2 it is 1200 x 600 and loses its sides, at 0.8 it is 800 x 400.
        double k = std::max(r.width / pw, r.height / ph);
        if (scaleMode_ == SCALE_NO_BORDER)
            k = std::min(r.width / pw, r.height / ph);
        const Crop c = centredCrop(pw, ph, k, r.width, r.height);
        // The texture takes its own copy of the pixels and lets go of it once they are on the GPU.
        auto page = platform::display::Texture::fromImage(*picture);
        // The crop's corner is relative to the rectangle, so the rectangle's own offset is added
        // to reach layer coordinates.
        prerollPicture_ = cropImage(page, c.region, k, r.x + c.x, r.y + c.y);
        if (prerollPicture_) {
            prerollPicture_->setName("preroll");
            native->addChild(prerollPicture_);
        }
    }
    // Nothing below reads the pixels, so this reference is dropped now; a bitmap handed in already
    // decoded is still held by prerollSource_.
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
    // Leaves 10 units free on either side of the bar: a stage 1468 wide gives (1468 - 20) / 724 =
    // 2. The bar is measured against the stage, not against the picture's rectangle.
    const double scale = (stageW - 20) / kBarWidth;
    prerollBar_->setScale(static_cast<float>(scale));
    native->addChild(prerollBar_);
    fillBar();
    // The pictures of the bar may not be ready yet. In that case the fillBar call above did
    // nothing, and this listener tries again once the depositary is complete.
    if (addonsDepositary_ && !addonsDepositary_->completed()) {
        addonsComplete_ = addonsDepositary_->addEventListener(
            AddonsDepositary::COMPLETE, [this](const VelmoraGameFrameworkEvent&) { fillBar(); }, life_);
    }
    // More than one child means fillBar has already put in the track and the fill, so the real
    // height counts. Otherwise kBarHeight stands in: at scale 2 the bar is taken as 96 high and
    // placed at stageH - 106. The position is not worked out again when the pictures come later,
    // so the constant should agree with the track's height.
    const double barH = (prerollBar_->numChildren() > 1 ? prerollBar_->height() / scale : kBarHeight) * scale;
    prerollBar_->setPosition(10, static_cast<float>(stageH - barH - 10));

    ++readyCount_;
    progress_ = VelmoraGameFrameworkDepositaryManager::instance().addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
        [this](const VelmoraGameFrameworkEvent& e) {
            // An event that carries no progress value is treated as 0, which sends the fill back
            // to its starting place.
            const double* p = e.get<double>("progress");
            onProgress(p ? *p : 0.0);
        });
    stepDone();
}

// Puts the track and the fill into the bar once the add-ons' pictures are there.
void VelmoraGameFrameworkAddons::fillBar() {
    // Can be called repeatedly: once the bar has children a further call changes nothing. It also
    // returns quietly when the bar has been removed.
    if (!prerollBar_ || !barFill_ || prerollBar_->numChildren() > 0 || !addonsDepositary_)
        return;
    auto track = addonsDepositary_->getTexture("AssetFirstPreroll");
    auto fill = addonsDepositary_->getTexture("AssetPrerollBegun");
    // Before the depositary is complete a missing picture is normal and the method just waits for
    // a later call; after completion it will not come any more, so it is logged.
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
    // Puts the fill's right edge exactly on the window's left end: a fill 716 wide starts at x = 4
    // - 716 = -712.
    barFill_->setPosition(static_cast<float>(kFillLeft - fillW), static_cast<float>(kFillLeft));
    // Shows only the part of the fill inside the track's window.
    auto clip = [bar = std::weak_ptr<platform::display::DisplayObject>(barFill_), fill, fillW](double x) {
        auto fillSprite = std::static_pointer_cast<platform::display::Sprite>(bar.lock());
        if (!fillSprite)
            return;
        // The callback holds the sprite weakly, so a stored barClip_ does not keep a removed fill
        // alive; it holds the full fill texture itself, from which each visible piece is cut anew.
        fillSprite->setX(static_cast<float>(x));
        auto* image = dynamic_cast<platform::display::Image*>(fillSprite->getChildAt(0));
        if (!image)
            return;
        // Both edges are in the fill's own coordinates. With a fill 716 wide at x = -354, left is
        // 358 and right is 1074 cut to 716, so the right half is shown.
        const double left = std::clamp(kFillLeft - x, 0.0, fillW);
        const double right = std::clamp(kWindowRight - x, 0.0, fillW);
        // Less than one unit is left to show, as at the start, where both edges are 716; the image
        // is hidden instead of being given an almost empty region.
        if (right - left < 1) {
            image->setVisible(false);
            return;
        }
        const platform::display::Rectangle region{static_cast<float>(left), 0,
                                                  static_cast<float>(right - left), fill->height()};
        image->setTexture(platform::display::Texture::fromTexture(fill, region), true);
        // Moves the piece by as much as was cut off its left, so it stays where it would be in the
        // whole fill: -354 + 358 = 4, the window's left end.
        image->setPosition(static_cast<float>(left), 0);
        image->setVisible(true);
    };
    barClip_ = clip;
    fillWidth_ = fillW;
    // Applies the starting place at once, which hides the fill until the first progress arrives.
    clip(barFill_->x());
}

void VelmoraGameFrameworkAddons::onProgress(double progress) {
    VelmoraTraceModule::instance().log({progress});
    if (!barFill_ || !barClip_)
        return;  // no bar (yet): nothing to move
    const double fillW = fillWidth_;
    // Progress 0 gives the starting place and 1 gives kFillLeft. For a fill 716 wide, 0.25 gives 4
    // - 716 * 0.75 = -533. The value is not limited here, so it is expected to lie between 0 and
    // 1.
    const double target = kFillLeft - fillW * (1 - progress);
    auto* tweener = FormEnvironment::tweens();
    if (!tweener) {
        barClip_(target);
        return;
    }
    // Ends the movement from an earlier progress event, so that two tweens never pull at the same
    // fill; the new one reads the current x and goes on from there.
    tweener->removeTweens(static_cast<const void*>(barFill_.get()));
    // Over one second of frames at the stage's rate.
    const int frames = static_cast<int>(std::lround(stage_ ? stage_->frameRate() : 60.0));
    // The tween gets its own copies, so it does not depend on barFill_ and barClip_, which
    // removePreroll resets.
    auto fill = barFill_;
    auto clip = barClip_;
    // The target carries the same address that the removeTweens calls pass, which is how this
    // movement can be found and stopped. Each new x goes through the clip callback, so the
    // position and the visible piece change together.
    tweener->animate(
        std::shared_ptr<const void>(fill, fill.get()), frames,
        [fill] { return static_cast<double>(fill->x()); }, [clip](double x) { clip(x); }, target);
}

// Fills the bars beside the rectangle with the opposite ends of the border picture. The step is
// counted whether or not anything was drawn, so a missing border cannot hold back READY.
void VelmoraGameFrameworkAddons::drawBorder(std::shared_ptr<const platform::Bitmap> picture) {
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
        // Only one pair of bars is drawn, the side bars first. The bar on the far side is taken to
        // be as wide as r.x, so the rectangle is expected to be centred.
        if (r.x > 0 && r.height > 0) {
            // Bars left and right: the right one shows the picture's left end, the left one its right end.
            const double k = r.height / bh;
            // The bar's width in picture pixels: with r.x = 100, a height of 600 and a picture 300
            // high, k is 2 and 50 columns are cut, which are 100 wide again on screen.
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

// Counts the context as a start-up step, after the viewport is set, the listeners are connected
// and the layer is started. It may run again for a new context; activationRegistered_ then keeps
// the listeners from being connected twice.
void VelmoraGameFrameworkAddons::contextCreated() {
    if (nativeFrames_) {
        attachDelayDrivers(*nativeFrames_);
    } else if (tavril_) {
        IDisplayLayer* layer = tavril_.get();
        // The predicate holds a plain pointer to the display layer, so the attachment must not
        // outlive tavril_.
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
                // The layer is halted while the viewport changes and started again with the new
                // one in place.
                tavril_->stop();
                updateViewPort();
                tavril_->start();
            }));
        }
    }
    if (tavril_)
        tavril_->start();
    // Sent before the step is counted, so listeners hear of the context before READY can be
    // scheduled.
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
        // The viewport comes first, because the frame drawn right after the start already uses it.
        // TAVRIL_ACTIVE follows last, when the layer is running again.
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

// Callers raise readyCount_ first and then call this. The three steps are the preroll picture, the
// border and the context, and whichever ends last triggers the block below.
void VelmoraGameFrameworkAddons::stepDone() {
    // The exact comparison matters: a context made again after start-up raises the count to 4, and
    // READY and the module set-up are not repeated.
    if (readyCount_ != 3)
        return;
    delay([this] { dispatchEventWith(VelmoraGameFrameworkAddonsEvents::READY); }, 1, life_);
    gamecenter().ini();
    google_game_service().init();
    ratebox().ini();
    social().ini();
}

// Ends in removePreroll, either directly or when the fade is over. The flag is set even if there
// is no picture yet, since placePreroll reads it to drop one that arrives late.
void VelmoraGameFrameworkAddons::clearPreroll() {
    prerollCleared_ = true;
    if (!prerollPicture_)
        return;
    // Disconnected before the fade, so that no progress event starts a new movement of the fill
    // while the picture is going.
    progress_.disconnect();
    auto* tweener = FormEnvironment::tweens();
    if (!tweener) {
        removePreroll();
        return;
    }
    platform::display::tween::TweenOptions options;
    options.onComplete = platform::guarded(life_, [this] { removePreroll(); });
    // Only the picture's alpha is animated; the bar stays as it is until removePreroll takes both
    // away. The completion callback is tied to life_ because it uses this object.
    tweener->to(prerollPicture_, 0,
                platform::display::tween::Tweener::Values{{platform::display::tween::Property::Alpha, 0.0}},
                std::move(options));
}

void VelmoraGameFrameworkAddons::removePreroll() {
    try {
        // The running tween owns a reference to the fill, so removing the bar alone would not stop
        // it.
        if (auto* tweener = FormEnvironment::tweens(); tweener && barFill_)
            tweener->removeTweens(static_cast<const void*>(barFill_.get()));
        if (prerollPicture_)
            prerollPicture_->removeFromParent(true);
        if (prerollBar_)
            prerollBar_->removeFromParent(true);
    } catch (const std::exception& e) {
        // A failed removal is logged and goes no further, so that the references below are still
        // released.
        VelmoraTraceModule::instance().log(
            {"Error VelmoraGameFrameworkAddons: removing the preroll", e.what()});
    }
    addonsComplete_.disconnect();
    prerollPicture_.reset();
    prerollBar_.reset();
    barFill_.reset();
    // With the fill and this callback gone, onProgress returns early should it still be called.
    barClip_ = nullptr;
}
