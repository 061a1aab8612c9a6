/*
 * Gives the gates one place for looking up textures and sounds, scaling frame counts and tweening.
 * Gates build their panels here, then chain their steps through the onComplete of tween(), which
 * is called even when no tweener exists.
 */
#include "game/gates/GameGatePanels.h"

#include <stdexcept>

#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

namespace display = platform::display;
namespace tween = platform::display::tween;

std::shared_ptr<display::Image> GameGatePanels::panel(const std::string& className) {
    auto textures =
        VelmoraGameFramework::instance().depositary().getTextures(GameFormDepositary::NAME, className);
    // Covers both an empty list and a null first entry, so the image below always gets a texture.
    if (textures.empty() || !textures.front())
        throw std::runtime_error("the panel texture '" + className + "' is not in the form depositary");
    auto image = std::make_shared<display::Image>(textures.front());
    image->setName(className);
    image->setTouchable(true);
    return image;
}

void GameGatePanels::play(const std::string& linkageName, const std::string& key) {
    auto& framework = VelmoraGameFramework::instance();
    framework.sound().play(framework.depositary().getMedia(GameMediaDepositary::NAME, linkageName), key);
}

// Converted to int because tween() takes its frame count as one.
int GameGatePanels::frames(std::uint32_t at60) {
    return static_cast<int>(GameEngine::instance().getNewFrames(at60));
}

void GameGatePanels::tween(const std::shared_ptr<display::DisplayObject>& target, int frames,
                           const tween::Tweener::Values& values, const std::string& transition,
                           std::function<void()> onComplete) {
    // With a tweener, onComplete is handed over for later. Without one it runs before this call
    // returns, so a caller must have ready whatever its callback uses.
    if (tween::Tweener* tweener = FormEnvironment::tweens()) {
        tween::TweenOptions options;
        options.transition = transition;
        options.onComplete = std::move(onComplete);
        tweener->to(target, frames, values, std::move(options));
        return;
    }
    // All values are set before onComplete runs, so the callback sees the target in its end
    // position.
    for (const auto& [property, value] : values) tween::setProperty(*target, property, value);
    if (onComplete)
        onComplete();
}

void GameGatePanels::removeTweens(const display::DisplayObject* target) {
    // Without a tweener tween() leaves nothing running, so there is nothing to remove.
    if (tween::Tweener* tweener = FormEnvironment::tweens())
        tweener->removeTweens(target);
}
