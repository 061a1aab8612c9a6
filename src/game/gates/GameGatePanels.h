#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/tween/Tweener.h"

// What the game's gates share: their panels from the form depositary, their sounds, their frame counts
// and their tweens.
class GameGatePanels {
  public:
    // A touchable still picture of the first texture of that class name in the form depositary. Throws
    // std::runtime_error when there is none, so the gates manager runs its default gate instead.
    static std::shared_ptr<platform::display::Image> panel(const std::string& className);

    // Plays a sound effect of the media depositary once, filed under the key.
    static void play(const std::string& linkageName, const std::string& key);

    // A frame count written for 60 frames per second, at the stage's rate.
    static int frames(std::uint32_t at60);

    // Tweens the target's values over that many frames. Without a tweening facility (no display stage)
    // the values are set at once and onComplete runs at once.
    static void tween(const std::shared_ptr<platform::display::DisplayObject>& target, int frames,
                      const platform::display::tween::Tweener::Values& values, const std::string& transition,
                      std::function<void()> onComplete = {});
    // Ends the target's tweens without calling back.
    static void removeTweens(const platform::display::DisplayObject* target);
};
