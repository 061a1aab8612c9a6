#pragma once

#include <memory>

#include "platform/display/Point.h"
#include "view/levelElements/special/SpecialLevelElement.h"

namespace platform::display {
class MovieClip;
}

// A bomb with a fuse: its spark ("AssetBombFire") waits hidden on the bomb until the bomb adapter lights
// the fuse, then burns until the bomb goes. The spark's centre sits on the fuse's tip, given from the
// bomb's pivot (the centre of its body), where the bomb pictures draw it.
class FusedBomb : public SpecialLevelElement {
  public:
    void addAdditionalElements() override;
    // Lights the spark; the argument means nothing here.
    void useAdditionalElements(const NotificationBody& params = {}) override;

    const std::shared_ptr<platform::display::MovieClip>& fuseFlame() const { return flame_; }

  protected:
    FusedBomb(const char* className, platform::display::Point fuseTip, std::shared_ptr<IModel> aModel,
              std::shared_ptr<IController> aController);

  private:
    platform::display::Point fuseTip_;
    std::shared_ptr<platform::display::MovieClip> flame_;
};

class LevelElementBomb final : public FusedBomb {
  public:
    explicit LevelElementBomb(std::shared_ptr<IModel> aModel = nullptr,
                              std::shared_ptr<IController> aController = nullptr)
        : FusedBomb("LevelElementBomb", {10, -45}, std::move(aModel), std::move(aController)) {}
};

class LevelElementRedBomb final : public FusedBomb {
  public:
    explicit LevelElementRedBomb(std::shared_ptr<IModel> aModel = nullptr,
                                 std::shared_ptr<IController> aController = nullptr)
        : FusedBomb("LevelElementRedBomb", {8, -15}, std::move(aModel), std::move(aController)) {}
};

// Explosives without a fuse of their own to show: only a blast or a reaction of their definition lights
// them.
TB_SPECIAL_ELEMENT_CLASS(LevelElementBarrel);
TB_SPECIAL_ELEMENT_CLASS(LevelElementSimpleSmallExplosive);
TB_SPECIAL_ELEMENT_CLASS(LevelElementRectSimpleSmallExplosive);
