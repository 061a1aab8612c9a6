#pragma once

#include <limits>
#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The behaviour of a mine: it is never tapped; something arms it, it plays its arming run and goes off
// half a second after the run's last frame.
//
// - activateElement (its includeForce switch, or any reaction that activates it) arms it once: the
//   countdown is set to ARMING_DELAY, the element's useAdditionalElements starts the arming run, and
//   "AssetSound11" plays.
// - explosionReaction (another blast, or the end of its own arming run) makes an explosion pending. A
//   pending mine counts the countdown down each step and places its blast sensor of radius 140 on the
//   first step that finds it at 0 or below; an unarmed mine has no countdown (NaN), so a pending
//   explosion waits until it is armed.
// - Once its blast sensor is in place the next step removes it and shows the blast, as a bomb does.
// The mine never marks itself lit (explActiveted) or exploded (hasExploded).
class AdapterLevelElementMine : public AdapterLevelElement {
  public:
    static constexpr double ARMING_DELAY = 0.5;

    explicit AdapterLevelElementMine(const std::shared_ptr<LevelElement>& levelElement);

    void activateElement() override;
    void explosionReaction() override;

    bool needExplode() const { return needExplode_; }
    double prepDelay() const { return prepDelay_; }

  protected:
    void tickTimer(double step) override;

  private:
    bool needExplode_ = false;
    double prepDelay_ = std::numeric_limits<double>::quiet_NaN();
};
