#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tavril/VelmoraSingleton.h"
#include "tavril/language/VelmoraGameFrameworkMultilanguageWord.h"

// The framework's localisation (the facade's `localisation`): the current language, chosen from a list
// of selectable three-letter codes; a built-in dictionary of language names and a few numbered phrases;
// the game's own words. It turns a word id into the current language's text, keeps the chosen language
// in the framework store under "language" and announces every set as "framework_change_language".
//
// Creating it chooses the language at once (from the store, else the device), so it must not be created
// before the framework store is open.
class VelmoraGameFrameworkLocalisation : public VelmoraSingleton<VelmoraGameFrameworkLocalisation> {
  public:
    static constexpr const char* ENG = "ENG";
    static constexpr const char* ESP = "ESP";
    static constexpr const char* ITA = "ITA";
    static constexpr const char* RUS = "RUS";
    static constexpr const char* DEU = "DEU";
    static constexpr const char* FRA = "FRA";
    static constexpr const char* POL = "POL";
    static constexpr const char* UKR = "UKR";
    static constexpr const char* PRT = "PRT";
    static constexpr const char* EN = "EN";
    static constexpr const char* ES = "ES";
    static constexpr const char* IT = "IT";
    static constexpr const char* RU = "RU";
    static constexpr const char* DE = "DE";
    static constexpr const char* FR = "FR";
    static constexpr const char* PO = "PO";
    static constexpr const char* UK = "UK";
    static constexpr const char* PR = "PR";
    // The name of built-in phrase 6.
    static constexpr const char* W_SETTINGS = "Settings";
    // The framework store key of the chosen language.
    static constexpr const char* STORE_KEY = "language";

    // language code -> word id -> text
    using Table = std::map<std::string, std::map<std::string, std::string>>;

    // What the localisation needs of the framework above it: the stored language, storing it, the log line
    // of a set and the announcement. The framework binds them at start-up; unbound, the language is
    // neither read nor stored, logged or announced.
    struct Host {
        std::function<std::optional<std::string>()> storedLanguage;
        std::function<void(const std::string& language)> storeLanguage;
        std::function<void(const std::optional<std::string>& code, const std::string& language)> logSet;
        std::function<void()> announceChange;
    };
    static void bind(Host host);

    explicit VelmoraGameFrameworkLocalisation(Token);

    // Chooses the language from the store, else from the device. Runs once at creation.
    void ini();

    const std::string& language() const { return language_; }
    // Chooses the language from a code (none: the first selectable one), stores it, logs "LANGUAGE" and
    // announces "framework_change_language", also when nothing changed.
    void setLanguage(const std::optional<std::string>& code);

    const std::vector<std::string>& languages() const { return languages_; }
    // Replaces the selectable list; announces nothing.
    void setLanguages(std::vector<std::string> list) { languages_ = std::move(list); }

    // The two-letter code of the current language.
    std::string language_2char() const;
    // The three-letter code of a two-letter code ("RU" -> "RUS"), or nothing.
    static std::optional<std::string> getLanguage3Char(const std::string& code);

    void addWord(const VelmoraGameFrameworkMultilanguageWord& word);
    void iniExternalTranslation(Table table);

    // The built-in phrase of that name, else the game's word, else the id itself.
    std::string getTranslationByWordId(const std::string& id) const;
    // The same for a given language; nothing for a code that is not one of the nine.
    std::optional<std::string> getTranslationByWordIdAndLanguage(const std::string& id,
                                                                 const std::string& code) const;
    // The built-in phrase of that number in the current language, or the empty text.
    std::string getTranslationById(int number) const;
    // A word with the id's text in each of the nine languages (the id in all of them when one fails).
    VelmoraGameFrameworkMultilanguageWord getWordById(const std::string& id) const;
    // The display name of the current language, or the empty text.
    std::string getLanguageName() const;

    // The nine codes, in the order ENG, ESP, ITA, RUS, DEU, FRA, POL, UKR, PRT.
    static const std::vector<std::string>& codes();

  private:
    static Host& host();
    void choose(const std::optional<std::string>& code);

    std::string language_ = ENG;
    std::vector<std::string> languages_{ENG, UKR, RUS};
    Table words_;
};
