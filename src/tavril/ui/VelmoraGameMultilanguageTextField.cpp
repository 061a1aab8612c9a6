/*
 * Keeps a text field showing the translation of a word id, with a language subscription that can
 * be switched off and on. show() rebuilds the text from id, value and case flag, while setText()
 * bypasses them and leaves the id as it was.
 */
#include "tavril/ui/VelmoraGameMultilanguageTextField.h"

#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/language/VelmoraWordText.h"

VelmoraGameMultilanguageTextField::VelmoraGameMultilanguageTextField(
    std::shared_ptr<platform::display::TextField> field, bool uppercase)
    : field_(std::move(field)), uppercase_(uppercase) {
    if (field_) {
        field_->setAutoScale(true);
        // Read before show() replaces the text. A field holding "PLAY\r\r" gives the id "PLAY"
        // after the loop below.
        id_ = field_->text();
        while (!id_.empty() && id_.back() == '\r') id_.pop_back();
    }
    subscribe();
    show();
}

VelmoraGameMultilanguageTextField::~VelmoraGameMultilanguageTextField() {
    dispose();
}

void VelmoraGameMultilanguageTextField::subscribe() {
    // A live connection is kept, so repeated calls never add a second listener. An ended lifetime
    // refuses for good, so setMultilanguage(true) after dispose() has no effect.
    if (listener_.connected() || life_.ended())
        return;
    listener_ = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE, [this](const auto&) { show(); }, life_);
}

void VelmoraGameMultilanguageTextField::setText(std::string text) {
    if (field_)
        field_->setText(std::move(text));
}

void VelmoraGameMultilanguageTextField::setId(std::string id) {
    id_ = std::move(id);
    show();
}

void VelmoraGameMultilanguageTextField::setValue(std::string value) {
    value_ = std::move(value);
    show();
}

void VelmoraGameMultilanguageTextField::setMultilanguage(bool on) {
    if (on)
        subscribe();
    else
        listener_.disconnect();
}

void VelmoraGameMultilanguageTextField::show() {
    if (!field_)
        return;
    field_->setText(velmoraWordText(id_, value_, uppercase_));
}

void VelmoraGameMultilanguageTextField::dispose() {
    listener_.disconnect();
    life_.end();
    field_.reset();
    id_.clear();
}
