#pragma once

#include <string>
#include <vector>

// One reaction group of an element record: its id (only ids above 0 ever match) and the reaction names
// that a contact of the group sets off, in file order.
struct ElementGroup {
    int g = 0;
    std::vector<std::string> r;
};
