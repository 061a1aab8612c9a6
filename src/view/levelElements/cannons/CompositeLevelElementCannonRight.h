#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElementCannon.h"

// The right-facing cannon (template "AssetCompositeLevelElementCannonRight"): its spark sits on the trunk's
// breech at (6, 19), turned back a quarter turn.
class CompositeLevelElementCannonRight final : public CompositeLevelElementCannon {
  public:
    explicit CompositeLevelElementCannonRight(std::shared_ptr<IModel> aModel = nullptr,
                                              std::shared_ptr<IController> aController = nullptr);

    const std::shared_ptr<platform::display::MovieClip>& mcFire() const { return fuseFlame(); }
};
