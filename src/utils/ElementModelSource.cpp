/*
 * Forwards to two callbacks held in one shared slot, which install replaces together; without a
 * reader ensureRead does nothing, and the factory is asked anew on every lookup.
 */
#include "utils/ElementModelSource.h"

#include "model/ILevelElementModel.h"

ElementModelSource::Slot& ElementModelSource::slot() {
    static Slot s;
    return s;
}

void ElementModelSource::install(Reader reader, Factory factory) {
    slot() = {std::move(reader), std::move(factory)};
}

void ElementModelSource::ensureRead() {
    if (slot().reader)
        slot().reader();
}

std::shared_ptr<ILevelElementModel> ElementModelSource::getNewGameElementModelById(
    const std::string& className) {
    return slot().factory ? slot().factory(className) : nullptr;
}
