// The packs XML (the houses and their levels): every pack reads on the desktop as all its levels in
// document order and on the web as the first part of them, with finite help numbers.
#include <pugixml.hpp>

#include <cmath>

#include "fuzz/FuzzInput.h"
#include "game/games/PackStructure.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size) || !doc.document_element())
        return 0;
    for (const auto& node : doc.document_element().children("pack")) {
        const PackStructure desktop(node, false);
        const PackStructure web(node, true);
        check(web.levels().size() <= desktop.levels().size());
        check(web.levels().size() ==
              static_cast<std::size_t>(std::floor(static_cast<double>(desktop.levels().size()) /
                                                      PackStructure::ONLINE_LEVEL_AMOUNT_KOF +
                                                  0.5)));
        for (std::size_t i = 0; i < web.levels().size(); ++i)
            check(web.levels()[i].id() == desktop.levels()[i].id());
        for (const auto& level : desktop.levels())
            check(std::isfinite(level.help_index()) && std::isfinite(level.help_pause()) &&
                  std::isfinite(level.help_show()) && std::isfinite(level.bonus()));
        check(desktop.level(desktop.levels().size()) == nullptr);
    }
    return 0;
}
