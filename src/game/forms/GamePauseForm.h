#pragma once

#include <string>

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The pause pop-up "pause" over a level: the music pauses while it is open. Continue closes it (the level
// screen under it then resumes play), restart plays the level again, back leads to the current pack's
// level grid and silences the looped pipe sound. Restart and back change the level only once their screen
// request was taken.
class GamePauseForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GamePauseForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;
};
