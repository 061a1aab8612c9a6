#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElementCannon.h"

// The cannon facing left (template "AssetCompositeLevelElementCannonLeft"): its spark sits at (179, -65) on
// the trunk, turned a quarter turn.
class CompositeLevelElementCannonLeft final : public CompositeLevelElementCannon {
  public:
    explicit CompositeLevelElementCannonLeft(std::shared_ptr<IModel> aModel = nullptr,
                                             std::shared_ptr<IController> aController = nullptr);
};
