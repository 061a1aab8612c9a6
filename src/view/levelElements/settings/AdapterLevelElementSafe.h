#pragma once

#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The behaviour of a safe: the blast test that opens it.
//
// The physics world records the distance of a blast that reaches the safe (expDistCurrent) and then
// activates the safe. activateElement opens the safe when that distance is no greater than its kind's
// blast distance (the record's expDist) and its picture has an open frame: it shows frame 1, marks the
// safe blown (params "isSafeBlown" = 1, which the play field's update reads for the win), lets the smoke
// puff, and the first time only asks for its opening clip in its own container and plays "AssetSound09".
//
// Every test uses up the recorded distance (it becomes NaN, as it starts): a distance counts for the one
// test that follows its blast, so an activation that comes from no blast, or a stale distance of an
// earlier, farther one, never opens the safe.
//
// The safe takes no steps of its own: it leaves the bus only with its element.
class AdapterLevelElementSafe : public AdapterLevelElement {
  public:
    static constexpr double CLIP_OFFSET_X = 70;
    static constexpr double CLIP_OFFSET_Y = 50;

    explicit AdapterLevelElementSafe(const std::shared_ptr<LevelElement>& levelElement);

    void activateElement() override;

    bool isSound() const { return isSound_; }

  protected:
    void tickTimer(double) override {}

  private:
    bool isSound_ = false;
};
