#pragma once

#include <memory>
#include <string>

#include "platform/base/Signal.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "tavril/ILogAreaView.h"

namespace app {

// The on-screen log area on the display layer's stage: a black backdrop quad at y = 0 and over it a
// touchable text field, 20 units narrower, with white text that does not shrink to fit. Removed with the
// view.
class GameLogAreaView : public ILogAreaView {
  public:
    GameLogAreaView(const std::shared_ptr<platform::display::Stage>& stage, double width, double height);
    ~GameLogAreaView() override;

    void setText(const std::string& text) override { text_->setText(text); }
    void place(double textX, double backdropX, double backdropAlpha) override;

  private:
    std::shared_ptr<platform::display::Quad> backdrop_;
    std::shared_ptr<platform::display::TextField> text_;
    platform::Connection touches_;
};

}  // namespace app
