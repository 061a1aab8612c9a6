#pragma once

#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The behaviour of every explosive that burns a fuse: bombs, barrels, the simple explosives and the
// cannon's shell.
//
// - activateElement (a tap, or a reaction of the element's definition) lights the fuse once: the
//   element's useAdditionalElements (its flame, where it has one) and "AssetSound555". Later calls do
//   nothing until the blast is placed.
// - explosionReaction (another blast reached it) sets a 0.1 s fuse, lit or not, without flame or sound.
// - Each step while the fuse burns keeps the element's explActiveted set and counts the fuse down; the
//   first step that finds it at 0 or below adds a blast sensor of radius BLAST_RADIUS to the element
//   (the physics world pushes and reaches what it overlaps in the next step) and sets hasExploded.
// - The first step that finds the element with its blast sensor (two bodies) destroys the element and
//   then asks for the blast clip "LevelExplosionBomb" ("create_explosion"). The request carries the
//   element's last geometry, taken before the element goes, so the blast never reads a destroyed element.
class AdapterLevelElementBomb : public AdapterLevelElement {
  public:
    static constexpr double FUSE = 2;
    static constexpr double CHAIN_FUSE = 0.1;
    static constexpr int BLAST_RADIUS = 140;

    explicit AdapterLevelElementBomb(const std::shared_ptr<LevelElement>& levelElement);

    void activateElement() override;
    void explosionReaction() override;

    double prepDelay() const { return prepDelay_; }

  protected:
    void tickTimer(double step) override;

  private:
    double prepDelay_ = FUSE;
};

// What both explosives do once their blast sensor is in place: the element leaves the level with its
// bodies (the loss test runs), then its blast clip is shown where it was, the play field shakes and the
// bang plays. Returns whether the element went.
bool removeExplodedElement(const std::shared_ptr<LevelElement>& element);
