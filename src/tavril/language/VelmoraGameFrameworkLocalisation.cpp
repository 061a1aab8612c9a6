/*
 * Chooses the game's language and finds texts for it. The language comes from the local store or
 * else from the device, is matched against the selectable list in choose(), and is stored again.
 * Lookups by word id try the built-in phrases first, then the table filled by addWord() or
 * iniExternalTranslation(), and fall back to the id itself. Lookups by number know the built-in
 * phrases only.
 */
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"

#include <array>

#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/language/VelmoraTextCase.h"

namespace {

struct Language {
    const char* three;
    const char* two;
    const char* name;
};
constexpr Language kLanguages[] = {
    {"ENG", "EN", "English"}, {"UKR", "UK", "Українська"}, {"RUS", "RU", "Русский"},
    {"ESP", "ES", "Español"}, {"PRT", "PR", "Português"},  {"ITA", "IT", "Italiano"},
    {"DEU", "DE", "Deutsch"}, {"FRA", "FR", "Français"},   {"POL", "PO", ""},
};

// The match is exact, so codes must be in upper case. The result points into the constant table,
// or is null for a code outside it.
const Language* byThree(const std::string& code) {
    for (const auto& l : kLanguages) {
        if (code == l.three)
            return &l;
    }
    return nullptr;
}

// The built-in phrases: numbers and names, then the texts per language in that order.
constexpr std::array<int, 5> kPhraseNumbers{1, 2, 3, 4, 6};
// One position links the numbers, the names and the texts of each language: index 4 is number 6,
// the name "Settings" and the fifth text. A new phrase needs an entry at the same position in all
// of them.
constexpr std::array<const char*, 5> kPhraseNames{"new-game-title", "new-game-body", "new-version-title",
                                                  "new-version-body", "Settings"};
struct PhraseTexts {
    const char* language;
    std::array<const char*, 5> texts;
};
// clang-format off
const PhraseTexts kPhrases[] = {
    {"ENG", {"New Games", "Hey guys! We've got new games.", "Game is Updated.", "You have an old version of the game. We recommend you to update the game.", "Settings"}},
    {"UKR", {"Новi iгри", "Агов, гравцi ! У нас з'явилися новi iгри", "Гра Поновилась", "У вас попередня версiя гри. Рекомендуємо поновити гру.", "Налаштування"}},
    {"RUS", {"Новые Игры", "Хей Ребята! У нас появились новые игры", "Игра Обновилась", "У вас предыдущая версия игры. Рекомендуем обновить игру.", "Настройки"}},
    {"ESP", {"Nuevos Juegos", "¡He, chicos! Tenemos nuevos juegos", "El juego fue renovado", "Tenéis la versión anterior del juego. Recomendamos renovarlo.", "Ajustes"}},
    {"PRT", {"Новые Игры", "Хей Ребята! У нас появились новые игры", "Гра Обновилась", "У вас предыдущая версия игры. Рекомендуем обновить игру.", "Settings"}},
    {"ITA", {"Новые Игры", "Хей Ребята! У нас появились новые игры", "Игра Обновилась", "У вас предыдущая версия игры. Рекомендуем обновить игру.", "Settings"}},
    {"DEU", {"Neue Spiele", "Hallo, Spieler! Wir haben neue Spiele!", "Das Spiel ist aktualisiert", "Sie haben eine alte Version des Spieles. Wir empfehlen ihnen das Spiel zu aktualisieren.", "Einstellungen"}},
    {"FRA", {"Nouveaux Jeux", "Hé, les gars! Nous avons les nouveaux jeux", "Le jeu s’est renouvelé", "Vous aves la version précédente de jeu. Nous recommandons de le renouveler.", "Configuration"}},
};
// clang-format on

const char* phrase(std::size_t index, const std::string& language) {
    for (const auto& p : kPhrases) {
        if (language == p.language)
            return p.texts[index];
    }
    return nullptr;  // POL and any other code
}

}  // namespace

VelmoraGameFrameworkLocalisation::VelmoraGameFrameworkLocalisation(Token) {
    for (const auto& code : codes()) words_[code];
    ini();
}

const std::vector<std::string>& VelmoraGameFrameworkLocalisation::codes() {
    static const std::vector<std::string> list{ENG, ESP, ITA, RUS, DEU, FRA, POL, UKR, PRT};
    return list;
}

void VelmoraGameFrameworkLocalisation::ini() {
    // A stored choice wins over the device language; an empty one counts as none.
    auto stored = VelmoraGameFramework::instance().getLocalStore(STORE_KEY, platform::StoreValueKind::Text);
    if (stored && !stored->get<std::string>().empty()) {
        choose(stored->get<std::string>());
        return;
    }
    std::string device = VelmoraTextCase::toUpper(VelmoraEnvironment::current().profile.language);
    // Keeps the part before the region: "en-US" becomes "EN-US", then "EN", and then "ENG" below.
    // Without a hyphen, find() gives npos and the whole text stays. An unknown code arrives in
    // choose() as nullopt and selects the fall-back.
    device = device.substr(0, device.find('-'));
    choose(getLanguage3Char(device));
}

void VelmoraGameFrameworkLocalisation::choose(const std::optional<std::string>& code) {
    // The first selectable language is the fall-back; English when the list is empty.
    std::string chosen = languages_.empty() ? std::string(ENG) : languages_.front();
    if (code) {
        std::string upper = VelmoraTextCase::toUpper(*code);
        auto asThree = getLanguage3Char(upper);
        for (const auto& entry : languages_) {
            // Accepts both code lengths: with ENG and UKR selectable, "ukr" matches directly and
            // "uk" by way of UKR, while "fr" matches nothing and leaves ENG. List entries are
            // compared as they stand, so they need to be in upper case.
            if (entry == upper || (asThree && *asThree == entry)) {
                chosen = entry;
                break;
            }
        }
    }
    language_ = chosen;
    // The fall-back is stored too, so the next ini() finds it as the stored choice and does not
    // ask the device again.
    VelmoraGameFramework::instance().setLocalStore(STORE_KEY, language_);
}

// A null code selects the fall-back language. The change event goes out even if the language stays
// the same, and after the new value is set, so listeners can read it at once.
void VelmoraGameFrameworkLocalisation::setLanguage(const std::optional<std::string>& code) {
    choose(code);
    auto& fw = VelmoraGameFramework::instance();
    fw.log({"LANGUAGE", code ? nlohmann::json(*code) : nlohmann::json(), language_});
    fw.dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE);
}

std::string VelmoraGameFrameworkLocalisation::language_2char() const {
    const Language* l = byThree(language_);
    return l ? l->two : "";
}

std::optional<std::string> VelmoraGameFrameworkLocalisation::getLanguage3Char(const std::string& code) {
    for (const auto& l : kLanguages) {
        if (code == l.two)
            return std::string(l.three);
    }
    return std::nullopt;
}

void VelmoraGameFrameworkLocalisation::addWord(const VelmoraGameFrameworkMultilanguageWord& word) {
    for (const auto& code : codes()) {
        auto text = word.get(code);
        // A language for which the word has no text loses its earlier one, so adding an id again
        // replaces the word completely.
        if (text)
            words_[code][word.id()] = *text;
        else
            words_[code].erase(word.id());
    }
}

void VelmoraGameFrameworkLocalisation::iniExternalTranslation(Table table) {
    // Replaces the whole table, including the words added by addWord() before; words added
    // afterwards go into the new one.
    words_ = std::move(table);
}

std::string VelmoraGameFrameworkLocalisation::getTranslationByWordId(const std::string& id) const {
    // A language outside the nine (a selectable list may hold one) finds nothing and shows the id.
    return getTranslationByWordIdAndLanguage(id, language_).value_or(id);
}

std::optional<std::string> VelmoraGameFrameworkLocalisation::getTranslationByWordIdAndLanguage(
    const std::string& id, const std::string& code) const {
    // Only an unknown code gives nullopt. For a known language a missing text gives the id, so
    // callers can tell the two cases apart.
    if (!byThree(code))
        return std::nullopt;
    for (std::size_t i = 0; i < kPhraseNames.size(); ++i) {
        if (id == kPhraseNames[i]) {
            const char* text = phrase(i, code);
            // A built-in text hides a table word with the same id: "Settings" in DEU gives
            // "Einstellungen" whatever the table holds. POL has no built-in texts, so there the
            // search goes on in the table.
            if (text && *text)
                return std::string(text);
            break;
        }
    }
    // A table without this language (one given to iniExternalTranslation) counts as an empty one.
    auto language = words_.find(code);
    if (language != words_.end()) {
        auto word = language->second.find(id);
        // An empty text in the table counts as missing, so the id is shown instead of a blank.
        if (word != language->second.end() && !word->second.empty())
            return word->second;
    }
    return id;
}

// The numbers have a gap, so they are searched for and not used as an index: 6 is found at index
// 4, and 5 gives an empty string. Unlike the lookup by word id, a miss never returns the key.
std::string VelmoraGameFrameworkLocalisation::getTranslationById(int number) const {
    for (std::size_t i = 0; i < kPhraseNumbers.size(); ++i) {
        if (kPhraseNumbers[i] == number) {
            const char* text = phrase(i, language_);
            return text ? text : "";
        }
    }
    return "";
}

VelmoraGameFrameworkMultilanguageWord VelmoraGameFrameworkLocalisation::getWordById(
    const std::string& id) const {
    VelmoraGameFrameworkMultilanguageWord word(id);
    bool failed = false;
    for (const auto& code : codes()) {
        auto text = getTranslationByWordIdAndLanguage(id, code);
        if (!text)
            failed = true;
        word.set(code, text);
    }
    // All or nothing: if one language gives no result, the id replaces the texts of all languages,
    // including those that were found.
    if (failed) {
        for (const auto& code : codes()) word.set(code, id);
    }
    return word;
}

std::string VelmoraGameFrameworkLocalisation::getLanguageName() const {
    const Language* l = byThree(language_);
    // Empty both for a code outside the table and for POL, whose entry has no name.
    return l ? l->name : "";
}
