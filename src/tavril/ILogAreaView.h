#pragma once

#include <functional>
#include <string>

// The on-screen log area as the display layer shows it: a text field over a black backdrop quad, both on
// top of the GPU layer's stage at y = 0. The trace module owns the text and the placement; the view only
// shows them and reports touches on the backdrop.
class ILogAreaView {
  public:
    virtual ~ILogAreaView() = default;

    virtual void setText(const std::string& text) = 0;
    // Places the text field's x, the backdrop's x and the backdrop's opacity (design units).
    virtual void place(double textX, double backdropX, double backdropAlpha) = 0;

    // Set by the trace module: called with the stage y of the first touch of a touch event on the
    // backdrop when that touch ends.
    std::function<void(double stageY)> onBackdropTouchEnded;
};
