#pragma once

#include <memory>
#include <string>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/display/Button.h"

// Shows a button's label in the current language: the label found at wrapping is the word id, shown as
// its translation at once and again on every "framework_change_language". A non-empty value fills the
// placeholder "{value}" (in any letter case); the upper-case flag shows the text in capitals.
// The button belongs to its form; dispose() only lets go of it.
class VelmoraGameMultilanguageButton {
  public:
    explicit VelmoraGameMultilanguageButton(std::shared_ptr<platform::display::Button> button,
                                            bool uppercase = false);
    ~VelmoraGameMultilanguageButton();
    VelmoraGameMultilanguageButton(const VelmoraGameMultilanguageButton&) = delete;
    VelmoraGameMultilanguageButton& operator=(const VelmoraGameMultilanguageButton&) = delete;

    // The wrapped button's name (empty once disposed).
    std::string name() const;
    const std::shared_ptr<platform::display::Button>& button() const { return button_; }
    const std::string& id() const { return id_; }
    void setId(std::string id);
    const std::string& value() const { return value_; }
    void setValue(std::string value);
    void dispose();

  private:
    void show();

    std::shared_ptr<platform::display::Button> button_;
    std::string id_;
    std::string value_;
    bool uppercase_;
    platform::Lifetime life_;
    platform::Connection listener_;
};
