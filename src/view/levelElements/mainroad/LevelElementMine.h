#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A mine: a dark dome on a striped plate whose lamp blinks while idle (the picture loops over frames 0 to
// IDLE_FRAMES - 1 at 31 frames per second from a random first frame). It has no touch action; whatever
// switches its force on (a reaction "include", a run-time creation with `included`) or activates it
// arms it through its adapter (AdapterLevelElementMine). Armed, it plays its arming run from frame
// ARMING_FRAME to the picture's last frame and holds it there.
//
// The shape is 8 units narrower and 5 lower than the picture, and the pivot sits on the shape's centre.
// includeForce is never stored: switching it on arms the mine, switching it off does nothing, and the
// frame is not switched as for other elements.
class LevelElementMine : public LevelElement {
  public:
    static constexpr int IDLE_FRAMES = 50;
    static constexpr int ARMING_FRAME = 51;

    explicit LevelElementMine(std::shared_ptr<IModel> aModel = nullptr,
                              std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void setIncludeForce(bool v) override;
    // Starts the arming run.
    void useAdditionalElements(const NotificationBody& params = {}) override;
};
