#pragma once

#include "view/levelElements/mainroad/LevelElementSafe.h"

// The safe badged 2 in blue ("safe_2" in the layouts), with its smoke.
class LevelElementSafeTwo : public LevelElementSafe {
  public:
    explicit LevelElementSafeTwo(std::shared_ptr<IModel> aModel = nullptr,
                                 std::shared_ptr<IController> aController = nullptr)
        : LevelElementSafe(std::move(aModel), std::move(aController), true) {}
};
