/*
 * Decides whether the event's touch concerns a given object by climbing from the object it began
 * on.
 */
#include "platform/display/TouchEvent.h"

#include "platform/display/Sprite.h"

namespace platform::display {

const Touch* TouchEvent::getTouch(const DisplayObject* object, std::optional<TouchPhase> phase) const {
    const DisplayObject* target = touch_.target();
    if (!target || !object)
        return nullptr;
    if (phase && touch_.phase() != *phase)
        return nullptr;
    // The climb starts at the target itself, so an object matches its own touch.
    for (const DisplayObject* n = target; n; n = n->parent()) {
        if (n == object)
            return &touch_;
    }
    return nullptr;
}

}  // namespace platform::display
