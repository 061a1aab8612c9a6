#pragma once

#include <memory>
#include <string>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/display/TextField.h"

// Shows a text field's text in the current language: the text found at wrapping (without carriage
// returns at its end) is the word id, shown as its translation at once and on every
// "framework_change_language" while the wrapper follows the language. The field is set to shrink its
// text to fit its box. Value and upper-case flag as for VelmoraGameMultilanguageButton.
// The field belongs to its form; dispose() only lets go of it.
class VelmoraGameMultilanguageTextField {
  public:
    explicit VelmoraGameMultilanguageTextField(std::shared_ptr<platform::display::TextField> field,
                                               bool uppercase = false);
    ~VelmoraGameMultilanguageTextField();
    VelmoraGameMultilanguageTextField(const VelmoraGameMultilanguageTextField&) = delete;
    VelmoraGameMultilanguageTextField& operator=(const VelmoraGameMultilanguageTextField&) = delete;

    const std::shared_ptr<platform::display::TextField>& textFiled() const { return field_; }
    // Puts the text into the field as it is; the next language change shows the word again.
    void setText(std::string text);
    const std::string& id() const { return id_; }
    void setId(std::string id);
    const std::string& value() const { return value_; }
    void setValue(std::string value);
    // true follows language changes again (never twice), false stops following; neither shows anything.
    void setMultilanguage(bool on);
    bool multilanguage() const { return listener_.connected(); }
    void dispose();

  private:
    void show();
    void subscribe();

    std::shared_ptr<platform::display::TextField> field_;
    std::string id_;
    std::string value_;
    bool uppercase_;
    platform::Lifetime life_;
    platform::Connection listener_;
};
