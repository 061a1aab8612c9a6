#pragma once

#include <memory>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"

class GameSelectLevelItem;
class VirtualDisplayObject;

// The level grid of the current pack: one item per level at the template's marker "marker<index>", in
// level order (a level whose marker is missing is logged and left out). Choosing an item makes its level
// the current one and sends "select_level".
class GameSelectLevelEngine : public platform::display::EventDispatcher {
  public:
    static constexpr const char* SELECT_LEVEL = "select_level";

    GameSelectLevelEngine(std::shared_ptr<platform::display::Sprite> container,
                          std::shared_ptr<VirtualDisplayObject> templateRecord);
    ~GameSelectLevelEngine() override;

    // Every item's picture from the saved progress again.
    void updateSelectLevels();
    // Takes the items off the display and disposes them. Once only.
    void dispose();

    // The items; an item's level is its index when no marker was missing.
    const std::vector<std::shared_ptr<GameSelectLevelItem>>& items() const { return items_; }

  private:
    std::shared_ptr<platform::display::Sprite> container_;
    std::shared_ptr<VirtualDisplayObject> template_;
    std::vector<std::shared_ptr<GameSelectLevelItem>> items_;
    // Dropping a connection takes its listener off the item, so no call reaches a dead engine.
    std::vector<platform::Connection> listeners_;
};
