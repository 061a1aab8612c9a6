/*
 * Picks the interface language and looks up texts for it. One process-wide state holds the chosen
 * language, the list of accepted languages and the texts supplied from outside; the built-in
 * phrases are a separate constant table. ini reduces the device language to a three-letter code
 * and hands it to setLanguage, which accepts it only if it is listed. Lookups by name try the
 * built-in phrases first and the supplied texts second. Nothing here locks, so calls must not
 * overlap on different threads.
 */
#include "VelmoraGameFrameworkAddonsLocalisation.h"

#include <algorithm>
#include <cctype>

#include "tavril/VelmoraEnvironment.h"

namespace {

struct Phrase {
    int number;
    const char* name;
    std::map<std::string, std::string> texts;
};

// ENG, UKR, RUS, ESP, PRT, ITA, DEU, FRA per phrase.
const std::vector<Phrase>& phrases() {
    // Built once, on first use, and constant afterwards, so pointers to its phrases and texts stay
    // valid until the program ends.
    static const std::vector<Phrase> table = [] {
        const char* ruNewGames = "Новые Игры";
        const char* ruNewGamesBody = "Хей Ребята! У нас появились новые игры";
        const char* ruNewVersion = "Игра Обновилась";
        const char* ruNewVersionBody = "У вас предыдущая версия игры. Рекомендуем обновить игру.";
        // The eight texts share one type, so a swapped pair still compiles; keep to the order
        // given above. A language without a slot here, such as POL, can get its texts only from
        // the supplied table.
        auto phrase = [](int number, const char* name, const char* eng, const char* ukr, const char* rus,
                         const char* esp, const char* prt, const char* ita, const char* deu,
                         const char* fra) {
            return Phrase{number,
                          name,
                          {{"ENG", eng},
                           {"UKR", ukr},
                           {"RUS", rus},
                           {"ESP", esp},
                           {"PRT", prt},
                           {"ITA", ita},
                           {"DEU", deu},
                           {"FRA", fra}}};
        };
        std::vector<Phrase> t;
        t.push_back(phrase(1, "new-game-title", "New Games", "Нові Ігри", ruNewGames, "Nuevos Juegos",
                           ruNewGames, ruNewGames, "Neue Spiele", "Nouveaux Jeux"));
        t.push_back(phrase(
            2, "new-game-body", "Hey guys! We've got new games.", "Агов, гравці ! У нас з'явилися нові ігри",
            ruNewGamesBody, "¡He, chicos! Tenemos nuevos juegos", ruNewGamesBody, ruNewGamesBody,
            "Hallo, Spieler! Wir haben neue Spiele!", "Hé, les gars! Nous avons les nouveaux jeux"));
        t.push_back(phrase(3, "new-version-title", "Game is Updated.", "Гра Поновилась", ruNewVersion,
                           "El juego fue renovado", "Гра Обновилась", ruNewVersion,
                           "Das Spiel ist aktualisiert", "Le jeu s’est renouvelé"));
        t.push_back(
            phrase(4, "new-version-body",
                   "You have an old version of the game. We recommend you to update the game.",
                   "У вас попередня версія гри. Рекомендуємо поновити гру.", ruNewVersionBody,
                   "Tenéis la versión anterior del juego. Recomendamos renovarlo.", ruNewVersionBody,
                   ruNewVersionBody,
                   "Sie haben eine alte Version des Spieles. Wir empfehlen ihnen das Spiel zu aktualisieren.",
                   "Vous aves la version précédente de jeu. Nous recommandons de le renouveler."));
        const char* engRateTitle = "Game Rating";
        t.push_back(phrase(5, "ratebox-title", engRateTitle, "Оцінка гри", "Оценка Игры",
                           "Valoración del juego", engRateTitle, engRateTitle, "Rating des Spiels",
                           "Appréciation du jeu"));
        const char* engRateMessage = "Like this game? Please rate it with 5 stars :)";
        t.push_back(phrase(6, "ratebox-message", engRateMessage,
                           "Якщо тобі сподобалась гра, оціни її на 5 зірочок, будь ласка :)",
                           "Если тебе понравилась игра, пожалуйста оцени игру на 5 звезд :)",
                           "Si el juego te ha gustado, valóralo con 5 estrellas- por favor :)",
                           engRateMessage, engRateMessage,
                           "Wenn du dieses Spiel gern hattest, bitte bewerte es mit 5 Sternen :)",
                           "Si tu as aimé le jeu, évalue le avec 5 étoiles, s’il te plait :)"));
        t.push_back(phrase(7, "ratebox-rate-now", "Rate Now", "Оцінити зараз", "Оценить сейчас",
                           "Valorar ahora", "Rate Now", "Rate Now", "Jetzt bewerten", "Evaluer maintenant"));
        t.push_back(phrase(8, "ratebox-not-now", "Not now", "Не зараз", "Позже", "Luego", "Not now",
                           "Not now", "Später", "Plus tard"));
        t.push_back(phrase(9, "ratebox-dont-ask-again", "Don't Ask Again", "Більше не запитувати",
                           "Не спрашивать больше", "No preguntar mas", "Don't Ask Again", "Don't Ask Again",
                           "Nicht mehr fragen", "Ne demander plus"));
        t.push_back(phrase(10, "default", "", "", "", "", "", "", "", ""));
        return t;
    }();
    return table;
}

// Keys are upper case and the lookup is exact, so callers convert the code first.
const std::map<std::string, std::string>& twoLetterTable() {
    static const std::map<std::string, std::string> table = {
        {"EN", "ENG"}, {"ES", "ESP"}, {"UK", "UKR"}, {"RU", "RUS"}, {"IT", "ITA"},
        {"PO", "POL"}, {"PR", "PRT"}, {"FR", "FRA"}, {"DE", "DEU"},
    };
    return table;
}

// Accepted until setLanguages replaces them. ITA, PRT and POL are known to other tables but absent
// here, so setLanguage("it") finds ITA, does not see it listed and settles on ENG.
std::vector<std::string> defaultLanguages() {
    return {"ENG", "ESP", "UKR", "RUS", "DEU", "FRA"};
}

// Each code starts with an empty word map, which a lookup treats like a missing language.
VelmoraGameFrameworkAddonsLocalisation::UserTexts emptyUserTexts() {
    VelmoraGameFrameworkAddonsLocalisation::UserTexts t;
    for (const char* code : {"ENG", "ESP", "ITA", "RUS", "DEU", "UKR", "POL", "PRT", "FRA"}) t[code] = {};
    return t;
}

struct State {
    std::string language = "ENG";
    std::vector<std::string> languages = defaultLanguages();
    VelmoraGameFrameworkAddonsLocalisation::UserTexts userTexts = emptyUserTexts();
};

// A function-local static is created on first call, so it is ready even for code running during
// static initialisation.
State& state() {
    static State s;
    return s;
}

std::string upper(std::string s) {
    // The unsigned char parameter matters: passing a negative char to std::toupper is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Accepts null so that the result of phraseByName can be passed straight in. Null means that
// either the phrase or the language is unknown; an empty text is still returned as a pointer, and
// callers check for it.
const std::string* phraseText(const Phrase* phrase, const std::string& language) {
    if (!phrase)
        return nullptr;
    auto it = phrase->texts.find(language);
    return it == phrase->texts.end() ? nullptr : &it->second;
}

const Phrase* phraseByName(const std::string& name) {
    for (const auto& p : phrases()) {
        if (name == p.name)
            return &p;
    }
    return nullptr;
}

}  // namespace

// "de-AT" becomes "DE-AT", is cut to "DE" and maps to "DEU". A language missing from the
// two-letter table asks for ENG. The list in force at this moment decides what is accepted, so
// call setLanguages before this.
void VelmoraGameFrameworkAddonsLocalisation::ini() {
    std::string device = upper(VelmoraEnvironment::current().profile.language);
    // Region parts follow a hyphen ("de-AT"); POSIX locales use an underscore ("de_AT").
    const auto cut = device.find_first_of("-_");
    if (cut != std::string::npos)
        device.resize(cut);
    auto code = getLanguage3Char(device);
    setLanguage(code ? *code : std::string(ENG));
}

// Returns a reference into the shared state, so its value changes with the next setLanguage; copy
// it to keep the old code.
const std::string& VelmoraGameFrameworkAddonsLocalisation::language() {
    return state().language;
}

// Takes two-letter or three-letter codes in either case: "fr" becomes "FR" with partner "FRA",
// while "fra" matches "FRA" directly. List entries are compared as they stand and must be upper
// case. With no match the language becomes ENG, even if the list lacks it.
void VelmoraGameFrameworkAddonsLocalisation::setLanguage(const std::string& code) {
    const std::string wanted = upper(code);
    const auto partner = getLanguage3Char(wanted);
    for (const auto& entry : state().languages) {
        if (entry == wanted || (partner && *partner == entry)) {
            state().language = entry;
            return;
        }
    }
    state().language = ENG;
}

const std::vector<std::string>& VelmoraGameFrameworkAddonsLocalisation::languages() {
    return state().languages;
}

// Does not recheck the current language, which may now be outside the list; call setLanguage or
// ini afterwards to apply the new list.
void VelmoraGameFrameworkAddonsLocalisation::setLanguages(std::vector<std::string> list) {
    state().languages = std::move(list);
}

// Knows two-letter keys only: "DE" gives "DEU", while "DEU" or "de" gives nullopt.
std::optional<std::string> VelmoraGameFrameworkAddonsLocalisation::getLanguage3Char(const std::string& code) {
    auto it = twoLetterTable().find(code);
    if (it == twoLetterTable().end())
        return std::nullopt;
    return it->second;
}

// Searches the built-in phrases only; supplied texts have no numbers. An unknown number or a
// language without a text gives an empty string.
std::string VelmoraGameFrameworkAddonsLocalisation::getTranslationById(int number) {
    for (const auto& p : phrases()) {
        if (p.number == number) {
            const auto* text = phraseText(&p, state().language);
            return text ? *text : std::string();
        }
    }
    return {};
}

// A non-empty built-in text wins, so a supplied text cannot override it. If neither source has the
// word, the result is empty, not the name.
std::string VelmoraGameFrameworkAddonsLocalisation::getTranslationByWordId(const std::string& name) {
    const auto* text = phraseText(phraseByName(name), state().language);
    if (text && !text->empty())
        return *text;
    // Uses find because operator[] would insert the missing language into the shared table.
    auto lang = state().userTexts.find(state().language);
    if (lang != state().userTexts.end()) {
        auto word = lang->second.find(name);
        if (word != lang->second.end())
            return word->second;
    }
    return {};
}

// The language is used exactly as passed, without conversion, so it must be an upper-case
// three-letter code. Unlike the lookup for the current language, this one skips empty supplied
// texts and falls back to the name: an unknown "play" for "FRA" returns "play".
std::string VelmoraGameFrameworkAddonsLocalisation::getTranslationByWordIdAndLanguage(
    const std::string& name, const std::string& language) {
    const auto* text = phraseText(phraseByName(name), language);
    if (text && !text->empty())
        return *text;
    auto lang = state().userTexts.find(language);
    if (lang != state().userTexts.end()) {
        auto word = lang->second.find(name);
        if (word != lang->second.end() && !word->second.empty())
            return word->second;
    }
    return name;
}

// Replaces the whole table without merging, so words from an earlier call are gone. Its outer keys
// must be spelled like the language codes used in lookups, such as "DEU".
void VelmoraGameFrameworkAddonsLocalisation::iniExternalTranslation(UserTexts table) {
    state().userTexts = std::move(table);
}

// Assigning a fresh State brings back every member's initial value at once; a field added to State
// is covered without a change here.
void VelmoraGameFrameworkAddonsLocalisation::resetForTests() {
    state() = State{};
}
