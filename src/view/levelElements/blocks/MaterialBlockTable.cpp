/*
 * Builds the material block classes as data rows instead of separate C++ classes. For each word in
 * FAMILIES, sizedNames makes the full names and familyRow gives each its touch action, adapter,
 * clip and sound; the rows of unsizedClasses follow. The table is built on the first call of
 * classes() and then shared by find, familyOf and materialBlockClasses, which turns it into
 * registry entries. The names are the lookup keys, so their spelling must stay the same in all
 * these places.
 */
#include "view/levelElements/blocks/MaterialBlockTable.h"

#include <map>

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/blocks/TabledLevelElement.h"

namespace {

constexpr const char* PREFIX = "LevelElement";
constexpr const char* REMOVABLE = "AdapterLevelElementRemovable";
constexpr const char* TAP = LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT;

// The names of the family's sizes and shapes for one family word.
std::vector<std::string> sizedNames(const std::string& family) {
    // Serves as the widths of the rectangles and as the sides of the circles and triangles.
    const int widths[] = {64, 96, 128, 160, 192};
    // The Tree names use this spelling and so do the keys of treeSounds; changing only one side
    // makes the lookup in familyRow throw.
    const std::string triangle = family == "Tree" ? "Trangle" : "Triangle";
    std::vector<std::string> names;
    auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
    // Heights go up in steps of 32 to the width, so 96 gives 96x32, 96x64 and 96x96. The five
    // widths give 2+3+4+5+6 = 20 rectangles; Steel has none.
    if (family != "Steel")
        for (int w : widths)
            for (int h = 32; h <= w; h += 32) names.push_back(size(w, h));
    // Steel has shapes only at 192 and Stone only up to 160; the other families have them at all
    // five sizes. That makes 2 names for Steel, 20+8 = 28 for Stone and 20+10 = 30 for each other
    // family.
    for (int s : widths) {
        const bool shaped = family == "Steel" ? s == 192 : family == "Stone" ? s <= 160 : true;
        if (!shaped)
            continue;
        names.push_back(size(s, s) + "Circle");
        names.push_back(size(s, s) + triangle);
    }
    // Size and shape become the full name here: 64x32 of Ice turns into LevelElementIce64x32.
    for (auto& n : names) n = PREFIX + family + n;
    return names;
}

// The removal sound of each wooden block: set class by class, with no rule by size or shape.
const std::map<std::string, std::string>& treeSounds() {
    static const std::map<std::string, std::string> sounds = {
        {"64x32", "AssetSound04"},          {"64x64", "AssetSound03"},
        {"96x32", "AssetSound04"},          {"96x64", "AssetSound03"},
        {"96x96", "AssetSound04"},          {"128x32", "AssetSound03"},
        {"128x64", "AssetSound04"},         {"128x96", "AssetSound03"},
        {"128x128", "AssetSound03"},        {"160x32", "AssetSound03"},
        {"160x64", "AssetSound04"},         {"160x96", "AssetSound03"},
        {"160x128", "AssetSound04"},        {"160x160", "AssetSound04"},
        {"192x32", "AssetSound03"},         {"192x64", "AssetSound04"},
        {"192x96", "AssetSound03"},         {"192x128", "AssetSound04"},
        {"192x160", "AssetSound03"},        {"192x192", "AssetSound04"},
        {"64x64Circle", "AssetSound04"},    {"96x96Circle", "AssetSound03"},
        {"128x128Circle", "AssetSound04"},  {"160x160Circle", "AssetSound03"},
        {"192x192Circle", "AssetSound03"},  {"64x64Trangle", "AssetSound03"},
        {"96x96Trangle", "AssetSound04"},   {"128x128Trangle", "AssetSound03"},
        {"160x160Trangle", "AssetSound04"}, {"192x192Trangle", "AssetSound04"},
    };
    return sounds;
}

// Fills the fields in the order BlockClass declares them; the two flags at the end, compositePart
// and ownPicture, are false for each row made here.
BlockClass row(std::string name, std::string touchAction, std::string adapter, std::string clip,
               std::string sound) {
    return BlockClass{std::move(name),
                      std::move(touchAction),
                      std::move(adapter),
                      std::move(clip),
                      std::move(sound),
                      false,
                      false};
}

// The family's row for a sized member.
BlockClass familyRow(const std::string& family, const std::string& name) {
    if (family == "Ice")
        return row(name, TAP, REMOVABLE, "AnimationIce", "AssetSound16");
    if (family == "Green")
        return row(name, TAP, REMOVABLE, "AnimationDestroyBox", "AssetSound15");
    if (family == "Fragile")
        return row(name, "", REMOVABLE, "AnimationDestroyBox", "AssetSound10");
    // Cuts the prefix and family word to get the sound key: LevelElementTree96x64 loses 12+4
    // characters, and 96x64 gives AssetSound03. at() throws std::out_of_range for a size without
    // an entry, so a new Tree size needs a sound too.
    if (family == "Tree")
        return row(name, "", REMOVABLE, "AnimationDestroyBox",
                   treeSounds().at(name.substr(std::string(PREFIX).size() + family.size())));
    // Also the fallback for a family word not tested above: no touch action, adapter, clip or
    // sound.
    return row(name, "", "", "", "");  // Stone, Steel
}

// The older names without a size, each with its own settings.
std::vector<BlockClass> unsizedClasses() {
    // The sound is a parameter because only BigTriangle has one among these Ice names.
    auto ice = [](const std::string& word, const std::string& sound) {
        return row(PREFIX + std::string("Ice") + word, TAP, REMOVABLE, "AnimationIce", sound);
    };
    auto green = [](const std::string& word) {
        return row(PREFIX + std::string("Green") + word, TAP, REMOVABLE, "AnimationGreen", "AssetSound15");
    };
    // Unlike the sized Fragile rows, these use AnimationIce and have no removal sound.
    auto fragile = [](const std::string& word) {
        return row(PREFIX + std::string("Fragile") + word, "", REMOVABLE, "AnimationIce", "");
    };
    return {ice("Rect", ""),
            ice("Cube", ""),
            ice("SmallCube", ""),
            ice("Triangle", ""),
            ice("BigTriangle", "AssetSound16"),
            green("Rect"),
            green("Circle"),
            green("Brick"),
            green("Box"),
            fragile("Box"),
            fragile("SmallRect"),
            fragile("Circle")};
}

}  // namespace

// The static table is filled once and never changed, so the returned reference stays valid while
// the program runs.
const std::vector<BlockClass>& MaterialBlockTable::classes() {
    static const std::vector<BlockClass> all = [] {
        std::vector<BlockClass> rows;
        for (const char* family : FAMILIES)
            for (const auto& name : sizedNames(family)) rows.push_back(familyRow(family, name));
        for (auto& row : unsizedClasses()) rows.push_back(std::move(row));
        return rows;
    }();
    return all;
}

// Compares whole names in table order and returns a copy of the first match, or nullopt.
std::optional<BlockClass> MaterialBlockTable::find(const std::string& name) {
    for (const auto& row : classes())
        if (row.name == name)
            return row;
    return std::nullopt;
}

// Checks the table first, so a name that merely starts like a family member gives an empty text.
// LevelElementIceRect is in the table and starts with LevelElementIce, so it gives Ice. The first
// matching word in FAMILIES wins.
std::string MaterialBlockTable::familyOf(const std::string& name) {
    if (!find(name))
        return {};
    for (const char* family : FAMILIES)
        if (name.compare(0, std::string(PREFIX).size() + std::string(family).size(),
                         std::string(PREFIX) + family) == 0)
            return family;
    return {};
}

// Sized and unsized rows both become entries, so a row added to the table needs no further step
// here.
ClassEntries materialBlockClasses() {
    return tabledClassEntries(MaterialBlockTable::classes());
}
