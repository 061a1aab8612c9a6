/*
 * Reads an event's payload by dynamic cast; other event types get one static empty body, so the
 * returned reference stays valid.
 */
#include "model/GameEvents.h"

const NotificationBody& GameEvents::dataOf(const platform::display::Event& event) {
    static const NotificationBody none;
    auto* game = dynamic_cast<const GameEvents*>(&event);
    return game ? game->data() : none;
}
