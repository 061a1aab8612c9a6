#pragma once

#include "view/levelElements/mainroad/LevelElementSafe.h"

// The safe badged 3 in red ("safe_3" in the layouts), with its smoke.
class LevelElementSafeThree : public LevelElementSafe {
  public:
    explicit LevelElementSafeThree(std::shared_ptr<IModel> aModel = nullptr,
                                   std::shared_ptr<IController> aController = nullptr)
        : LevelElementSafe(std::move(aModel), std::move(aController), true) {}
};
