/*
 * Checks how a language code from the setter or the device becomes a three-letter dictionary
 * language, and what text lookups then return. The chosen language, the supported list and any
 * added texts are static state shared by all callers, so a choice lasts until the next one or a
 * reset. Lookups try the built-in phrases first and the added texts second, and end in an empty
 * string or the phrase's own name.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"

namespace {

using L = VelmoraGameFrameworkAddonsLocalisation;

class Phrases : public FrameworkFixture {};

// One table: how the language is chosen (detection from the device or the setter, over a given
// supported list), then what lookups give in it.
struct PhraseCase {
    const char* name;
    // Deferred as a function because the table is built before the loop, while each choice has to
    // happen after that row's reset.
    std::function<void()> choose;
    const char* language;
};

TEST_F(Phrases, LanguageSelection) {
    // The profile must be installed before ini, which takes the language from it: a device
    // reporting "de-AT" ends up with DEU.
    auto device = [this](const char* lang) {
        return [this, lang] {
            auto p = desktop();
            p.language = lang;
            install(p);
            L::ini();
        };
    };
    auto set = [](const char* code) { return [code] { L::setLanguage(code); }; };
    const PhraseCase cases[] = {
        {"set RUS", set("RUS"), "RUS"},
        {"set lower-case rus", set("rus"), "RUS"},
        {"set two-letter RU", set("RU"), "RUS"},
        {"set FR", set("FR"), "FRA"},
        {"set ITA, not supported", set("ITA"), "ENG"},
        {"set PRT, not supported", set("PRT"), "ENG"},
        {"set POL, not supported", set("POL"), "ENG"},
        {"set empty", set(""), "ENG"},
        {"set unknown", set("XYZ"), "ENG"},
        {"device de-AT", device("de-AT"), "DEU"},
        {"device de_AT (POSIX form)", device("de_AT"), "DEU"},
        {"device uk", device("uk"), "UKR"},
        {"device es", device("es"), "ESP"},
        {"device pl (table knows PO)", device("pl"), "ENG"},
        {"device pt (table knows PR)", device("pt"), "ENG"},
        {"device it (not supported)", device("it"), "ENG"},
        {"device missing", device(""), "ENG"},
        {"list without ENG, unknown code",
         [] {
             // French is not in this list and neither is English, yet the fallback is still ENG.
             L::setLanguages({"RUS", "DEU"});
             L::setLanguage("FR");
         },
         "ENG"},
        {"list order decides",
         [] {
             L::setLanguages({"UKR", "RUS"});
             L::setLanguage("uk");
         },
         "UKR"},
    };
    for (const auto& c : cases) {
        // Also drops a supported list set by an earlier row, which would otherwise decide the
        // result of this one.
        L::resetForTests();
        L::setLanguage("DEU");  // something else first, so the case must change it
        c.choose();
        EXPECT_EQ(L::language(), c.language) << c.name;
    }
}

TEST_F(Phrases, Lookups) {
    L::setLanguage("DEU");
    EXPECT_EQ(L::getTranslationByWordId("ratebox-not-now"), "Später");
    EXPECT_EQ(L::getTranslationById(1), "Neue Spiele");
    EXPECT_EQ(L::getTranslationById(10), "");
    EXPECT_EQ(L::getTranslationById(11), "");
    // The two lookups differ on an unknown phrase: this one gives an empty string, while the one
    // that names a language gives the phrase id back.
    EXPECT_EQ(L::getTranslationByWordId("no-such-phrase"), "");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("no-such-phrase", "ENG"), "no-such-phrase");
    // Naming a language applies to this call only; the current language stays DEU for the lookups
    // below.
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("ratebox-title", "UKR"), "Оцінка гри");
    // The copied texts of PRT and ITA, reached only by asking for the language.
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("new-version-title", "PRT"), "Гра Обновилась");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("new-version-title", "ITA"), "Игра Обновилась");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("ratebox-rate-now", "ITA"), "Rate Now");
    // The empty phrase falls back to user texts, then to nothing (or the name).
    EXPECT_EQ(L::getTranslationByWordId("default"), "");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("default", "XXX"), "default");
    // Keyed by language and then by phrase. An empty built-in phrase counts as absent, so
    // "default" now yields "Standard".
    L::iniExternalTranslation({{"DEU", {{"default", "Standard"}, {"extra", "Mehr"}}}});
    EXPECT_EQ(L::getTranslationByWordId("default"), "Standard");
    EXPECT_EQ(L::getTranslationByWordId("extra"), "Mehr");
    EXPECT_EQ(L::getTranslationByWordId("ratebox-not-now"), "Später");  // phrases come first
    EXPECT_EQ(L::getLanguage3Char("PO"), "POL");
    // The table is keyed by the short codes, so a code that already has three letters finds
    // nothing.
    EXPECT_FALSE(L::getLanguage3Char("POL").has_value());
}

TEST_F(Phrases, AddonsLanguageIsTheDictionaryLanguage) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setLanguage("ru");
    EXPECT_EQ(addons.language(), "RUS");
    // The static lookup follows a language set through the addons object, so the two share one
    // setting and do not keep copies that could drift apart.
    EXPECT_EQ(L::getTranslationById(8), "Позже");
}

}  // namespace
