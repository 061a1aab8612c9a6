/*
 * Builds a word's text afresh on each call from the localisation singleton, so a language change
 * shows at the next call.
 */
#include "tavril/language/VelmoraWordText.h"

#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/language/VelmoraTextCase.h"

std::string velmoraWordText(const std::string& wordId, const std::string& value, bool uppercase) {
    std::string text = VelmoraGameFrameworkLocalisation::instance().getTranslationByWordId(wordId);
    if (!value.empty())
        text = VelmoraTextCase::replaceIgnoreCase(text, "{value}", value);
    // The inserted value is upper-cased too, since it is already in the text.
    if (uppercase)
        text = VelmoraTextCase::toUpper(text);
    return text;
}
