#pragma once

#include <string>

// The text a self-translating word shows: the word's translation in the current language, with "{value}"
// replaced by the value (when there is one) and, when asked, in upper case.
std::string velmoraWordText(const std::string& wordId, const std::string& value, bool uppercase);
