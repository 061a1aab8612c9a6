#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The mode selection "select_type": the stars won in all packs out of all there are, and one button per
// mode, which makes that pack current from its first level and opens its level grid.
class GameSelectTypeForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameSelectTypeForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formOpened() override;
    void formAction(const std::string& value) override;
};
