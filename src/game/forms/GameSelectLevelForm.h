#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The game's screen class of the level grid of the current pack (the forms select_level_1 to select_level_3),
// made by the form manager from its forms XML entry under its qualified name. The base builds its items from
// the entry and the template record.
class GameSelectLevelForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameSelectLevelForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
};
