/*
 * Runs a two-picture switch whose buttons are made by a delayed call, not by the constructor.
 * create() schedules build(), which adds both buttons, shows the one for the current state and
 * connects them to flip(). A trigger on either button ends in flip(), which changes the state and
 * then tells the listeners. Disposal sets a flag that build(), iniEvents() and flip() check first.
 */
#include "tavril/ui/VelmoraGameToggleSwitche2.h"

#include "platform/display/Event.h"
#include "tavril/VelmoraGameFramework.h"

namespace display = platform::display;

std::shared_ptr<VelmoraGameToggleSwitche2> VelmoraGameToggleSwitche2::create(
    std::shared_ptr<display::Texture> on, std::shared_ptr<display::Texture> off, bool selected) {
    auto toggle = std::make_shared<VelmoraGameToggleSwitche2>(std::move(on), std::move(off), selected);
    // The pending call must not own the switch: one dropped within the two frames is freed at
    // once, and the lock then fails.
    std::weak_ptr<VelmoraGameToggleSwitche2> weak = toggle;
    VelmoraGameFramework::instance().delay(
        [weak] {
            if (auto t = weak.lock())
                t->build();
        },
        2, toggle->life_);
    return toggle;
}

VelmoraGameToggleSwitche2::VelmoraGameToggleSwitche2(std::shared_ptr<display::Texture> on,
                                                     std::shared_ptr<display::Texture> off, bool selected)
    : onTexture_(std::move(on)), offTexture_(std::move(off)), selected_(selected) {}

void VelmoraGameToggleSwitche2::build() {
    // Building twice would add a second pair of buttons.
    if (built_ || switchDisposed_)
        return;
    built_ = true;
    onButton_ = std::make_shared<display::Button>(onTexture_);
    onButton_->setUseHandCursor(true);
    onButton_->setScaleWhenDown(1);
    addChild(onButton_);
    offButton_ = std::make_shared<display::Button>(offTexture_);
    offButton_->setUseHandCursor(true);
    offButton_->setScaleWhenDown(1);
    addChild(offButton_);
    onButton_->setVisible(selected_);
    offButton_->setVisible(!selected_);
    iniEvents();
}

void VelmoraGameToggleSwitche2::iniEvents() {
    if (switchDisposed_)
        return;
    // The switch is held while a trigger flips it, and the listeners stop at its disposal.
    const platform::Owner owner(weak_from_this(), life_);
    if (onButton_) {
        onButton_->setTouchable(true);
        onListener_ = onButton_->addEventListener(
            display::Event::TRIGGERED, [this](display::Event&) { flip(); }, owner);
    }
    if (offButton_) {
        offButton_->setTouchable(true);
        offListener_ = offButton_->addEventListener(
            display::Event::TRIGGERED, [this](display::Event&) { flip(); }, owner);
    }
}

void VelmoraGameToggleSwitche2::clearEvents() {
    onListener_.disconnect();
    offListener_.disconnect();
}

void VelmoraGameToggleSwitche2::flip() {
    if (switchDisposed_)
        return;
    // With selected_ true, a tap makes it false, hides the "on" button and shows the "off" one.
    selected_ = !selected_;
    if (onButton_)
        onButton_->setVisible(selected_);
    if (offButton_)
        offButton_->setVisible(!selected_);
    // Sent last, so a listener reads the new selected() and may dispose the switch, as no member
    // is used afterwards.
    dispatchEventWith(display::Event::CHANGE);
}

void VelmoraGameToggleSwitche2::dispose() {
    if (switchDisposed_)
        return;
    // Set before the teardown, so a call that comes back here during it returns at once.
    switchDisposed_ = true;
    clearEvents();
    life_.end();
    if (onButton_)
        onButton_->removeFromParent(true);
    if (offButton_)
        offButton_->removeFromParent(true);
    onButton_.reset();
    offButton_.reset();
    Sprite::dispose();
}

// On a switch already disposed the first call does nothing, and only the removal from the parent
// remains.
void VelmoraGameToggleSwitche2::removeFromParent(bool dispose) {
    this->dispose();
    DisplayObject::removeFromParent(dispose);
}
