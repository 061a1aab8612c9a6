/*
 * Wraps the framework, the engine and the tweener in stateless helpers, so a screen can pass an
 * object it may not have found: tween and hide skip a null one. The platform is asked anew on each
 * call and no answer is stored. The tweener is looked up on each use too, and its absence changes
 * how tween behaves.
 */
#include "game/forms/GameFormTools.h"

#include "game/depositary/GameMediaDepositary.h"
#include "game/games/GameEngine.h"
#include "game/games/GamePortal.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

namespace display = platform::display;
namespace tween = platform::display::tween;

bool GameFormTools::mobile() {
    return VelmoraGameFramework::instance().isAir();
}

bool GameFormTools::ios() {
    return VelmoraGameFramework::instance().isIOs();
}

bool GameFormTools::android() {
    return VelmoraGameFramework::instance().isAndroid();
}

bool GameFormTools::web() {
    auto& framework = VelmoraGameFramework::instance();
    return framework.isFlashPlayer() || framework.isBrowser();
}

bool GameFormTools::canvas() {
    return GamePortal::facebook();
}

int GameFormTools::frames(std::uint32_t at60) {
    return static_cast<int>(GameEngine::instance().getNewFrames(at60));
}

// A null target returns before onComplete, so a chain that waits for it goes no further. Without a
// tweener the frames, transition and delay are ignored and onComplete runs inside this call, after
// the last value is set, so a caller has to be ready for it before calling.
void GameFormTools::tween(const std::shared_ptr<display::DisplayObject>& target, int frames,
                          const tween::Tweener::Values& values, const std::string& transition, int delay,
                          std::function<void()> onComplete) {
    if (!target)
        return;
    if (tween::Tweener* tweener = FormEnvironment::tweens()) {
        tween::TweenOptions options;
        options.transition = transition;
        options.delay = delay;
        options.onComplete = std::move(onComplete);
        tweener->to(target, frames, values, std::move(options));
        return;
    }
    for (const auto& [property, value] : values) tween::setProperty(*target, property, value);
    if (onComplete)
        onComplete();
}

void GameFormTools::removeTweens(const display::DisplayObject* target) {
    if (tween::Tweener* tweener = FormEnvironment::tweens())
        tweener->removeTweens(target);
}

void GameFormTools::hide(const std::shared_ptr<display::DisplayObject>& object) {
    if (!object)
        return;
    object->setVisible(false);
    object->setTouchable(false);
}

void GameFormTools::playSound(const std::string& linkageName, const std::string& key) {
    auto& framework = VelmoraGameFramework::instance();
    framework.sound().play(framework.depositary().getMedia(GameMediaDepositary::NAME, linkageName), key);
}
