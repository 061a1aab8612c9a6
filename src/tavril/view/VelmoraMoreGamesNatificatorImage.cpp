/*
 * Keeps a count badge in step with the more-games list. create() makes the badge and listen()
 * subscribes it to two events of the list module; both lead to draw(), the notification event by
 * way of updateNotification(). draw() reads the count afresh, builds a whole new picture, puts it
 * in place of the old one, then positions the badge by its target and shows or hides it. Both ways
 * of ending the badge drop the two subscriptions first.
 */
#include "tavril/view/VelmoraMoreGamesNatificatorImage.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/display/Texture.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/view/VelmoraAddonsPictures.h"
#include "tavril/view/VelmoraFlattenFilter.h"

namespace display = platform::display;

namespace {
// The disc of "AssetNotification" that the number is centred in.
constexpr float kDiscX = 3, kDiscY = 3, kDiscSide = 46;
}  // namespace

// Subscribing is a separate step because weak_from_this() is still empty inside the constructor. A
// badge made with the public constructor alone is not subscribed.
std::shared_ptr<VelmoraMoreGamesNatificatorImage> VelmoraMoreGamesNatificatorImage::create(
    std::weak_ptr<display::DisplayObject> target, float dx, float dy) {
    auto badge = std::make_shared<VelmoraMoreGamesNatificatorImage>(std::move(target), dx, dy);
    badge->listen();
    return badge;
}

VelmoraMoreGamesNatificatorImage::VelmoraMoreGamesNatificatorImage(
    std::weak_ptr<display::DisplayObject> target, float dx, float dy)
    : target_(std::move(target)), dx_(dx), dy_(dy) {
    setTouchable(false);
    setVisible(false);
}

void VelmoraMoreGamesNatificatorImage::listen() {
    auto& list = VelmoraMoreGamesModule::instance();
    std::weak_ptr<const void> self = weak_from_this();
    notifications_ = list.addEventListener(
        VelmoraGameFrameworkAddonsEvents::NOTIFICATION,
        [this](const VelmoraGameFrameworkEvent&) { updateNotification(); }, self);
    loaded_ = list.addEventListener(
        VelmoraGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED,
        [this](const VelmoraGameFrameworkEvent&) { draw(); }, self);
    // Covers a list that loaded before the badge was made. Otherwise the badge stays hidden until
    // the loaded event draws it.
    updateNotification();
}

void VelmoraMoreGamesNatificatorImage::updateNotification() {
    if (VelmoraMoreGamesModule::instance().initialized())
        draw();
}

void VelmoraMoreGamesNatificatorImage::draw() {
    if (isDisposed())
        return;
    number_ = VelmoraMoreGamesModule::instance().amount_notifications();
    VelmoraTraceModule::instance().log({"N ", number_});

    auto picture = std::make_shared<display::Sprite>();
    // Without the disc picture the size falls back to 46 + 2 * 3 = 52 a side, so the pivot is
    // still central, at 26.
    float w = kDiscSide + 2 * kDiscX, h = kDiscSide + 2 * kDiscY;
    if (auto disc = VelmoraAddonsPictures::first("AssetNotification")) {
        picture->addChild(std::make_shared<display::Image>(disc));
        w = disc->width();
        h = disc->height();
    }
    // Three digits need the smaller type to fit the disc: 99 is drawn at 22, 100 at 16.
    txt_ = std::make_shared<display::TextField>(kDiscSide, kDiscSide, std::to_string(number_), "DejaVu Sans",
                                                number_ > 99 ? 16.f : 22.f, 0xFFFFFF, true);
    txt_->setName("txt");
    txt_->setHAlign(display::HAlign::Center);
    txt_->setVAlign(display::VAlign::Center);
    txt_->setPosition(kDiscX - 2, kDiscY - 2);
    picture->addChild(txt_);
    picture->setFilter(std::make_shared<VelmoraFlattenFilter>());

    // The previous picture goes with its texture.
    if (picture_)
        picture_->removeFromParent(true);
    picture_ = picture;
    addChild(picture_);
    // Rounding down keeps the pivot on whole units: a width of 53 gives 26.
    setPivot(std::floor(w / 2), std::floor(h / 2));

    // With dx 1 and dy 0 the centre lands on the target's top right corner: x 100 and width 80
    // give 180. If the target is gone, the badge keeps its last position.
    if (auto target = target_.lock())
        setPosition(target->x() + target->width() * dx_, target->y() + target->height() * dy_);
    setVisible(number_ > 0);
}

void VelmoraMoreGamesNatificatorImage::dispose() {
    notifications_.disconnect();
    loaded_.disconnect();
    display::Sprite::dispose();
}

// Unsubscribes even when the badge is not disposed, so one added to a parent again changes only
// through updateNotification().
void VelmoraMoreGamesNatificatorImage::removeFromParent(bool dispose) {
    notifications_.disconnect();
    loaded_.disconnect();
    display::Sprite::removeFromParent(dispose);
}
