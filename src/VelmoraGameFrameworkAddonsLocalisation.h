#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The add-ons' own phrase dictionary: the local-notification texts (phrases 1 to 4) and the rate prompt's
// texts (5 to 9), with its own current language. Static members only.
//
// The language is detected from the device by ini() and afterwards follows the framework's language only
// when the framework sets it. resetForTests() brings back the start state (ENG, the default supported
// list, empty user texts).
class VelmoraGameFrameworkAddonsLocalisation {
  public:
    VelmoraGameFrameworkAddonsLocalisation() = delete;

    static constexpr const char* ENG = "ENG";
    static constexpr const char* ESP = "ESP";
    static constexpr const char* ITA = "ITA";
    static constexpr const char* RUS = "RUS";
    static constexpr const char* DEU = "DEU";
    static constexpr const char* UKR = "UKR";
    static constexpr const char* POL = "POL";
    static constexpr const char* PRT = "PRT";
    static constexpr const char* FRA = "FRA";
    static constexpr const char* EN = "EN";
    static constexpr const char* ES = "ES";
    static constexpr const char* IT = "IT";
    static constexpr const char* RU = "RU";
    static constexpr const char* DE = "DE";
    static constexpr const char* FR = "FR";
    static constexpr const char* UK = "UK";
    static constexpr const char* PO = "PO";
    static constexpr const char* PR = "PR";

    // language code -> word id -> text
    using UserTexts = std::map<std::string, std::map<std::string, std::string>>;

    // Selects the device's language (the installed environment's profile): its first "-" (or "_")
    // separated piece, upper-cased, looked up as a two-letter code; "ENG" when unknown.
    static void ini();

    static const std::string& language();
    // Upper-cases the code and takes the first supported entry equal to it, or whose two-letter code it
    // is; "ENG" when none matches (whatever the list holds).
    static void setLanguage(const std::string& code);

    static const std::vector<std::string>& languages();
    static void setLanguages(std::vector<std::string> list);

    // The three-letter code of a two-letter code of the table; nothing for any other text.
    static std::optional<std::string> getLanguage3Char(const std::string& code);

    static std::string getTranslationById(int number);
    static std::string getTranslationByWordId(const std::string& name);
    static std::string getTranslationByWordIdAndLanguage(const std::string& name,
                                                         const std::string& language);

    static void iniExternalTranslation(UserTexts table);

    static void resetForTests();
};
