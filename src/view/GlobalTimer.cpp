#include "view/GlobalTimer.h"

#include <cmath>

#include "controller/ApplicationFacade.h"
#include "platform/runtime/Stage.h"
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
    delta_ = 1.0 / nativeFrameRate();
    if (frame_.connected())
        return;
    platform::Signal<>* pulse = pulseSlot();
    if (!pulse && VelmoraGameFramework::exists()) {
        if (IDisplayLayer* layer = VelmoraGameFramework::instance().tavril())
            pulse = &layer->frames();
    }
    if (!pulse)
        return;
    frame_ = pulse->connect([this] { onFrameHandler(); });
}

void GlobalTimer::stopTimer() {
    frame_.disconnect();
}

void GlobalTimer::onFrameHandler() {
    ApplicationFacade::getInstance().sendNotification("tick_timer", delta_);
}
