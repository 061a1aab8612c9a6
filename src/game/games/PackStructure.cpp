/*
 * Counts a pack's levels, then copies as many from the front as the build keeps.
 */
#include "game/games/PackStructure.h"

#include <cmath>
#include <pugixml.hpp>

PackStructure::PackStructure(const pugi::xml_node& pack, bool webBuild)
    : id_(pack.child("id").text().as_string()),
      name_(pack.child("name").text().as_string()),
      bg_(pack.child("bg").text().as_string()) {
    std::size_t total = 0;
    for (auto level : pack.child("levels").children("level")) {
        (void)level;
        ++total;
    }
    // Adding 0.5 before the floor rounds half up: 4 levels give 2.4, then 2.9, and 2 are kept.
    const std::size_t keep =
        webBuild
            ? static_cast<std::size_t>(std::floor(static_cast<double>(total) / ONLINE_LEVEL_AMOUNT_KOF + 0.5))
            : total;
    for (auto level : pack.child("levels").children("level")) {
        if (levels_.size() >= keep)
            break;
        levels_.emplace_back(level);
    }
}
