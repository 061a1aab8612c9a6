/*
 * Turns touches into a pressed look and a "triggered" event. The pictures and label sit in an
 * inner sprite, and the shrinking and dimming act on that sprite, which leaves the button's own
 * scale and alpha to its user. Two flags carry a touch through onTouch: pressed_ says that it
 * began here, isDown_ that it is still near enough. Both must hold at the end for the event to be
 * sent, and disabling the button or taking it off the stage clears both.
 */
#include "platform/display/Button.h"

#include "platform/display/TouchEvent.h"

namespace platform::display {

namespace {
// How far a touch may wander off the button before it counts as having left it.
constexpr float kDragMargin = 50;
// text() returns a reference, so it needs a string that outlives the call when there is no label.
const std::string kEmpty;
}  // namespace

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : upTex_(std::move(upState)), downTex_(std::move(downState)) {
    contents_ = std::make_shared<Sprite>();
    background_ = std::make_shared<Image>(upTex_);
    contents_->addChild(background_);
    addChild(contents_);
    if (!text.empty())
        label().setText(std::move(text));
    // The listeners capture `this`, so their connections are kept as members and end with the
    // button.
    touchListener_ = addEventListener(Event::TOUCH, [this](Event& e) { onTouch(e); });
    removedListener_ = addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) {
        pressed_ = false;
        setDown(false);
    });
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
    upTex_ = std::move(texture);
    // While the button is held and has a down picture, that one stays; the new up picture appears
    // on release.
    background_->setTexture(isDown_ && downTex_ ? downTex_ : upTex_, true);
    if (label_) {
        label_->setWidth(upTex_ ? upTex_->width() : 0);
        label_->setHeight(upTex_ ? upTex_->height() : 0);
    }
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
    downTex_ = std::move(texture);
    if (isDown_)
        background_->setTexture(downTex_ ? downTex_ : upTex_, true);
}

TextField& Button::label() {
    if (!label_) {
        label_ = std::make_shared<TextField>(upTex_ ? upTex_->width() : 0, upTex_ ? upTex_->height() : 0, "",
                                             "", 12, 0x000000);
        label_->setHAlign(HAlign::Center);
        label_->setVAlign(VAlign::Center);
        contents_->addChild(label_);
    }
    return *label_;
}

const std::string& Button::text() const {
    return label_ ? label_->text() : kEmpty;
}
void Button::setText(const std::string& text) {
    // Clearing the text of a button without a label makes none, but an existing label is still
    // emptied.
    if (!label_ && text.empty())
        return;
    label().setText(text);
}
void Button::setFontName(const std::string& name) {
    // Like the other style setters, this makes the label if needed, so a style set before the text
    // is kept for it.
    label().setFontName(name);
}
void Button::setFontSize(float size) {
    label().setFontSize(size > 0 ? size : 12);
}
void Button::setFontColor(std::uint32_t rgb) {
    label().setColor(rgb);
}
void Button::setFontBold(bool bold) {
    label().setBold(bold);
}
void Button::setTextHAlign(HAlign a) {
    label().setHAlign(a);
}
void Button::setTextVAlign(VAlign a) {
    label().setVAlign(a);
}

void Button::setAlphaWhenDisabled(float a) {
    alphaWhenDisabled_ = a;
    applyAlpha();
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!enabled_) {
        pressed_ = false;
        setDown(false);
    }
    applyAlpha();
}

void Button::applyAlpha() {
    contents_->setAlpha(enabled_ ? 1.f : alphaWhenDisabled_);
}

Rectangle Button::localBounds() const {
    // Measured from the up picture alone, so the touch area keeps its size while the contents are
    // shrunk or the down picture shows.
    return {0, 0, upTex_ ? upTex_->width() : 0, upTex_ ? upTex_->height() : 0};
}

Rectangle Button::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).mapRect(localBounds());
}

DisplayObject* Button::hitTest(Point local) {
    if (!visible() || !touchable())
        return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

void Button::setDown(bool down) {
    isDown_ = down;
    background_->setTexture(down && downTex_ ? downTex_ : upTex_, true);
    const float scale = down ? scaleWhenDown_ : 1.f;
    const Rectangle b = localBounds();
    contents_->setScale(scale);
    // Shifts the contents by half of what the scaling took away, to keep them centred: at width
    // 100 and scale 0.9, x is 5 and they span 5 to 95.
    contents_->setPosition((1 - scale) * b.width / 2, (1 - scale) * b.height / 2);
}

void Button::onTouch(Event& e) {
    auto* te = dynamic_cast<TouchEvent*>(&e);
    if (!te || !enabled_)
        return;
    const Touch* t = te->getTouch(this);
    if (!t)
        return;
    switch (t->phase()) {
        case TouchPhase::Began:
            pressed_ = true;
            setDown(true);
            break;
        case TouchPhase::Moved: {
            if (!pressed_)
                break;
            const Point p = t->getLocation(this);
            const Rectangle b = localBounds();
            // Tested in the button's own coordinates: at width 100, x from -50 to 150 still
            // counts. Coming back inside presses the button again, since pressed_ stays set.
            const bool near = p.x >= b.x - kDragMargin && p.y >= b.y - kDragMargin &&
                              p.x <= b.right() + kDragMargin && p.y <= b.bottom() + kDragMargin;
            if (near != isDown_)
                setDown(near);
            break;
        }
        case TouchPhase::Ended: {
            // Read before the flags are cleared, or it would be false each time. The event goes
            // out last, so listeners find the button already released.
            const bool fire = pressed_ && isDown_;
            pressed_ = false;
            setDown(false);
            if (fire)
                dispatchEventWith(Event::TRIGGERED, true);
            break;
        }
    }
}

}  // namespace platform::display
