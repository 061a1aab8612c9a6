#pragma once

#include <string>
#include <vector>

// Reading the options that level devices carry in their layout instance names.
namespace InstanceNames {

// The name split at every "_" (empty pieces kept).
std::vector<std::string> pieces(const std::string& name);

// The text as a whole number the way the layouts' numbers are read: the text converted to a number
// (blanks around it ignored, an empty text 0, a hexadecimal "0x..." read as such), a text that is not a
// number giving 0, and the result cut to a 32-bit integer (wrapping around, infinities giving 0).
int wholeNumber(const std::string& text);

// The text as a number by the same rule, not cut (NaN when it is not a number; an empty text 0).
double number(const std::string& text);

}  // namespace InstanceNames
