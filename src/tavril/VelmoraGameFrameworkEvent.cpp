/*
 * Gives event data by reference, with one shared static empty map when there is none.
 */
#include "tavril/VelmoraGameFrameworkEvent.h"

const VelmoraGameFrameworkEvent::Data& VelmoraGameFrameworkEvent::data() const {
    static const Data empty;
    return data_ ? *data_ : empty;
}
