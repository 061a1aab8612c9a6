/*
 * Checks the command line parser and the choice of the default data folder. Both are tested as
 * plain functions: arguments, or the two environment values, go in and a result comes out, so no
 * test touches the real environment or disk. A failed parse gives an empty result and fills the
 * error string.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

using app::AppOptions;

TEST(AppOptions, ParsesEveryOptionInBothForms) {
    std::string error;
    auto o = AppOptions::parse(
        {"--headless", "--frames", "120", "--data-dir", "/tmp/saves", "--screenshot=shot.png"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_FALSE(o->help);
    EXPECT_EQ(o->frames, 120u);
    EXPECT_EQ(o->dataDir, "/tmp/saves");
    EXPECT_EQ(o->screenshot, std::filesystem::path("shot.png"));

    // Zero frames is a real value and must stay distinct from no --frames at all, which the empty
    // command line below leaves unset.
    auto d = AppOptions::parse({"--frames=0", "--data-dir=d"}, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->frames, 0u);
    EXPECT_EQ(d->dataDir, "d");
    EXPECT_FALSE(d->headless);
    EXPECT_FALSE(d->screenshot);

    auto none = AppOptions::parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->frames);
    EXPECT_TRUE(none->dataDir.empty());
    EXPECT_TRUE(AppOptions::parse({"--help"}, error)->help);
}

TEST(AppOptions, BadCommandLinesGiveOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Texts are compared in full, so a change of wording in the parser has to be made here too.
    // The cases cover unknown names, stray arguments, absent or empty values, and numbers that are
    // negative, have trailing letters or exceed 64 bits.
    const std::vector<Case> cases = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"level7"}, "unexpected argument level7"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "-5"}, "--frames needs a whole number of frames, not \"-5\""},
        {{"--frames", "12x"}, "--frames needs a whole number of frames, not \"12x\""},
        {{"--frames", "99999999999999999999999"},
         "--frames needs a whole number of frames, not \"99999999999999999999999\""},
        {{"--data-dir="}, "option --data-dir needs a value"},
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--headless=yes"}, "option --headless takes no value"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a text left by the case before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(AppOptions::parse(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(AppOptions, DefaultDataFolderFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An absolute first value wins. Null, empty or relative, it gives way to .local/share under
    // the home folder; if home is not absolute either, the result is an empty path.
    const std::vector<Case> cases = {
        {"/data/home", "/home/ann", "/data/home/trufflebash"},
        {nullptr, "/home/ann", "/home/ann/.local/share/trufflebash"},
        {"", "/home/ann", "/home/ann/.local/share/trufflebash"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/trufflebash"},  // invalid, ignored
        {nullptr, nullptr, ""},
        {nullptr, "not-absolute", ""},
    };
    for (const auto& c : cases) {
        // The dash stands in for a null pointer, which must not be streamed as a C string.
        EXPECT_EQ(AppOptions::defaultDataDir(c.xdg, c.home), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

}  // namespace
