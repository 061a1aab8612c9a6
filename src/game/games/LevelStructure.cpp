/*
 * Copies the child texts of one level element into plain members, so later reads need no XML.
 */
#include "game/games/LevelStructure.h"

#include <cmath>
#include <pugixml.hpp>

namespace {

double number(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node)
        return 0;
    const double value = node.text().as_double(0);
    // A number too large for a double parses as infinity and reads as 0 too.
    return std::isfinite(value) ? value : 0;
}

}  // namespace

LevelStructure::LevelStructure(const pugi::xml_node& level)
    : id_(level.child("id").text().as_string()),
      helpIndex_(number(level, "help_index")),
      helpPause_(number(level, "help_pause")),
      helpShow_(number(level, "help_show")),
      bonus_(number(level, "bonus")) {}
