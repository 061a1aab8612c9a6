/*
 * Lays a dimming rectangle and a turning spinner over a target while something is awaited.
 * create() makes the object and build() fills it, attaches it, starts the fades and connects the
 * frame listener. The rectangle and the spinner are made together or not at all; without them the
 * overlay is still attached, but empty.
 */
#include "tavril/view/VelmoraBusySprite.h"

#include <cmath>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Stage.h"
#include "platform/display/tween/Tweener.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/forms/FormEnvironment.h"

namespace display = platform::display;

std::shared_ptr<VelmoraBusySprite> VelmoraBusySprite::create(std::shared_ptr<display::Sprite> target) {
    // Building is a separate step because shared_from_this() works only once a shared pointer owns
    // the object, so not in the constructor.
    auto overlay = std::make_shared<VelmoraBusySprite>();
    overlay->build(std::move(target));
    return overlay;
}

void VelmoraBusySprite::build(std::shared_ptr<display::Sprite> target) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (!target)
        target = FormEnvironment::stage();

    const ViewRectangle& resolution = addons.resolution();
    std::shared_ptr<display::Texture> picture;
    if (const auto& pictures = addons.addonsDepositary()) {
        auto frames = pictures->getTexturesByDisplayObject("AssetPreloader");
        if (!frames.empty())
            picture = frames.front();
    }
    if (resolution.width > 0 && resolution.height > 0 && picture) {
        background_ = std::make_shared<display::Quad>(static_cast<float>(resolution.width),
                                                      static_cast<float>(resolution.height), 0x000000);
        background_->setAlpha(0);
        spinner_ = std::make_shared<display::Image>(picture);
        // With the pivot in the middle the spinner turns in place. Its position is rounded down to
        // whole units: a width of 1025 gives x = 512.
        spinner_->setPivot(spinner_->width() / 2, spinner_->height() / 2);
        spinner_->setPosition(std::floor(background_->width() / 2), std::floor(background_->height() / 2));
        spinner_->setAlpha(0);
        addChild(background_);
        addChild(spinner_);
    }
    if (target)
        target->addChild(shared_from_this());

    // Both parts start at alpha 0, so without a tweener they stay invisible.
    if (auto* tweens = FormEnvironment::tweens()) {
        display::tween::TweenOptions wait;
        wait.delay = 5;
        if (background_)
            tweens->to(background_, 10,
                       display::tween::Tweener::Values{{display::tween::Property::Alpha, 0.5}}, wait);
        if (spinner_)
            tweens->to(spinner_, 10, display::tween::Tweener::Values{{display::tween::Property::Alpha, 0.9}},
                       wait);
    }

    // The display layer's frames reach every object on its stage that listens for them.
    std::weak_ptr<display::Image> spinner = spinner_;
    // The listener holds the spinner weakly and so does not prolong its life. At pi/18 per frame a
    // full turn takes 36 frames.
    frames_ = addEventListener(display::Event::ENTER_FRAME, [spinner](display::Event&) {
        if (auto s = spinner.lock())
            s->setRotation(static_cast<float>(s->rotation() + TURN_STEP));
    });
}

void VelmoraBusySprite::dispose() {
    if (isDisposed())
        return;
    // The tweens are looked up by object address, so they are removed while background_ and
    // spinner_ are still held; the resets come last.
    if (auto* tweens = FormEnvironment::tweens()) {
        tweens->removeTweens(background_.get());
        tweens->removeTweens(spinner_.get());
    }
    frames_.disconnect();
    removeFromParent();
    Sprite::dispose();
    background_.reset();
    spinner_.reset();
}
