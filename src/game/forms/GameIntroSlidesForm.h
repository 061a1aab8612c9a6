#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Lifetime.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The intro "intro": two pairs of slides ("i1", "i2", then "i3", "i4") slide in from either side one
// after the other, stay, fade out, and then the main menu is asked for; both buttons skip to it at once.
class GameIntroSlidesForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameIntroSlidesForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

    // Frames (at 60 frames per second) a pair of slides stays fully shown.
    static constexpr std::uint32_t delay_show = 180;

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    void runStep(std::size_t step);
    void endStep(std::size_t step);

    std::vector<std::vector<std::shared_ptr<platform::display::DisplayObject>>> steps_;
    platform::Lifetime life_;
};
