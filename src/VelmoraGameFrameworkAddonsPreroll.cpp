#include "VelmoraGameFrameworkAddonsPreroll.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddonsLoaders.h"
#include "VelmoraGameFrameworkAddonsPlatform.h"
#include "VelmoraGameFrameworkAddonsViewport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/forms/FormEnvironment.h"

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

VelmoraGameFrameworkAddonsPreroll::VelmoraGameFrameworkAddonsPreroll(
    const VelmoraGameFrameworkAddonsPlatform& platform, VelmoraGameFrameworkAddonsViewport& viewport,
    VelmoraGameFrameworkAddonsLoaders& loaders, StepsDone stepsDone)
    : platform_(platform), viewport_(viewport), loaders_(loaders), stepsDone_(std::move(stepsDone)) {}

VelmoraGameFrameworkAddonsPreroll::~VelmoraGameFrameworkAddonsPreroll() = default;

void VelmoraGameFrameworkAddonsPreroll::makeDepositary() {
    depositary_ = std::make_shared<AddonsDepositary>();
}

std::shared_ptr<platform::display::Sprite> VelmoraGameFrameworkAddonsPreroll::nativeStage() const {
    return std::dynamic_pointer_cast<platform::display::Sprite>(nativeStage_.lock());
}

void VelmoraGameFrameworkAddonsPreroll::show(PictureSource preroll, PictureSource border) {
    if (!platform_.isAir()) {
        // The web build shows neither a picture nor a border.
        stepsDone_(2);
        return;
    }
    loadPicture(preroll,
                [this](std::shared_ptr<const platform::Bitmap> picture) { place(std::move(picture)); });
    loadPicture(border,
                [this](std::shared_ptr<const platform::Bitmap> picture) { drawBorder(std::move(picture)); });
}

void VelmoraGameFrameworkAddonsPreroll::loadPicture(
    const PictureSource& source, std::function<void(std::shared_ptr<const platform::Bitmap>)> use) {
    if (const auto* path = std::get_if<std::string>(&source)) {
        const std::string file = *path;
        loaders_.asyncLoadImage(
            file, platform::guarded(life_, [file, use = std::move(use)](
                                               std::shared_ptr<const platform::Bitmap> picture) {
                if (!picture) {
                    VelmoraTraceModule::instance().log(
                        {"Error VelmoraGameFrameworkAddons: the picture '" + file + "' could not be loaded"});
                }
                use(std::move(picture));
            }));
        return;
    }
    if (const auto* picture = std::get_if<std::shared_ptr<const platform::Bitmap>>(&source)) {
        use(*picture);
        return;
    }
    stepsDone_(1);  // none given
}

void VelmoraGameFrameworkAddonsPreroll::place(std::shared_ptr<const platform::Bitmap> picture) {
    auto& trace = VelmoraTraceModule::instance();
    auto native = nativeStage();
    // A picture that failed, or that arrives once the preroll was asked to go, counts as a done step but
    // is not shown: the native layer lies above the game and would cover it for good.
    if (!picture || picture->empty() || cleared_ || !native) {
        if (picture && cleared_)
            trace.log(
                {"Warning VelmoraGameFrameworkAddons: the preroll picture came after the preroll was "
                 "removed"});
        if (picture && !native)
            trace.log({"Error VelmoraGameFrameworkAddons: no native layer for the preroll picture"});
        stepsDone_(1);
        return;
    }
    const double pw = picture->width;
    const double ph = picture->height;
    if (pw != viewport_.resolution().width || ph != viewport_.resolution().height)
        trace.log({"Preroll screen has difference resolution by game's resolution"});

    const ViewRectangle r = viewport_.screenViewPort();
    if (r.width > 0 && r.height > 0) {
        double k = std::max(r.width / pw, r.height / ph);
        if (viewport_.scaleMode() == VelmoraGameFrameworkAddonsViewport::SCALE_NO_BORDER)
            k = std::min(r.width / pw, r.height / ph);
        const Crop c = centredCrop(pw, ph, k, r.width, r.height);
        // The texture takes its own copy of the pixels and lets go of it once they are on the GPU.
        auto page = platform::display::Texture::fromImage(*picture);
        picture_ = cropImage(page, c.region, k, r.x + c.x, r.y + c.y);
        if (picture_) {
            picture_->setName("preroll");
            native->addChild(picture_);
        }
    }
    picture.reset();

    // The bar shows only when the depositary manager already has depositaries to load.
    const bool barVisible = VelmoraGameFrameworkDepositaryManager::instance().amount() > 0;
    bar_ = std::make_shared<platform::display::Sprite>();
    bar_->setName("AssetFirstPreroll");
    bar_->setTouchable(false);
    bar_->setVisible(barVisible);
    barFill_ = std::make_shared<platform::display::Sprite>();
    barFill_->setName("begun");
    const platform::NativeStage* stage = platform_.stage();
    const double stageW = stage ? stage->width() : r.width;
    const double stageH = stage ? stage->height() : r.height;
    const double scale = (stageW - 20) / kBarWidth;
    bar_->setScale(static_cast<float>(scale));
    native->addChild(bar_);
    fillBar();
    if (depositary_ && !depositary_->completed()) {
        depositaryComplete_ = depositary_->addEventListener(
            AddonsDepositary::COMPLETE, [this](const VelmoraGameFrameworkEvent&) { fillBar(); }, life_);
    }
    const double barH = (bar_->numChildren() > 1 ? bar_->height() / scale : kBarHeight) * scale;
    bar_->setPosition(10, static_cast<float>(stageH - barH - 10));

    progress_ = VelmoraGameFrameworkDepositaryManager::instance().addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
        [this](const VelmoraGameFrameworkEvent& e) {
            const double* p = e.get<double>("progress");
            onProgress(p ? *p : 0.0);
        });
    stepsDone_(1);
}

// Puts the track and the fill into the bar once the add-ons' pictures are there.
void VelmoraGameFrameworkAddonsPreroll::fillBar() {
    if (!bar_ || !barFill_ || bar_->numChildren() > 0 || !depositary_)
        return;
    auto track = depositary_->getTexture("AssetFirstPreroll");
    auto fill = depositary_->getTexture("AssetPrerollBegun");
    if (!track || !fill) {
        if (depositary_->completed())
            VelmoraTraceModule::instance().log(
                {"Error VelmoraGameFrameworkAddons: the loading bar pictures are not in the add-ons "
                 "depositary"});
        return;
    }
    auto trackImage = std::make_shared<platform::display::Image>(track);
    trackImage->setTouchable(false);
    bar_->addChild(trackImage);
    bar_->addChild(barFill_);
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

void VelmoraGameFrameworkAddonsPreroll::onProgress(double progress) {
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
    const platform::NativeStage* stage = platform_.stage();
    const int frames = static_cast<int>(std::lround(stage ? stage->frameRate() : 60.0));
    auto fill = barFill_;
    auto clip = barClip_;
    tweener->animate(
        std::shared_ptr<const void>(fill, fill.get()), frames,
        [fill] { return static_cast<double>(fill->x()); }, [clip](double x) { clip(x); }, target);
}

void VelmoraGameFrameworkAddonsPreroll::drawBorder(std::shared_ptr<const platform::Bitmap> picture) {
    auto native = nativeStage();
    if (picture && !picture->empty() && native) {
        const ViewRectangle r = viewport_.screenViewPort();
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
    stepsDone_(1);
}

void VelmoraGameFrameworkAddonsPreroll::clear() {
    cleared_ = true;
    if (!picture_)
        return;
    progress_.disconnect();
    auto* tweener = FormEnvironment::tweens();
    if (!tweener) {
        remove();
        return;
    }
    platform::display::tween::TweenOptions options;
    options.onComplete = platform::guarded(life_, [this] { remove(); });
    tweener->to(picture_, 0,
                platform::display::tween::Tweener::Values{{platform::display::tween::Property::Alpha, 0.0}},
                std::move(options));
}

void VelmoraGameFrameworkAddonsPreroll::remove() {
    try {
        if (auto* tweener = FormEnvironment::tweens(); tweener && barFill_)
            tweener->removeTweens(static_cast<const void*>(barFill_.get()));
        if (picture_)
            picture_->removeFromParent(true);
        if (bar_)
            bar_->removeFromParent(true);
    } catch (const std::exception& e) {
        VelmoraTraceModule::instance().log(
            {"Error VelmoraGameFrameworkAddons: removing the preroll", e.what()});
    }
    depositaryComplete_.disconnect();
    picture_.reset();
    bar_.reset();
    barFill_.reset();
    barClip_ = nullptr;
}
