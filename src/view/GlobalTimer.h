#pragma once

#include <functional>

#include "platform/base/Connection.h"
#include "platform/base/Signal.h"
#include "tavril/VelmoraSingleton.h"

// The gameplay's frame clock: while it runs it sends "tick_timer" with the step in seconds on the bus,
// once per display frame.
//
// It counts the display layer's frames while the layer runs (the framework's GPU layer; none while the
// program is in the background) and reads the native frame rate from
// the framework's stage, unless a test attached its own pulse and rate. A rate of 0 (the program in the
// background) or one that is not a finite positive number counts as 60, so the step is never infinite.
class GlobalTimer : public VelmoraSingleton<GlobalTimer> {
  public:
    using RateSource = std::function<double()>;

    explicit GlobalTimer(Token) {}
    static GlobalTimer& getInstance() { return instance(); }

    // The native frame rate as the gameplay uses it (see above).
    static double nativeFrameRate();
    // Replaces the frame pulse and the rate source (tests; null restores the framework's).
    static void attach(platform::Signal<>* pulse, RateSource rate);

    // delta := 1 / native rate, read anew; starts listening to the frame pulse. Starting a running clock
    // adds no second listener.
    void startTimer();
    void stopTimer();
    bool running() const { return frame_.connected(); }
    double delta() const { return delta_; }

  private:
    static platform::Signal<>*& pulseSlot();
    static RateSource& rateSlot();
    void onFrameHandler();

    double delta_ = 1.0 / 60;
    platform::Connection frame_;
};
