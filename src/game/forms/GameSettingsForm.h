#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The game's screen class of the settings pop-up, made by the form manager from its forms XML entry under
// its qualified name. The base builds its items from the entry and the template record.
class GameSettingsForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameSettingsForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
};
