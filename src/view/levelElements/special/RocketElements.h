#pragma once

#include <memory>

#include "view/levelElements/special/SpecialLevelElement.h"

namespace platform::display {
class MovieClip;
}

// The vertical rocket: two engine flames ("AssetRocketFire") that its adapter shows while it climbs.
class LevelElementRocketVertical final : public SpecialLevelElement {
  public:
    explicit LevelElementRocketVertical(std::shared_ptr<IModel> aModel = nullptr,
                                        std::shared_ptr<IController> aController = nullptr)
        : SpecialLevelElement("LevelElementRocketVertical", std::move(aModel), std::move(aController)) {}

    // The first flame at (-8, 42) turned a quarter turn clockwise; the second at y 90 turned a quarter
    // turn back, 10 units in from the right edge of the rocket with its first flame. That edge is measured
    // in the rocket's own frame, so a rocket that a layout turns gets its flames where an upright one has
    // them. The picture is then brought in front of both.
    void addAdditionalElements() override;
    // A true value shows and plays both flames; anything else stops and hides them.
    void useAdditionalElements(const NotificationBody& params = {}) override;

    const std::shared_ptr<platform::display::MovieClip>& firstFlame() const { return first_; }
    const std::shared_ptr<platform::display::MovieClip>& secondFlame() const { return second_; }

  private:
    std::shared_ptr<platform::display::MovieClip> first_, second_;
};

// The body of the rocket composite: a small flame ("AssetSmallRocketFire") at its tail.
class LevelElementRocketBody final : public SpecialLevelElement {
  public:
    explicit LevelElementRocketBody(std::shared_ptr<IModel> aModel = nullptr,
                                    std::shared_ptr<IController> aController = nullptr)
        : SpecialLevelElement("LevelElementRocketBody", std::move(aModel), std::move(aController)) {}

    void addAdditionalElements() override;
    // Shows and plays the flame; the argument means nothing here.
    void useAdditionalElements(const NotificationBody& params = {}) override;

    const std::shared_ptr<platform::display::MovieClip>& flame() const { return flame_; }

  private:
    std::shared_ptr<platform::display::MovieClip> flame_;
};
