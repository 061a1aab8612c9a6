#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

namespace platform::display {
class MovieClip;
}

// The fire rocket: an explosive that a touch lights (the touch switches its engine on, see
// AdapterLevelElementFireRocket). Its body is 8 narrower and 5 lower than its picture, the picture turns
// about (widthStart / 2 + 5, heightStart / 2) and plays all the time from a random frame. Two small flames
// sit at its rear, hidden until the engine is lit.
class LevelElementFireRocket : public LevelElement {
  public:
    explicit LevelElementFireRocket(std::shared_ptr<IModel> aModel = nullptr,
                                    std::shared_ptr<IController> aController = nullptr);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void addAdditionalElements() override;
    // Shows both flames and plays them.
    void useAdditionalElements(const NotificationBody& params = {}) override;
    // The flames leave the ticker and the display first.
    void destroy(bool removeFromStage = false) override;

    const std::shared_ptr<platform::display::MovieClip>& mcFire1() const { return mcFire1_; }
    const std::shared_ptr<platform::display::MovieClip>& mcFire2() const { return mcFire2_; }

  private:
    std::shared_ptr<platform::display::MovieClip> mcFire1_;
    std::shared_ptr<platform::display::MovieClip> mcFire2_;
    bool configured_ = false;
};
