#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElement.h"

namespace platform::display {
class MovieClip;
}

// A cannon: a barrel ("trunk", a composite part, so a touch on it reaches the cannon) on two wheels
// ("wheelLeft", "wheelRight"), fired by AdapterCompositeCannon, which lights the fuse, waits and fires. The
// fuse spark ("AssetBombFire") is a display child of the trunk, at the breech of the facing's barrel, so it
// follows the barrel; the shot shows "AnimationShootCannon". The two facings differ only in their side and
// where the spark sits.
class CompositeLevelElementCannon : public CompositeLevelElement {
  public:
    // Where the spark sits on the trunk and how it is turned (radians).
    struct Spark {
        float x = 0, y = 0, rotation = 0;
    };

    CompositeLevelElementCannon(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController,
                                bool rightSide, Spark spark);

    // Touch action to every part, the shot clip's name and the cannon adapter.
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    // The hidden spark on the trunk, once; nothing without a trunk.
    void addAdditionalElements() override;
    // Each call flips the fire flag: on shows and plays the spark, off stops and hides it. The argument
    // means nothing here.
    void useAdditionalElements(const NotificationBody& params = {}) override;
    // The spark leaves the frame juggler with the cannon.
    void destroy(bool removeFromStage = false) override;

    const std::shared_ptr<platform::display::MovieClip>& fuseFlame() const { return flame_; }
    bool isFire() const { return isFire_; }

  private:
    Spark spark_;
    std::shared_ptr<platform::display::MovieClip> flame_;
    bool isFire_ = false;
    bool configured_ = false;
};
