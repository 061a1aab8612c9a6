#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Connection.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

// The count badge beside a more-games button: the games the player has not seen, plus one when the list
// names a newer version of this game. Its centre sits at the target's x + width * dx, y + height * dy (in
// the target's parent, to which the caller adds the badge), placed when it is drawn; it is hidden at 0 and
// takes no touches.
//
// It redraws when the list has loaded and on "notifications"; updateNotification() redraws at once. The
// badge is drawn as one picture: the disc and its number.
class VelmoraMoreGamesNatificatorImage : public platform::display::Sprite {
  public:
    static std::shared_ptr<VelmoraMoreGamesNatificatorImage> create(
        std::weak_ptr<platform::display::DisplayObject> target, float dx = 1, float dy = 0);
    VelmoraMoreGamesNatificatorImage(std::weak_ptr<platform::display::DisplayObject> target, float dx,
                                     float dy);

    // Redraws when the list module is loaded.
    void updateNotification();
    void dispose() override;
    // Stops listening to the list, then removes the badge (and disposes it when asked).
    void removeFromParent(bool dispose = false);

    // The number drawn last.
    std::uint32_t number() const { return number_; }
    const std::shared_ptr<platform::display::TextField>& text() const { return txt_; }

  private:
    void listen();
    void draw();

    std::weak_ptr<platform::display::DisplayObject> target_;
    float dx_, dy_;
    std::uint32_t number_ = 0;
    std::shared_ptr<platform::display::Sprite> picture_;
    std::shared_ptr<platform::display::TextField> txt_;
    platform::Connection notifications_;
    platform::Connection loaded_;
};
