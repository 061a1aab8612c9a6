#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/games/LevelStructure.h"

namespace pugi {
class xml_node;
}

// The read-only view of one `pack` element (one mode, a house) of the packs XML: its id, name and
// background texts and its levels in document order. The web build offers only the first part of every
// pack: n / ONLINE_LEVEL_AMOUNT_KOF levels, rounded half up (15 of 25).
class PackStructure {
  public:
    static constexpr double ONLINE_LEVEL_AMOUNT_KOF = 1.6666666666666667;

    // `webBuild` cuts the level list as the web build does.
    PackStructure(const pugi::xml_node& pack, bool webBuild);

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    // The texture name of the level screen's background for this pack.
    const std::string& bg() const { return bg_; }
    const std::vector<LevelStructure>& levels() const { return levels_; }
    // The level at that index, or null outside the list.
    const LevelStructure* level(std::size_t index) const {
        return index < levels_.size() ? &levels_[index] : nullptr;
    }

  private:
    std::string id_;
    std::string name_;
    std::string bg_;
    std::vector<LevelStructure> levels_;
};
