// The element definitions (GameElements XML): the document is parsed as the game loads it and read into
// record templates; every template must carry its own class name, numbers the engine can take, and copy
// into a record that holds the same values.
#include <pugixml.hpp>

#include <cmath>

#include "fuzz/FuzzInput.h"
#include "model/GameElementsRepository.h"
#include "model/LevelElementModel.h"

namespace {

bool finite(const platform::physics::Material& m) {
    return std::isfinite(m.elasticity) && std::isfinite(m.dynamicFriction) &&
           std::isfinite(m.staticFriction) && std::isfinite(m.density) && std::isfinite(m.rollingFriction);
}

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    const auto templates = GameElementsRepository::read(doc);
    for (const auto& [name, templ] : templates) {
        check(templ && !name.empty() && templ->id() == name);
        check(finite(templ->material()));
        check(std::isnan(templ->expDist()) || std::isfinite(templ->expDist()));
        check(std::isfinite(templ->scaleXcreated()) && std::isfinite(templ->scaleYcreated()));
        check(std::isfinite(templ->position().x) && std::isfinite(templ->position().y));
        LevelElementModel record;
        record.copy(templ.get());
        check(record.id() == templ->id() && record.form() == templ->form());
        check(record.phType() == templ->phType() && record.jointSide() == templ->jointSide());
        check(record.arrFilterCollisionGroups() == templ->arrFilterCollisionGroups());
        check(record.arrFilterSensorGroups() == templ->arrFilterSensorGroups());
        check(record.alignNeed() == templ->alignNeed() && record.correctPos() == templ->correctPos());
        check(record.across() == templ->across() && record.connectToChain() == templ->connectToChain());
        check(std::isnan(record.widthCreated()) && std::isnan(record.heightCreated()));
    }
    return 0;
}
