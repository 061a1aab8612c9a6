#pragma once

#include "platform/display/Sprite.h"

namespace platform::display {

class Stage;

// The native layer: drawn above the GPU layer, in window pixels and unscaled, for the preroll picture,
// its progress bar and the border bars around a letterboxed viewport. It takes no touches.
class NativeLayer : public Sprite {
  public:
    explicit NativeLayer(Stage* owner) : owner_(owner) { setTouchable(false); }
    void detachOwner() { owner_ = nullptr; }

  protected:
    void treeChanged() override;

  private:
    Stage* owner_;
};

}  // namespace platform::display
