#pragma once

#include "model/IGameAreaModel.h"
#include "model/Model.h"

// The play field's model: the house's number of levels and the level switch event.
class GameAreaModel : public Model, public IGameAreaModel {
  public:
    int maxLevel() const override { return maxLevel_; }
    void setMaxLevel(int n) override { maxLevel_ = n; }
    void changeLevel(int delta = 0) override;

  private:
    int maxLevel_ = 0;
};
