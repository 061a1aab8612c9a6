/*
 * Gives the rockets their engine flames, attached hidden and lit later. The vertical rocket
 * switches a pair on or off by the argument, whereas the rocket body's single flame is only ever
 * lit.
 */
#include "view/levelElements/special/RocketElements.h"

#include <numbers>

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/special/ExtraClip.h"

namespace {
constexpr float kQuarterTurn = static_cast<float>(std::numbers::pi / 2);

// Accepts true or any nonzero number; anything else means off.
bool isTrue(const NotificationBody& params) {
    return params.isTrue() || (params.isNumber() && params.number() != 0);
}
}  // namespace

void LevelElementRocketVertical::addAdditionalElements() {
    first_ = ExtraClip::attach(*this, "AssetRocketFire", -8, 42, kQuarterTurn);
    // Measured before the second flame is added, so that flame cannot widen the result.
    const float ownWidth = getBounds(this).width;
    second_ = ExtraClip::attach(*this, "AssetRocketFire", 0, 90);
    if (second_) {
        // A width of 100 and a flame 30 wide give x = 60; the flame's width is read before it is
        // turned.
        second_->setX(ownWidth - second_->width() - 10);
        second_->setRotation(-kQuarterTurn);
    }
    GameUtils::bringToFront(content().get());
}

void LevelElementRocketVertical::useAdditionalElements(const NotificationBody& params) {
    const bool on = isTrue(params);
    ExtraClip::light(first_.get(), on);
    ExtraClip::light(second_.get(), on);
}

void LevelElementRocketBody::addAdditionalElements() {
    flame_ = ExtraClip::attach(*this, "AssetSmallRocketFire", -61, 2);
}

void LevelElementRocketBody::useAdditionalElements(const NotificationBody&) {
    ExtraClip::light(flame_.get(), true);
}
