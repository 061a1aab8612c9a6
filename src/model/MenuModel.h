#pragma once

#include "model/IMenuModel.h"
#include "model/Model.h"

// An in-game menu's model: it turns the menu's buttons into notifications to the play field.
class MenuModel : public Model, public IMenuModel {
  public:
    const NotificationBody& params() const override { return params_; }
    void setParams(NotificationBody params) override { params_ = std::move(params); }
    const std::string& classId() const override { return classId_; }
    void setClassId(std::string id) override { classId_ = std::move(id); }
    // "change_level" with the step.
    void changeLevel(int step = 0) override;
    // "restart_level".
    void restartLevel() override;
    // "remove_menu" with the menu's id, then "return_to_main" without a body.
    void returnToMain() override;
    // "remove_menu" with the id.
    void removeMenu(const std::string& id);

  private:
    std::string classId_;
    NotificationBody params_;
};
