// The more-games list: each <game> of a list (XML from the network) makes a record whose stored form
// restores to the same game; a stored record (JSON from the store, holding the game's XML) is restored
// only when it holds a readable game, and writes out to a form that restores to the same.
#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "tavril/extensions/structure/VelmoraGameStructure.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const std::string text = fuzz::text(data, size);
    pugi::xml_document list;
    if (list.load_buffer(text.data(), text.size()) && list.document_element()) {
        std::uint32_t index = 0;
        for (const auto& game : list.document_element().children("game")) {
            VelmoraGameStructure record(game, index++);
            auto again = VelmoraGameStructure::restore(record.object());
            check(again && again->id() == record.id() && again->image() == record.image() &&
                  again->index() == record.index());
        }
    }

    const auto stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_discarded())
        return 0;
    auto record = VelmoraGameStructure::restore(stored);
    if (!record)
        return 0;
    const nlohmann::json written = record->object();
    auto again = VelmoraGameStructure::restore(written);
    check(again != nullptr);
    check(again->object() == written);
    return 0;
}
