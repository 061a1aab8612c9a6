/*
 * Maps a three-letter language code to the field that holds that language's text. get and set both
 * go through slot, so the codes they accept are fixed there; value reads the text for the
 * localisation singleton's current language.
 */
#include "tavril/language/VelmoraGameFrameworkMultilanguageWord.h"

#include "tavril/language/VelmoraGameFrameworkLocalisation.h"

std::optional<std::string>* VelmoraGameFrameworkMultilanguageWord::slot(const std::string& code) {
    if (code == "ENG")
        return &eng_;
    if (code == "ESP")
        return &esp_;
    if (code == "ITA")
        return &ita_;
    if (code == "RUS")
        return &rus_;
    if (code == "DEU")
        return &deu_;
    if (code == "FRA")
        return &fra_;
    if (code == "POL")
        return &pol_;
    if (code == "UKR")
        return &ukr_;
    if (code == "PRT")
        return &prt_;
    return nullptr;
}

std::optional<std::string> VelmoraGameFrameworkMultilanguageWord::get(const std::string& code) const {
    // The const_cast lets get share slot; the pointer is only read here, so the word stays
    // unchanged.
    auto* s = const_cast<VelmoraGameFrameworkMultilanguageWord*>(this)->slot(code);
    return s ? *s : std::nullopt;
}

bool VelmoraGameFrameworkMultilanguageWord::set(const std::string& code, std::optional<std::string> text) {
    auto* s = slot(code);
    if (!s)
        return false;
    *s = std::move(text);
    return true;
}

std::optional<std::string> VelmoraGameFrameworkMultilanguageWord::value() const {
    return get(VelmoraGameFrameworkLocalisation::instance().language());
}
