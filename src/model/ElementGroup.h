#pragma once

#include <string>
#include <vector>

// One collision or sensor group of an element definition: the group id and the reaction names that a
// match in this group sets off, in file order (possibly empty). Two elements react only on groups of the
// same kind that share an id above 0; -1 marks an element that belongs to no group of that kind.
struct ElementGroup {
    int g = 0;
    std::vector<std::string> r;

    // Whether this group's id can match at all.
    bool canMatch() const { return g > 0; }

    friend bool operator==(const ElementGroup&, const ElementGroup&) = default;
};
