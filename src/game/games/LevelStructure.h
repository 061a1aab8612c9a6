#pragma once

#include <string>

namespace pugi {
class xml_node;
}

// The read-only view of one `level` element of the packs XML: its id text and its help and grid numbers.
// A missing text reads "", a missing or unreadable number 0.
class LevelStructure {
  public:
    explicit LevelStructure(const pugi::xml_node& level);

    const std::string& id() const { return id_; }
    // The level's help page and hint template; 0 means none.
    double help_index() const { return helpIndex_; }
    // Display frames before the hint pictures fade in, and how long they stay.
    double help_pause() const { return helpPause_; }
    double help_show() const { return helpShow_; }
    // 1 gives the level's grid item the second picture set.
    double bonus() const { return bonus_; }

  private:
    std::string id_;
    double helpIndex_ = 0;
    double helpPause_ = 0;
    double helpShow_ = 0;
    double bonus_ = 0;
};
