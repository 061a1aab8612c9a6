#pragma once

#include <memory>

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The help pop-up "help", opened with [page]: the clip "movie" shows one help page per frame, "txt" the
// page and the page count ("3/15"); next and previous wrap around, play closes the pop-up. Page 0 opens
// the first page, a page that is not a number the first, one past the last the last.
class GameHelpForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameHelpForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

    // The page shown, from 0.
    int page() const;

  protected:
    void formOpened() override;
    void formAction(const std::string& value) override;

  private:
    void show(int frame);

    std::shared_ptr<platform::display::MovieClip> movie_;
    std::shared_ptr<platform::display::TextField> txt_;
};
