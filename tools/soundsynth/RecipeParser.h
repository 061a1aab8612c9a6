#pragma once

#include <filesystem>
#include <string>

#include "Recipe.h"

namespace soundsynth {

// Reads the recipe text format (see assets/sounds/README.md). Every fault throws a RecipeError that names the
// file and the line.
class RecipeParser {
  public:
    // name is the linkage name the recipe makes; file only labels errors.
    static Recipe parse(const std::string& text, const std::string& name, const std::string& file);

    // Reads a recipe file; its linkage name is the file name without the extension.
    static Recipe parseFile(const std::filesystem::path& path);
};

}  // namespace soundsynth
