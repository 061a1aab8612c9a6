#pragma once

#include <memory>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tavril/view/VelmoraGameItemSprite.h"

// The more-games screen: an opaque backdrop over the whole design area (nothing beneath it can be
// touched), the board ("AssetBg1" landscape, "AssetBg2" portrait) centred on it, a close button 10 units
// inside the visible top right corner, and one tile per entry of the list, at most 24 (landscape, 6 a row)
// or 20 (portrait, 4 a row). The game's own entry is shown first with the update mark when the list names a
// newer version of it, and not at all otherwise.
//
// A screen made while the list is loading fills its grid once the load has ended. The close button marks
// every entry seen and dispatches CLOSE on the screen; the caller removes and disposes the screen.
class VelmoraMoreGamesSprite : public platform::display::Sprite {
  public:
    static constexpr const char* CLOSE = "close_more_games_form";
    static constexpr std::uint32_t kBackdropColor = 0x2b1a10;

    struct Layout {
        float x, y, dx, dy;
        int m, n;
    };
    static constexpr Layout LANDSCAPE{48, 65, 156, 176, 6, 24};
    static constexpr Layout PORTRAIT{72, 76, 160, 192, 4, 20};

    static std::shared_ptr<VelmoraMoreGamesSprite> create(bool landscape = true);
    explicit VelmoraMoreGamesSprite(bool landscape) : landscape_(landscape) {}

    void dispose() override;

    bool landscape() const { return landscape_; }
    const std::shared_ptr<platform::display::Quad>& backdrop() const { return backdrop_; }
    const std::shared_ptr<platform::display::Image>& background() const { return background_; }
    const std::shared_ptr<platform::display::Button>& closeButton() const { return close_; }
    const std::vector<std::shared_ptr<VelmoraGameItemSprite>>& tiles() const { return tiles_; }

  private:
    void build();
    void fillGrid();
    void closed();

    bool landscape_;
    bool filled_ = false;
    std::shared_ptr<platform::display::Quad> backdrop_;
    std::shared_ptr<platform::display::Image> background_;
    std::shared_ptr<platform::display::Button> close_;
    std::vector<std::shared_ptr<VelmoraGameItemSprite>> tiles_;
    platform::Connection waiting_;
    platform::Connection closeTrigger_;
};
