#pragma once

#include <memory>
#include <vector>

#include "view/levelElements/LevelElement.h"

namespace platform::display {
class MovieClip;
}

// A safe, the goal of a level: a heavy steel box whose picture has two frames, 0 closed and 1 open. It
// has no touch action; a blast within its kind's blast distance opens it (AdapterLevelElementSafe), and
// its opening clip is "AnimationSafe".
//
// The numbered safes of the layouts (LevelElementSafeOne, ...Two, ...Three) also carry three smoke clips
// "AssetChickenSmoke" above the safe, hidden and running on the animation clock from a random frame;
// useAdditionalElements shows and starts them when the safe blows. destroy takes them off the clock and
// disposes them.
class LevelElementSafe : public LevelElement {
  public:
    static constexpr int SMOKE_CLIPS = 3;

    explicit LevelElementSafe(std::shared_ptr<IModel> aModel = nullptr,
                              std::shared_ptr<IController> aController = nullptr)
        : LevelElementSafe(std::move(aModel), std::move(aController), false) {}

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void destroy(bool removeFromStage = false) override;
    // Shows and starts the smoke.
    void useAdditionalElements(const NotificationBody& params = {}) override;

    const std::vector<std::shared_ptr<platform::display::MovieClip>>& smoke() const { return smoke_; }

  protected:
    LevelElementSafe(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController, bool smokes)
        : LevelElement(std::move(aModel), std::move(aController)), smokes_(smokes) {}

  private:
    void createSmoke();

    bool smokes_;
    std::vector<std::shared_ptr<platform::display::MovieClip>> smoke_;
};
