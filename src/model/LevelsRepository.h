#pragma once

#include <map>
#include <memory>
#include <string>

#include "tavril/VelmoraSingleton.h"

class ILevelModel;
class LevelModel;

// The level list: one stored level model per entry of the Levels XML, under its full level name
// ("h2_lvl_4" is stored as "House_2_Level_4"), read once when the single instance is made. The first
// entry of a name wins. A help page is the whole number the entry's text begins with when it is 1 or
// more, otherwise 0 (none).
class LevelsRepository : public VelmoraSingleton<LevelsRepository> {
  public:
    explicit LevelsRepository(Token);
    static LevelsRepository& getInstance() { return instance(); }

    // A new copy of the stored model (name, level number 0, help page), or a blank model.
    std::shared_ptr<ILevelModel> getNewLevelModelById(const std::string& id) const;
    std::size_t size() const { return levels_.size(); }

    // "h<h>_lvl_<n>" -> "House_<h>_Level_<n>"; other texts stay as they are.
    static std::string getCorrectId(const std::string& id);
    // The help page a `helpPage` text names (0: none).
    static int helpPageOf(const std::string& text);

  private:
    std::map<std::string, std::shared_ptr<LevelModel>> levels_;
};
