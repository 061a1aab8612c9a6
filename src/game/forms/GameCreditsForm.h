#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The game's screen class of the credits, made by the form manager from its forms XML entry under
// its qualified name. The base builds its items from the entry and the template record.
class GameCreditsForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameCreditsForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
};
