/*
 * Hands out function-local statics by reference, so writers and readers share them.
 */
#include "game/games/GamePortal.h"

std::shared_ptr<TolvaniApi>& GamePortal::api() {
    static std::shared_ptr<TolvaniApi> portal;
    return portal;
}

bool& GamePortal::facebook() {
    static bool flag = false;
    return flag;
}
