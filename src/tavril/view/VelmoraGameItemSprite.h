#pragma once

#include <memory>

#include "platform/base/Connection.h"
#include "platform/base/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "tavril/extensions/structure/VelmoraGameStructure.h"

// One game of the more-games list as a tile: a button with the game's icon in the tile frame, the new
// mark while the game is unseen and the update mark on the game's own entry. A tap opens the entry's page
// for the current system through the runtime's URL opener.
//
// ini() shows the placeholder with a turning spinner, then takes the entry's built-in icon ("Asset_" + id)
// or fetches its `image` address (http or https only; at most kMaxIconBytes, kMaxIconSide pixels a side).
// The tile picture is composed two display frames after the icon arrived and drawn as one picture. A
// failed fetch leaves the placeholder without the spinner; the tile still opens its page.
//
// removeFromParent() releases the tile: the fetch and the two-frame wait no longer reach it, and it
// builds nothing afterwards.
class VelmoraGameItemSprite : public platform::display::Sprite {
  public:
    static constexpr int kIconSide = 140;
    static constexpr float kImgX = 4;  // where the template's "img" lies
    static constexpr float kImgY = 4;
    static constexpr std::size_t kMaxIconBytes = 1024 * 1024;
    static constexpr int kMaxIconSide = 2048;

    enum class State { Stored, Loading, Finished, Failed, Released };

    VelmoraGameItemSprite(std::weak_ptr<platform::display::Sprite> target, VelmoraGameStructure structure,
                          bool landscape = true, bool update = false);

    void ini();
    // Releases the tile, then removes it from its parent (and disposes it when asked).
    void removeFromParent(bool dispose = false);

    State state() const { return state_; }
    const VelmoraGameStructure& structure() const { return structure_; }
    bool update() const { return update_; }
    const std::shared_ptr<platform::display::Button>& button() const { return button_; }
    const std::shared_ptr<platform::display::Image>& spinner() const { return spinner_; }
    // The composed tile picture once built (the icon, the frame and the marks).
    const std::shared_ptr<platform::display::Sprite>& picture() const { return picture_; }

    // The address an icon is fetched from: the entry's address with a random number as the last query
    // parameter, so that no cache answers.
    static std::string iconAddress(const std::string& image, double random);
    // Whether encoded picture bytes are small enough to decode (size, and the sides a PNG or JPEG header
    // declares).
    static bool acceptableIcon(const std::vector<std::uint8_t>& bytes);

  private:
    void fetch();
    void iconArrived(std::shared_ptr<const platform::Bitmap> icon);
    void buildPicture(std::shared_ptr<platform::display::Texture> icon);
    void removeSpinner();
    void tapped();

    std::weak_ptr<platform::display::Sprite> target_;
    VelmoraGameStructure structure_;
    bool landscape_;
    bool update_;
    State state_ = State::Stored;
    std::shared_ptr<platform::display::Image> shadow_;
    std::shared_ptr<platform::display::Button> button_;
    std::shared_ptr<platform::display::Image> spinner_;
    std::shared_ptr<platform::display::Sprite> picture_;
    platform::Connection trigger_;
    platform::Connection frames_;
};
