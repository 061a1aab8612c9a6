#pragma once

#include "model/IPopUpModel.h"
#include "model/Model.h"

// An in-game pop-up's model: it turns the pop-up's buttons into notifications to the play field.
class PopUpModel : public Model, public IPopUpModel {
  public:
    const std::string& classId() const override { return classId_; }
    void setClassId(std::string id) override { classId_ = std::move(id); }
    const NotificationBody& params() const override { return params_; }
    void setParams(NotificationBody params) override { params_ = std::move(params); }
    // "remove_popup" with the id.
    void closePopUp(const std::string& id) override;
    // "restart_level".
    void restartLevel() override;
    // params true (the last level): "return_to_main" with true; otherwise "change_level" with 1.
    void nextLevel() override;
    // The house chooser's choice: nothing.
    void chooseHouse(int) override {}

  private:
    std::string classId_;
    NotificationBody params_;
};
