#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The game's screen class of the main menu, made by the form manager from its forms XML entry under
// its qualified name. The base builds its items from the entry and the template record.
class GameMainMenuForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameMainMenuForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
};
