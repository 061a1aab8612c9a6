/*
 * Holds one process-wide weak reference to the stage, so the forms can reach it without keeping it
 * alive.
 */
#include "tavril/forms/FormEnvironment.h"

#include "platform/display/Stage.h"

namespace {
std::weak_ptr<platform::display::Stage>& slot() {
    static std::weak_ptr<platform::display::Stage> stage;
    return stage;
}
}  // namespace

void FormEnvironment::setStage(std::weak_ptr<platform::display::Stage> stage) {
    slot() = std::move(stage);
}

std::shared_ptr<platform::display::Stage> FormEnvironment::stage() {
    return slot().lock();
}

// The raw pointer does not extend the stage's life, so fetch it afresh rather than storing it.
platform::display::tween::Tweener* FormEnvironment::tweens() {
    auto s = stage();
    return s ? &s->tweens() : nullptr;
}

platform::display::AnimationTicker* FormEnvironment::juggler() {
    auto s = stage();
    return s ? &s->juggler() : nullptr;
}
