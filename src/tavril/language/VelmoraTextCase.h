#pragma once

#include <string>
#include <string_view>

// Letter case of UTF-8 text for the game's languages: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic letters. Anything else is left as it is, and so are bytes that are not valid UTF-8.
class VelmoraTextCase {
  public:
    static std::string toUpper(std::string_view text);
    static std::string toLower(std::string_view text);
    // Replaces every occurrence of `pattern`, compared without regard to letter case, by `replacement`,
    // taken literally. An empty pattern changes nothing.
    static std::string replaceIgnoreCase(std::string_view text, std::string_view pattern,
                                         std::string_view replacement);
};
