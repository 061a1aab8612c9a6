#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElement.h"

namespace platform::display {
class MovieClip;
}

// The right-facing cannon: a composite of its trunk and two wheels (template
// "AssetCompositeLevelElementCannonRight"), fired by a touch on the trunk (AdapterCompositeCannon). Its fuse
// spark sits on the trunk's breech, hidden until the fuse burns; the shot shows "AnimationShootCannon".
class CompositeLevelElementCannonRight final : public CompositeLevelElement {
  public:
    explicit CompositeLevelElementCannonRight(std::shared_ptr<IModel> aModel = nullptr,
                                              std::shared_ptr<IController> aController = nullptr);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void addAdditionalElements() override;
    // Each call lights the fuse spark or puts it out, in turn.
    void useAdditionalElements(const NotificationBody& params = {}) override;
    void destroy(bool removeFromStage = false) override;

    const std::shared_ptr<platform::display::MovieClip>& mcFire() const { return mcFire_; }
    bool isFire() const { return isFire_; }

  private:
    std::shared_ptr<platform::display::MovieClip> mcFire_;
    bool isFire_ = false;
    bool configured_ = false;
};
