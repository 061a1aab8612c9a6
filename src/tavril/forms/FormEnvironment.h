#pragma once

#include <memory>

namespace platform::display {
class AnimationTicker;
class Stage;
namespace tween {
class Tweener;
}
}  // namespace platform::display

// What the screens, gates and widgets need of the GPU display layer beyond IDisplayLayer: its stage (the
// default parent of the busy overlay and the space of button bounds), its tweening facility and its frame
// juggler for clips. The start-up sets the stage once the display layer has made it.
//
// Without a stage the tweens and the juggler are null; the forms then put every animated value at its
// end at once and leave clips unstepped.
class FormEnvironment {
  public:
    static void setStage(std::weak_ptr<platform::display::Stage> stage);
    static std::shared_ptr<platform::display::Stage> stage();
    // The stage's tweens and juggler, or null without a stage.
    static platform::display::tween::Tweener* tweens();
    static platform::display::AnimationTicker* juggler();
};
