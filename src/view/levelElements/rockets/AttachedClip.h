#pragma once

#include <memory>
#include <string>

namespace platform::display {
class MovieClip;
class Sprite;
}  // namespace platform::display

// The extra clips an element carries on its own display (engine flames, a cannon's fuse): a clip of the
// game atlas made by name, put at a point of its holder, turned, on the stage's animation ticker (so it
// animates by itself, also while the level is paused), stopped and hidden until it is shown.
class AttachedClip {
  public:
    AttachedClip() = delete;

    // The clip added to the holder at (x, y) turned by `rotation`, or null (logged by the atlas lookup)
    // when the atlas has no picture of the name.
    static std::shared_ptr<platform::display::MovieClip> attach(const std::string& name,
                                                                platform::display::Sprite& holder, float x,
                                                                float y, float rotation = 0);
    // Shown and playing, or hidden and stopped; a null clip is left alone.
    static void show(const std::shared_ptr<platform::display::MovieClip>& clip, bool on);
    // Off the ticker, removed from its holder and disposed; the handle is cleared.
    static void detach(std::shared_ptr<platform::display::MovieClip>& clip);
};
