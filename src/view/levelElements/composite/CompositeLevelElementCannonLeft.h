#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElement.h"

namespace platform::display {
class MovieClip;
}

// The cannon facing left: a barrel ("trunk", a composite part, so a touch on it reaches the cannon) on
// two wheels ("wheelLeft", "wheelRight"). Its adapter lights the fuse, waits, and fires; the fuse spark
// ("AssetBombFire") is a display child of the trunk, so it follows the barrel.
class CompositeLevelElementCannonLeft final : public CompositeLevelElement {
  public:
    explicit CompositeLevelElementCannonLeft(std::shared_ptr<IModel> aModel = nullptr,
                                             std::shared_ptr<IController> aController = nullptr);

    // Touch action to every part, the shot clip's name and the cannon adapter.
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    // The spark on the trunk at (179, -65), turned a quarter turn, hidden; nothing without a trunk.
    void addAdditionalElements() override;
    // Each call flips the fire flag: on shows and plays the spark, off stops and hides it. The argument
    // means nothing here.
    void useAdditionalElements(const NotificationBody& params = {}) override;
    // The spark leaves the frame juggler with the cannon.
    void destroy(bool removeFromStage = false) override;

    const std::shared_ptr<platform::display::MovieClip>& fuseFlame() const { return flame_; }
    bool isFire() const { return isFire_; }

  private:
    std::shared_ptr<platform::display::MovieClip> flame_;
    bool isFire_ = false;
    bool configured_ = false;
};
