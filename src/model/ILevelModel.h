#pragma once

#include <memory>
#include <string>

#include "model/IModel.h"

class ILevelModel : public virtual IModel {
  public:
    virtual int currentHouse() const = 0;
    virtual void setCurrentHouse(int v) = 0;
    virtual int currentLevelNum() const = 0;
    // Also sets the level manager's currentLevelNum.
    virtual void setCurrentLevelNum(int v) = 0;
    virtual const std::string& id() const = 0;
    virtual void setId(std::string id) = 0;
    virtual int helpPage() const = 0;
    virtual void setHelpPage(int page) = 0;
    // Takes id, level number (without passing it to the level manager) and help page; null: nothing.
    virtual void copy(const ILevelModel* tmpl) = 0;
};
