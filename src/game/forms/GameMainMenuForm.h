#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The main menu "main_menu": its buttons spring up into place one after the other; play leads to the mode
// selection, settings opens its pop-up over the menu, more games to the developer's pages, the leaderboard
// and medals buttons to Game Center on iOS.
class GameMainMenuForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameMainMenuForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;
};
