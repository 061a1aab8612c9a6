#pragma once

#include <memory>

#include "game/forms/GameButtonPulse.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The win screen "complete", opened by the progress engine with [stars of the run]: the earned stars
// fill, the continue button pulses, the medals whose conditions hold are reported and the win sound
// plays. Continue leads to the next level of the pack, after its last level to the mode selection, after
// the last pack's to the outro; it counts once, and only once its screen request was taken.
class GameCompleteForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameCompleteForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    void showStars();
    void awardMedals();
    void share(const char* word, bool twitter);

    // True until continue has led on.
    bool b_ = true;
    std::shared_ptr<platform::display::Button> btn4_;
    std::unique_ptr<GameButtonPulse> pulse_;
};
