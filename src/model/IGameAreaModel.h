#pragma once

#include "model/IModel.h"

class IGameAreaModel : public virtual IModel {
  public:
    virtual int maxLevel() const = 0;
    virtual void setMaxLevel(int n) = 0;
    // Dispatches GameEvents "change_level" with the delta.
    virtual void changeLevel(int delta = 0) = 0;
};
