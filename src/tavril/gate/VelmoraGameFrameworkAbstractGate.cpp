/*
 * Runs one transition on the layer it is given: ini() attaches the gate and calls engine(), whose
 * base version announces start, close and finish in a row. The flags closed_ and finished_ limit
 * close() and finish() to one announcement each. discard() ends a gate silently.
 */
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"

VelmoraGameFrameworkAbstractGate::VelmoraGameFrameworkAbstractGate(
    std::shared_ptr<platform::display::Sprite> container)
    : container_(std::move(container)) {}

VelmoraGameFrameworkAbstractGate::~VelmoraGameFrameworkAbstractGate() = default;

void VelmoraGameFrameworkAbstractGate::ini() {
    if (initialised_)
        return;
    initialised_ = true;
    // The gate must already be owned by a shared_ptr, as shared_from_this() needs one. If the
    // layer is gone, engine() still runs and the events still go out.
    if (auto layer = container_.lock())
        layer->addChild(shared_from_this());
    engine();
}

void VelmoraGameFrameworkAbstractGate::engine() {
    start();
    close();
    finish();
}

void VelmoraGameFrameworkAbstractGate::start() {
    VelmoraGameFramework::instance().dispatchEventWith(VelmoraGameFrameworkEvent::GATE_START);
}

void VelmoraGameFrameworkAbstractGate::close() {
    if (closed_ || finished_)
        return;
    // Set before the dispatch, so a listener that calls close() again causes no second event.
    closed_ = true;
    VelmoraGameFramework::instance().dispatchEventWith(VelmoraGameFrameworkEvent::GATE_CLOSE);
}

void VelmoraGameFrameworkAbstractGate::finish() {
    if (finished_)
        return;
    finished_ = true;
    // Held until the announcement is out: the layer may have been the last owner.
    auto keep = shared_from_this();
    removeFromParent();
    container_.reset();
    Sprite::dispose();
    VelmoraGameFramework::instance().dispatchEventWith(VelmoraGameFrameworkEvent::GATE_FINISH);
}

void VelmoraGameFrameworkAbstractGate::discard() {
    if (finished_)
        return;
    // With this flag set, later close() and finish() calls on the failed gate stay silent and
    // cannot end the run of its replacement.
    finished_ = true;
    auto keep = shared_from_this();
    removeFromParent();
    container_.reset();
    Sprite::dispose();
}
