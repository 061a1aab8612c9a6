/*
 * Keeps a button's label equal to the translation of a word id. A new id, a new value or a
 * language change leads to show(), which rebuilds the whole label from the stored id, value and
 * case flag.
 */
#include "tavril/ui/VelmoraGameMultilanguageButton.h"

#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/language/VelmoraWordText.h"

VelmoraGameMultilanguageButton::VelmoraGameMultilanguageButton(
    std::shared_ptr<platform::display::Button> button, bool uppercase)
    : button_(std::move(button)), uppercase_(uppercase) {
    // Must be read before show() below, which overwrites the label with its translation.
    if (button_)
        id_ = button_->text();
    listener_ = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE, [this](const auto&) { show(); }, life_);
    show();
}

VelmoraGameMultilanguageButton::~VelmoraGameMultilanguageButton() {
    dispose();
}

std::string VelmoraGameMultilanguageButton::name() const {
    return button_ ? button_->name() : std::string();
}

void VelmoraGameMultilanguageButton::setId(std::string id) {
    id_ = std::move(id);
    show();
}

void VelmoraGameMultilanguageButton::setValue(std::string value) {
    value_ = std::move(value);
    show();
}

void VelmoraGameMultilanguageButton::show() {
    if (!button_)
        return;
    button_->setText(velmoraWordText(id_, value_, uppercase_));
}

// May run twice, as the destructor calls it too. Once the button is released, show() does nothing,
// so later setters change only the stored strings.
void VelmoraGameMultilanguageButton::dispose() {
    listener_.disconnect();
    life_.end();
    button_.reset();
    id_.clear();
}
