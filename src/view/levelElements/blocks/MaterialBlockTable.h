#pragma once

#include <optional>
#include <string>
#include <vector>

#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/blocks/BlockClass.h"

// The material block family: "LevelElement" + a family word + a size (width x height) + a shape word.
//
// - Families: Stone, Steel, Ice, Green, Fragile, Tree (wood).
// - Sizes: widths 64, 96, 128, 160, 192, heights from 32 up to the width in steps of 32 (20 rectangles);
//   the squares also come as "Circle" and "Triangle" (the Tree family spells it "Trangle").
// - Ice, Green, Fragile and Tree have all 30; Stone the 20 rectangles and the circles and triangles of
//   64 to 160; Steel only the 192 circle and triangle.
// - A few older names carry a word in place of the size (IceRect, GreenBrick, FragileCircle, ...).
//
// The family word fixes the settings (touch action, removable behaviour, removal clip and sound); a few
// classes differ from their family's row, and the wooden blocks' removal sounds go class by class.
class MaterialBlockTable {
  public:
    MaterialBlockTable() = delete;

    static constexpr const char* FAMILIES[] = {"Stone", "Steel", "Ice", "Green", "Fragile", "Tree"};

    // Every class of the family, in family order.
    static const std::vector<BlockClass>& classes();
    // The class of that bare name, or none.
    static std::optional<BlockClass> find(const std::string& name);
    // The family word of a member's name, or empty.
    static std::string familyOf(const std::string& name);
};

// The class registry's entries of the family.
ClassEntries materialBlockClasses();
