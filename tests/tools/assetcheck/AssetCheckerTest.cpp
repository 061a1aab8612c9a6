/*
 * Runs the asset checker on small fixture sets and compares the violations and notes it reports.
 * Each set has a package folder and a data folder, and checkFixture turns the set's name into the
 * options for AssetChecker::run. A violation means the set fails, a note does not.
 */
#include "AssetChecker.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace assetcheck;
namespace fs = std::filesystem;

namespace {

CheckReport checkFixture(const std::string& name) {
    // The path is relative, so the tests must run from the folder that holds fixtures.
    const fs::path dir = fs::path("fixtures") / name;
    CheckOptions options;
    options.packageDir = dir / "pkg";
    options.dataDirs.push_back(dir / "data");
    if (fs::exists(dir / "code_names.txt")) {
        options.codeNamesFile = dir / "code_names.txt";
    }
    return AssetChecker::run(options);
}

std::string describe(const CheckReport& report) {
    std::string text;
    for (const Violation& v : report.violations) {
        text += "\n  [" + v.rule + "] " + v.text();
    }
    return text;
}

TEST(AssetCheckFixtures, ACleanSetPasses) {
    CheckReport report = checkFixture("good");
    EXPECT_TRUE(report.violations.empty()) << describe(report);
    EXPECT_TRUE(report.notes.empty());
}

TEST(AssetCheckFixtures, MissingSoundMapIsNotedNotFailed) {
    CheckReport report = checkFixture("without_sound_map");
    EXPECT_TRUE(report.violations.empty()) << describe(report);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("media.json"), std::string::npos);
}

// Each fixture is the clean set with one rule broken; the checker must report exactly that.
TEST(AssetCheckFixtures, EachBrokenRuleIsReportedWithItsFileAndName) {
    struct Case {
        const char* fixture;
        const char* rule;
        const char* name;
        const char* fileEnding;
    };
    // One rule can be broken in different files: "sound" is reported in data/forms.xml for an
    // unknown sound and in dep/snd/media.json for a missing sound file. For broken JSON the
    // violation has no asset to name, so it carries the file's name.
    const Case cases[] = {
        {"unpadded_frames", "frames", "AssetBomb", "dep/xml/page.xml"},
        {"prefix_collision", "prefix", "AssetBomb", "dep/xml/page.xml"},
        {"button_three_pictures", "button", "AssetPlayBtn", "data/layout.json"},
        {"missing_picture", "picture", "AssetGhost", "data/layout.json"},
        {"missing_template", "template", "AssetFormNowhere", "data/forms.xml"},
        {"unknown_sound", "sound", "AssetSoundNope", "data/forms.xml"},
        {"sound_file_missing", "sound", "AssetMenuMusic", "dep/snd/media.json"},
        {"region_outside", "page", "AssetSafe", "dep/xml/page.xml"},
        {"code_names_count", "picture", "AssetBomb", "code_names.txt:5"},
        {"broken_json", "data", "broken.json", "data/broken.json"},
        {"element_without_picture", "picture", "AssetLevelElementBall", "data/GameElements.xml"},
        {"unknown_element_kind", "data", "el_100000", "data/GameElements.xml"},
    };
    for (const Case& c : cases) {
        CheckReport report = checkFixture(c.fixture);
        // A wrong count must end the test here, as the next line reads the first violation and an
        // empty list has none.
        ASSERT_EQ(report.violations.size(), 1u) << c.fixture << describe(report);
        const Violation& v = report.violations[0];
        EXPECT_EQ(v.rule, c.rule) << c.fixture;
        EXPECT_EQ(v.name, c.name) << c.fixture;
        const std::string ending = c.fileEnding;
        // The cases give only the end of the path, so only the tail is compared. The size test
        // comes first because the unsigned subtraction would wrap for a shorter path: 10 - 16
        // gives a huge number, not -6.
        EXPECT_TRUE(v.file.size() >= ending.size() &&
                    v.file.compare(v.file.size() - ending.size(), ending.size(), ending) == 0)
            << c.fixture << ": " << v.file;
    }
}

TEST(AssetCheckFixtures, AnEmptyPackageIsAFailure) {
    CheckOptions options;
    // The folder does not exist, yet run must return a report with one "page" violation; otherwise
    // a mistyped path would pass as a set with nothing wrong.
    options.packageDir = fs::path("fixtures") / "no_such_package";
    CheckReport report = AssetChecker::run(options);
    ASSERT_EQ(report.violations.size(), 1u) << describe(report);
    EXPECT_EQ(report.violations[0].rule, "page");
}

}  // namespace
