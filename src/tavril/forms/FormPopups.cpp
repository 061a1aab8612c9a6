/*
 * Keeps one process-wide count of pop-ups, guarded against wrapping below zero on an extra close.
 */
#include "tavril/forms/FormPopups.h"

unsigned& FormPopups::value() {
    static unsigned count = 0;
    return count;
}

unsigned FormPopups::count() {
    return value();
}

void FormPopups::opening() {
    ++value();
}

void FormPopups::closed() {
    if (value() > 0)
        --value();
}

void FormPopups::reset() {
    value() = 0;
}
