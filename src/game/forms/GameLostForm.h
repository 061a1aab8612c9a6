#pragma once

#include <memory>

#include "game/forms/GameButtonPulse.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The loss screen "lost": the replay button pulses, the loss sound plays and the medal "Oops" is
// reported; replay, back to the pack's level grid, more games and the store pages.
class GameLostForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameLostForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    std::shared_ptr<platform::display::Button> btn2_;
    std::unique_ptr<GameButtonPulse> pulse_;
};
