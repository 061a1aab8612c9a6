/*
 * Declares a menu's stored parameters and class id together with its level and return requests;
 * the virtual base lets an implementation share one IModel.
 */
#pragma once

#include <string>

#include "model/IModel.h"
#include "model/NotificationBody.h"

class IMenuModel : public virtual IModel {
  public:
    virtual const NotificationBody& params() const = 0;
    virtual void setParams(NotificationBody params) = 0;
    virtual const std::string& classId() const = 0;
    virtual void setClassId(std::string id) = 0;
    virtual void changeLevel(int step = 0) = 0;
    virtual void restartLevel() = 0;
    virtual void returnToMain() = 0;
};
