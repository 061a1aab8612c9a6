/*
 * Scrolls the ending picture and chains the next screen to it: a 20-frame wait, a 660-frame tween,
 * 10 more frames, then the request for "ads". Both callbacks are tied to life_, which closing ends
 * before it removes the tween, so neither acts for a screen already left. Without a "bg" image
 * nothing scrolls and no screen is asked for.
 */
#include "game/forms/GameOutroForm.h"

#include "VelmoraGameFrameworkAddons.h"
#include "game/forms/GameFormTools.h"
#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"

namespace tween = platform::display::tween;

void GameOutroForm::formOpened() {
    bg_ = getFormImageByName("bg");
    if (!bg_)
        return;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const auto bounds = bg_->getBounds(bg_->parent());
    vertical_ = !(bounds.width > bounds.height);
    float x = 0;
    float y = 0;
    // The picture's far edge ends on the visible edge: with bottom at 800 and a height of 2000, y
    // runs to -1200.
    if (vertical_) {
        bg_->setY(static_cast<float>(addons.top()));
        y = static_cast<float>(addons.bottom()) - bounds.height;
    } else {
        bg_->setX(static_cast<float>(addons.left()));
        x = static_cast<float>(addons.right()) - bounds.width;
    }
    bg_->setTouchable(false);
    GameFormTools::tween(
        bg_, GameFormTools::frames(660), {{tween::Property::X, x}, {tween::Property::Y, y}}, "easeInOutCubic",
        GameFormTools::frames(20), platform::guarded(life_.owner(), [this] {
            VelmoraGameFramework::instance().delay(
                platform::guarded(life_.owner(), [] { VelmoraGameFramework::instance().goToForm("ads"); }),
                static_cast<std::uint32_t>(GameFormTools::frames(10)));
        }));
}

void GameOutroForm::formClosed() {
    life_.end();
    if (bg_)
        GameFormTools::removeTweens(bg_.get());
    GameEngine::instance().unlockMedal(GameEngine::MEDAL_WIN);
}
