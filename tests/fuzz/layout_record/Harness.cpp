// The layout table and its records: the input is read as a depositary reads its layout table, and every
// record is wrapped and walked, all its values read, as a form reads them to build its items.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "tavril/depositary/VirtualDisplayObject.h"

namespace {

void walk(const VirtualDisplayObject& record) {
    (void)record.type();
    (void)record.className();
    (void)record.x();
    (void)record.y();
    (void)record.dxX();
    (void)record.dyY();
    (void)record.width();
    (void)record.height();
    (void)record.scaleX();
    (void)record.scaleY();
    (void)record.rotation();
    (void)VirtualDisplayObject::toInt(record.totalFrames());
    (void)record.params();
    (void)record.text();
    (void)record.fontSize();
    (void)VirtualDisplayObject::toInt(record.fontColor());
    (void)record.fontFilters();
    for (const auto& child : record.childrens()) {
        (void)record.getChildrenByName(child->name());
        walk(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto table = nlohmann::json::parse(data, data + size, nullptr, false);
    if (table.is_discarded() || !table.is_object())
        return 0;
    auto shared = std::make_shared<const nlohmann::json>(std::move(table));
    for (const auto& [name, record] : shared->items()) {
        if (!record.is_object())
            continue;
        walk(*VirtualDisplayObject::cloneByObject(VirtualDisplayObject::RecordPtr(shared, &record)));
    }
    return 0;
}
