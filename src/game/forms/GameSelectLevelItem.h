#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Connection.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

class LevelStructure;
class VirtualDisplayObject;

// One level of the level grid: the level's picture (a stopped clip whose frame says not won, or won with
// 0 to 3 stars), its number over it and its best time, placed and turned as its marker record says. A
// touch that began on the picture and ends (also off it) plays the click and sends "select".
class GameSelectLevelItem : public platform::display::Sprite {
  public:
    static constexpr const char* SELECT = "select";
    static constexpr int STATUS_NOT_PLAYED = 1;
    static constexpr int STATUS_STARS_0 = 2;
    static constexpr int STATUS_STARS_1 = 3;
    static constexpr int STATUS_STARS_2 = 4;
    static constexpr int STATUS_STARS_3 = 5;
    static constexpr const char* PICTURES = "AssetFormSelectLevelItemInfoPack";
    static constexpr const char* BONUS_PICTURES = "AssetFormSelectLevelItemInfoRainbow2Pack";

    // "select" with the chosen level's index.
    class SelectEvent : public platform::display::Event {
      public:
        explicit SelectEvent(std::uint32_t index) : Event(SELECT), index_(index) {}
        std::uint32_t index() const { return index_; }

      private:
        std::uint32_t index_;
    };

    // Builds the item and adds it to the container (create() also makes it listen for touches).
    static std::shared_ptr<GameSelectLevelItem> create(
        std::uint32_t pack, std::uint32_t level, const std::shared_ptr<platform::display::Sprite>& container,
        const VirtualDisplayObject& marker, const LevelStructure& structure);
    GameSelectLevelItem(std::uint32_t pack, std::uint32_t level, const LevelStructure& structure);

    // The picture's frame and the time from the saved progress.
    void update();
    void dispose() override;

    std::uint32_t level() const { return level_; }
    const std::shared_ptr<platform::display::MovieClip>& picture() const { return picture_; }
    const std::shared_ptr<platform::display::TextField>& number() const { return number_; }
    const std::shared_ptr<platform::display::TextField>& time() const { return time_; }

  private:
    void onTouch(platform::display::Event& event);

    std::uint32_t pack_;
    std::uint32_t level_;
    double bonus_;
    std::shared_ptr<platform::display::MovieClip> picture_;
    std::shared_ptr<platform::display::TextField> number_;
    std::shared_ptr<platform::display::TextField> time_;
    platform::Connection touch_;
};
