/*
 * Declares a pop-up's stored layout name and parameters together with the requests its buttons or
 * owner can make, such as closing by id or moving between levels; none returns a result.
 */
#pragma once

#include <string>

#include "model/IModel.h"
#include "model/NotificationBody.h"

class IPopUpModel : public virtual IModel {
  public:
    // The pop-up's layout name ("AssetPopUpHelp"), also the pop-up view's id.
    virtual const std::string& classId() const = 0;
    virtual void setClassId(std::string id) = 0;
    virtual const NotificationBody& params() const = 0;
    virtual void setParams(NotificationBody params) = 0;
    virtual void closePopUp(const std::string& id) = 0;
    virtual void restartLevel() = 0;
    virtual void nextLevel() = 0;
    virtual void chooseHouse(int house) = 0;
};
