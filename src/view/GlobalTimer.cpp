/*
 * Turns display frames into "tick_timer" notifications that carry the step in seconds. startTimer
 * reads the rate and connects one source, an attached pulse first and the display layer otherwise;
 * onFrameHandler then sends the ticks until stopTimer disconnects it. A pulse must be attached
 * before startTimer, because a connection already made keeps its source.
 */
#include "view/GlobalTimer.h"

#include <cmath>

#include "VelmoraGameFrameworkAddons.h"
#include "controller/ApplicationFacade.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraGameFramework.h"

platform::Signal<>*& GlobalTimer::pulseSlot() {
    static platform::Signal<>* pulse = nullptr;
    return pulse;
}

GlobalTimer::RateSource& GlobalTimer::rateSlot() {
    static RateSource rate;
    return rate;
}

void GlobalTimer::attach(platform::Signal<>* pulse, RateSource rate) {
    pulseSlot() = pulse;
    rateSlot() = std::move(rate);
}

double GlobalTimer::nativeFrameRate() {
    double rate = 0;
    if (rateSlot()) {
        rate = rateSlot()();
    } else if (VelmoraGameFramework::exists() && VelmoraGameFramework::instance().stage()) {
        rate = VelmoraGameFramework::instance().stage()->frameRate();
    }
    return std::isfinite(rate) && rate > 0 ? rate : 60.0;
}

void GlobalTimer::startTimer() {
    // Read before the early return, so starting a running clock still refreshes the step: at 120
    // frames a second it becomes about 0.0083.
    delta_ = 1.0 / nativeFrameRate();
    if (frame_.connected())
        return;
    if (platform::Signal<>* pulse = pulseSlot()) {
        frame_ = pulse->connect([this] { onFrameHandler(); });
        return;
    }
    // Without the add-ons or their layer nothing is connected: running() stays false and a later
    // start tries again.
    if (!VelmoraGameFrameworkAddons::exists())
        return;
    if (IDisplayLayer* layer = VelmoraGameFrameworkAddons::instance().tavril()) {
        // The layer pulses also while it is stopped; only its running frames are display frames. The
        // listener lives in the layer's own signal, so the layer outlives it.
        frame_ = layer->frames().connect([this, layer] {
            if (layer->isRunning())
                onFrameHandler();
        });
    }
}

void GlobalTimer::stopTimer() {
    frame_.disconnect();
}

void GlobalTimer::onFrameHandler() {
    ApplicationFacade::getInstance().sendNotification("tick_timer", delta_);
}
