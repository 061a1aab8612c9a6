#pragma once

#include "view/levelElements/mainroad/LevelElementSafe.h"

// The safe badged 1 in yellow ("safe_1" in the layouts), with its smoke.
class LevelElementSafeOne : public LevelElementSafe {
  public:
    explicit LevelElementSafeOne(std::shared_ptr<IModel> aModel = nullptr,
                                 std::shared_ptr<IController> aController = nullptr)
        : LevelElementSafe(std::move(aModel), std::move(aController), true) {}
};
