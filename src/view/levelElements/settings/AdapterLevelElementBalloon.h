#pragma once

#include "view/levelElements/settings/AdapterLevelElement.h"

// The balloon's behaviour: every tick its main body's vertical velocity drops by LIFT (once per tick,
// whatever the frame rate, spread over the next step without waking the body), so it rises faster and
// faster until something holds it; held still by a rope, it falls asleep with its rope and load, and a
// sleeping balloon is not pulled until something wakes it. An activation (a tap,
// a contact reaction) bursts it on the next tick: its removal clip, "after_removed_element", its removal
// sound, and the balloon is destroyed; the adapter then forgets it.
class AdapterLevelElementBalloon : public AdapterLevelElement {
  public:
    static constexpr double LIFT = 20;

    using AdapterLevelElement::AdapterLevelElement;
    void activateElement() override { setActivated(true); }

  protected:
    void tickTimer(double step) override;
};
