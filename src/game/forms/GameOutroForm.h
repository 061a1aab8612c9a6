#pragma once

#include <memory>

#include "platform/base/Lifetime.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The ending "outro": its one big picture scrolls from one visible edge to the other (down when it is
// not wider than high, else across), then the cross-promotion screen is asked for. Leaving it reports
// the medal "All Birds".
class GameOutroForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameOutroForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

    bool vertical() const { return vertical_; }

  protected:
    void formOpened() override;
    void formClosed() override;

  private:
    std::shared_ptr<platform::display::Image> bg_;
    bool vertical_ = false;
    platform::Lifetime life_;
};
