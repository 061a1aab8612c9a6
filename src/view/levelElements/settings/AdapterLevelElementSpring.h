#pragma once

#include "view/levelElements/settings/AdapterLevelElement.h"

// The spring's behaviour: when something bounces off it (the physics world's "impulse" reaction gives the
// throw and activates this adapter) its picture hides and the bounce clip plays in the spring's own inner
// container; once the clip has removed itself the picture shows again. Activations while the clip plays
// change nothing.
class AdapterLevelElementSpring : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    void activateElement() override;
    bool isAnimationPlaying() const { return isAnimationPlaying_; }

  protected:
    // Replaces the base step.
    void tickTimer(double step) override;

  private:
    bool isAnimationPlaying_ = false;
};
