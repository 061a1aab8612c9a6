#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/forms/GameButtonPulse.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

class GameEngine;

// The win screen "complete", opened by the progress engine with [stars of the run]: the earned stars
// fill, the continue button pulses, the medals whose conditions hold are reported and the win sound
// plays. Continue leads to the next level of the pack, after its last level to the mode selection, after
// the last pack's to the outro; it counts once, and only once its screen request was taken.
class GameCompleteForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameCompleteForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

    // The medals a win of that level earns with the progress stored now, in the order they are reported:
    // "First Bird", the house's farm medal when the house is full, "Half Way" (level 12 of the second house,
    // level 8 on the web), "Kings of the Pigs" when every house is full.
    static std::vector<std::string> medalsOfWin(const GameEngine& engine, std::uint32_t pack,
                                                std::uint32_t level, bool webBuild);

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
