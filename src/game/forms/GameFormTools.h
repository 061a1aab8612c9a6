#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/tween/Tweener.h"

// What the game's screens share: the platform they run on, frame counts scaled to the stage's rate,
// tweens (values set at once where there is no tweening facility), hiding items, sounds of the game's
// sound store.
class GameFormTools {
  public:
    // Phones and tablets (the desktop runs as one), iOS, Android, the web build, and a web page inside a
    // social-network canvas.
    static bool mobile();
    static bool ios();
    static bool android();
    static bool web();
    static bool canvas();

    // A frame count written for 60 frames per second, at the stage's rate.
    static int frames(std::uint32_t at60);

    // Tweens the target's values over `frames` frames after `delay` frames. Without a tweening facility
    // the values are set at once and `onComplete` runs at once. The caller ties `onComplete` to its owner.
    static void tween(const std::shared_ptr<platform::display::DisplayObject>& target, int frames,
                      const platform::display::tween::Tweener::Values& values, const std::string& transition,
                      int delay = 0, std::function<void()> onComplete = {});
    // Ends the tweens of one target.
    static void removeTweens(const platform::display::DisplayObject* target);

    // Hidden and untouchable (nothing for a missing item).
    static void hide(const std::shared_ptr<platform::display::DisplayObject>& object);

    // Plays a sound of the game's sound store, under a key when one is given.
    static void playSound(const std::string& linkageName, const std::string& key = {});
};
