#include "game/forms/GameButtonPulse.h"

#include <cmath>

#include "game/forms/GameFormTools.h"
#include "tavril/VelmoraGameFramework.h"

namespace tween = platform::display::tween;

GameButtonPulse::GameButtonPulse(std::shared_ptr<platform::display::DisplayObject> button,
                                 std::uint32_t period)
    : button_(button), period_(period) {}

GameButtonPulse::~GameButtonPulse() {
    stop();
}

void GameButtonPulse::start() {
    auto button = button_.lock();
    if (!button || started_ || life_.ended())
        return;
    started_ = true;
    const auto bounds = button->getBounds(button.get());
    const float px = std::floor(bounds.width / 2);
    const float py = std::floor(bounds.height / 2);
    button->setPivot(px, py);
    button->setPosition(button->x() + px, button->y() + py);
    pulse();
}

void GameButtonPulse::stop() {
    life_.end();
    if (auto button = button_.lock())
        GameFormTools::removeTweens(button.get());
}

void GameButtonPulse::pulse() {
    auto button = button_.lock();
    if (!button || life_.ended() || button->isDisposed())
        return;
    ++pulses_;
    GameFormTools::tween(button, GameFormTools::frames(5),
                         {{tween::Property::ScaleX, 0.7}, {tween::Property::ScaleY, 0.6}}, "easeOutSine");
    GameFormTools::tween(button, GameFormTools::frames(40),
                         {{tween::Property::Alpha, 1}, {tween::Property::ScaleY, 1}}, "easeOutElastic",
                         GameFormTools::frames(10));
    GameFormTools::tween(button, GameFormTools::frames(30), {{tween::Property::ScaleX, 1}}, "easeOutElastic",
                         GameFormTools::frames(10));
    // The pending next pulse does nothing once stopped.
    VelmoraGameFramework::instance().delay(platform::guarded(life_.owner(), [this] { pulse(); }),
                                           static_cast<std::uint32_t>(GameFormTools::frames(period_)));
}
