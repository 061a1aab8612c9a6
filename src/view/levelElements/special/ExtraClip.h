#pragma once

#include <memory>
#include <string>

namespace platform::display {
class MovieClip;
class Sprite;
}  // namespace platform::display

// The extra clips that some elements carry on their own display (fuse sparks, engine flames): a clip of
// atlas pictures that the frame juggler steps by itself (also while the level is paused), hidden until its
// element lights it.
class ExtraClip {
  public:
    ExtraClip() = delete;

    // A clip of the game atlas pictures of `className`, added to `parent` at (x, y) (its own top-left
    // corner) turned by `rotation` radians, put on the frame juggler, stopped and hidden. Null, and nothing
    // added, when the atlas has no such pictures.
    static std::shared_ptr<platform::display::MovieClip> attach(platform::display::Sprite& parent,
                                                                const std::string& className, float x,
                                                                float y, float rotation = 0);
    // Shows and plays the clip (on) or stops and hides it (off); a null clip is left alone.
    static void light(platform::display::MovieClip* clip, bool on);
    // Off the frame juggler, removed from its parent and disposed; the handle is cleared.
    static void detach(std::shared_ptr<platform::display::MovieClip>& clip);
};
