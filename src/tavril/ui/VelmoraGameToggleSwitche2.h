#pragma once

#include <memory>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

// A two-state switch of two pictures. It is empty at first and builds its "on" and "off" buttons two
// display-layer frames after creation (not at all when disposed before); exactly one of them shows, the
// one matching `selected`. A tap flips the state, swaps the pictures and sends "change" on the switch.
//
// Create it with create(), which asks for the delayed build (holding the switch weakly); the
// constructor alone builds nothing.
class VelmoraGameToggleSwitche2 : public platform::display::Sprite {
  public:
    static std::shared_ptr<VelmoraGameToggleSwitche2> create(std::shared_ptr<platform::display::Texture> on,
                                                             std::shared_ptr<platform::display::Texture> off,
                                                             bool selected);
    VelmoraGameToggleSwitche2(std::shared_ptr<platform::display::Texture> on,
                              std::shared_ptr<platform::display::Texture> off, bool selected);

    bool selected() const { return selected_; }

    // Makes both buttons touchable and listen for triggers (the build calls it).
    void iniEvents();
    // Stops both buttons from listening.
    void clearEvents();
    // Clears the events, removes and disposes the buttons, then disposes the switch. Once only.
    void dispose() override;
    // Disposes the switch first, whatever the flag says, then removes it from its parent. (It hides the
    // display object's removeFromParent: call it on the switch's own type.)
    void removeFromParent(bool dispose = false);

    // The buttons, null until built.
    const std::shared_ptr<platform::display::Button>& onButton() const { return onButton_; }
    const std::shared_ptr<platform::display::Button>& offButton() const { return offButton_; }

  private:
    void build();
    void flip();

    std::shared_ptr<platform::display::Texture> onTexture_, offTexture_;
    bool selected_;
    bool built_ = false;
    bool switchDisposed_ = false;
    std::shared_ptr<platform::display::Button> onButton_, offButton_;
    platform::Connection onListener_, offListener_;
    platform::Lifetime life_;
};
