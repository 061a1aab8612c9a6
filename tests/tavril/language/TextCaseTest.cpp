/*
 * Table-driven tests pin down upper-casing and case-blind replacement on UTF-8 text. The first
 * sends each input through toUpper, then takes the expected result down through toLower and up
 * again. The second compares replaceIgnoreCase with a literal result, so each row is one rule of
 * the contract.
 */
#include <gtest/gtest.h>

#include <string>

#include "tavril/language/VelmoraTextCase.h"

namespace {

TEST(TextCaseTest, UpperCasesTheGamesLanguages) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Rate this game", "RATE THIS GAME"},
        {"Настройки", "НАСТРОЙКИ"},
        {"Українська: ґанок, їжак, ієрогліф", "УКРАЇНСЬКА: ҐАНОК, ЇЖАК, ІЄРОГЛІФ"},
        {"Español, Français, Português, Deutsch", "ESPAÑOL, FRANÇAIS, PORTUGUÊS, DEUTSCH"},
        {"łódź żółć", "ŁÓDŹ ŻÓŁĆ"},
        {"straße ÿ", "STRAßE Ÿ"},  // sharp s keeps its one letter
        {"ёлка ω", "ЁЛКА Ω"},
        {std::string("a\xff"
                     "b"),
         std::string("A\xff"
                     "B")},  // a stray byte stays as it is
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VelmoraTextCase::toUpper(c.in), c.out) << c.in;
        // Starting from the expected text catches a letter whose lower form does not lead back to
        // it.
        EXPECT_EQ(VelmoraTextCase::toUpper(VelmoraTextCase::toLower(c.out)), c.out) << c.out;
    }
}

TEST(TextCaseTest, ReplacesLiterallyWithoutRegardToCase) {
    struct Case {
        std::string text, pattern, replacement, out;
    };
    // The replacement goes in as plain text: "$1&" is neither a group reference nor a match
    // marker. An empty pattern matches nothing, so "abc" comes back unchanged.
    const Case cases[] = {
        {"You got {VALUE} stars", "{value}", "12", "You got 12 stars"},
        {"{value}/{Value}", "{value}", "$1&", "$1&/$1&"},
        {"Счёт: {VALUE}", "{value}", "7", "Счёт: 7"},
        {"no placeholder", "{value}", "1", "no placeholder"},
        {"{value", "{value}", "1", "{value"},
        {"ЁЖ ёж", "ёж", "x", "x x"},
        {"abc", "", "x", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelmoraTextCase::replaceIgnoreCase(c.text, c.pattern, c.replacement), c.out) << c.text;
}

}  // namespace
