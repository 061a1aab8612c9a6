/*
 * Checks how the game's language is chosen, stored and announced, and how texts are looked up in
 * it. A start takes the language from the local store, or else from the device, and writes the
 * result back, so the tests imitate new starts with restart() while the store stays. Changing the
 * language runs through setLanguage(), which falls back to a selectable language when the request
 * does not fit. Lookups go from built-in phrases to the game's own words and end with the id
 * itself.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tavril/forms/FormsTestSupport.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/language/VelmoraGameFrameworkMultilanguageWord.h"

namespace {

using Loc = VelmoraGameFrameworkLocalisation;

class LocalisationTest : public ScreensFixture {
  protected:
    // Empty both when nothing is stored and when the stored value is not a string, so a wrong type
    // cannot pass for a language.
    std::optional<std::string> stored() {
        auto v = VelmoraGameFramework::instance().getLocalStore("language");
        if (!v || !v->is_string())
            return std::nullopt;
        return v->get<std::string>();
    }
    // A new start of the program with this device language (the store stays).
    Loc& restart(const std::string& device) {
        // The device profile must be installed before the object is reset and built again, because
        // the language is chosen as the new one starts. Use the returned reference afterwards; one
        // taken earlier belongs to the dropped object.
        auto profile = desktop();
        profile.language = device;
        install(profile);
        Loc::resetForTests();
        return Loc::instance();
    }
    static VelmoraGameFrameworkMultilanguageWord word(const std::string& id, const std::string& eng,
                                                      const std::string& rus) {
        // Only English and Russian are filled in. The other languages stay unset, which the lookup
        // tests use to reach the fallback to the id.
        VelmoraGameFrameworkMultilanguageWord w(id);
        w.setENG(eng);
        w.setRUS(rus);
        return w;
    }
};

struct StartCase {
    const char* device;
    const char* storedBefore;  // null: nothing stored
    const char* expected;
};

class LocalisationStartTest : public LocalisationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LocalisationStartTest, ChoosesFromTheStoreElseTheDeviceAndStoresTheChoice) {
    const auto& c = GetParam();
    // Has to happen before restart(), which is when the stored value is read.
    if (c.storedBefore)
        VelmoraGameFramework::instance().setLocalStore("language", c.storedBefore);
    auto& loc = restart(c.device);
    EXPECT_EQ(loc.language(), c.expected);
    // The choice is written back even when it came from the device or from the fallback: a stored
    // "DEU" is replaced by "ENG".
    EXPECT_EQ(stored(), std::string(c.expected));
}

// A region suffix does not matter, as "ru-RU" gives "RUS". The store wins over the device: an
// English device with "RUS" stored starts in Russian.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalisationStartTest,
    ::testing::Values(StartCase{"uk", nullptr, "UKR"}, StartCase{"ru-RU", nullptr, "RUS"},
                      // Polish and Portuguese have the two-letter codes "PO" and "PR" here, so no device
                      // language matches them.
                      StartCase{"pl", nullptr, "ENG"}, StartCase{"pt", nullptr, "ENG"},
                      StartCase{"", nullptr, "ENG"}, StartCase{"en", "RUS", "RUS"},
                      // A stored language that is not selectable falls back to the first one.
                      StartCase{"ru", "DEU", "ENG"}, StartCase{"uk", "", "UKR"}));

TEST_F(LocalisationTest, SettingTheLanguageStoresLogsAndAlwaysAnnounces) {
    auto& loc = restart("en");
    int announced = 0;
    // Added after restart(), so the counter covers only the calls in the loop.
    auto c = VelmoraGameFramework::instance().addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE, [&](const auto&) { ++announced; });

    struct Step {
        std::optional<std::string> code;
        const char* expected;
    };
    // Two-letter and three-letter codes are both accepted, in either case: "ukr" and "UK" both
    // give "UKR". "DEU" is not in the selectable list here, and no code at all is allowed; both
    // end at "ENG".
    const Step steps[] = {
        {"ru", "RUS"}, {"DEU", "ENG"}, {"ukr", "UKR"}, {std::nullopt, "ENG"}, {"UK", "UKR"}};
    int n = 0;
    for (const auto& s : steps) {
        loc.setLanguage(s.code);
        ++n;
        EXPECT_EQ(loc.language(), s.expected) << s.code.value_or("none");
        EXPECT_EQ(stored(), std::string(s.expected));
        EXPECT_EQ(announced, n);
    }
    // The line names the requested code and then the one really used, which is how a fallback can
    // be traced in the log.
    EXPECT_TRUE(logged("LANGUAGE,DEU,ENG")) << ::testing::PrintToString(messages());

    // The choice survives a restart, whatever the device says.
    EXPECT_EQ(restart("ru").language(), "UKR");
}

TEST_F(LocalisationTest, AnEmptyLanguageListFallsBackToEnglish) {
    auto& loc = restart("ru");
    loc.setLanguages({});
    // "RUS" is a known code but the list is empty, so it cannot be selected and "ENG" is used and
    // stored.
    loc.setLanguage("RUS");
    EXPECT_EQ(loc.language(), "ENG");
    EXPECT_EQ(stored(), std::string("ENG"));

    // The fallback is the first entry of the list, not English as such: with "POL" in front,
    // asking for no language gives "POL". It has no display name, so the name is empty.
    loc.setLanguages({"POL", "RUS"});
    loc.setLanguage(std::nullopt);
    EXPECT_EQ(loc.language(), "POL");
    EXPECT_EQ(loc.getLanguageName(), "");
    EXPECT_EQ(loc.language_2char(), "PO");
}

TEST_F(LocalisationTest, LooksUpBuiltInPhrasesThenWordsThenTheId) {
    auto& loc = restart("en");
    loc.addWord(word("Settings", "Options", "Опции"));
    loc.addWord(word("Credits", "Credits", "Разработчики"));
    // German and Polish must be made selectable first, or setLanguage() below would fall back to
    // "ENG" and those cases would test English.
    loc.setLanguages({"ENG", "RUS", "DEU", "POL"});

    struct Case {
        const char* language;
        const char* id;
        const char* expected;
    };
    // "Settings" exists both as a built-in phrase and as a game word, which shows the order of
    // lookup. "Credits" is only a game word without German text, so in "DEU" its id is returned.
    const Case cases[] = {
        {"RUS", "Settings", "Настройки"},  // a built-in phrase wins over the game's word
        {"DEU", "Settings", "Einstellungen"},
        {"POL", "Settings", "Settings"},  // no phrase text in Polish and no Polish word: the id
        {"RUS", "Credits", "Разработчики"},
        {"DEU", "Credits", "Credits"},
        {"ENG", "new-game-title", "New Games"},
        {"RUS", "unknown word", "unknown word"},
    };
    for (const auto& c : cases) {
        loc.setLanguage(c.language);
        EXPECT_EQ(loc.getTranslationByWordId(c.id), c.expected) << c.language << " " << c.id;
    }

    loc.setLanguage("DEU");
    EXPECT_EQ(loc.getTranslationById(6), "Einstellungen");
    // Lookup by number has no id text to fall back on, so an unavailable text comes back empty.
    EXPECT_EQ(loc.getTranslationById(5), "");
    EXPECT_EQ(loc.getLanguageName(), "Deutsch");
    EXPECT_EQ(loc.getTranslationByWordIdAndLanguage("Credits", "RUS"), "Разработчики");
    // With an unknown language code the result is an empty optional, not the id, so a caller can
    // tell that nothing was found.
    EXPECT_EQ(loc.getTranslationByWordIdAndLanguage("Credits", "XYZ"), std::nullopt);
}

TEST_F(LocalisationTest, AReplacedWordTableWithoutALanguageShowsTheId) {
    auto& loc = restart("ru");
    ASSERT_EQ(loc.language(), "RUS");
    // Replaces the whole table with one that has English only, so the current language, Russian,
    // has no entry at all. The lookup must cope with that and return the id.
    loc.iniExternalTranslation({{"ENG", {{"Play", "Play"}}}});
    EXPECT_EQ(loc.getTranslationByWordId("Play"), "Play");
    EXPECT_EQ(loc.getTranslationByWordIdAndLanguage("Play", "ENG"), "Play");

    auto w = loc.getWordById("Play");
    EXPECT_EQ(w.RUS(), "Play");
    EXPECT_EQ(w.PRT(), "Play");
}

TEST_F(LocalisationTest, WordsGiveTheirTextInTheCurrentLanguage) {
    auto& loc = restart("en");
    auto w = word("Rate Game", "Rate the game", "Оцените игру");
    // The word has not been added to the localisation, yet it follows the current language, since
    // value() asks for it at the time of the call.
    EXPECT_EQ(w.value(), "Rate the game");
    loc.setLanguage("RUS");
    EXPECT_EQ(w.value(), "Оцените игру");
    // An unknown code is refused and reported by the return value, while a known language without
    // text gives an empty optional.
    EXPECT_FALSE(w.set("XYZ", "x"));
    EXPECT_EQ(w.get("UKR"), std::nullopt);

    // A later word of the same id replaces the texts, a missing text included.
    loc.addWord(w);
    VelmoraGameFrameworkMultilanguageWord again("Rate Game");
    again.setENG("Rate us");
    loc.addWord(again);
    // The current language is still Russian and the second word has no Russian text. The id is
    // returned instead of the first word's text, so the two words are not merged.
    EXPECT_EQ(loc.getTranslationByWordId("Rate Game"), "Rate Game");
    loc.setLanguage("ENG");
    EXPECT_EQ(loc.getTranslationByWordId("Rate Game"), "Rate us");
}

}  // namespace
