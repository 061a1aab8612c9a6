#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Recipe.h"

namespace soundsynth {

// Builds the game's sound folder: one WAV per recipe (<LinkageName>.wav, the recipe file's name) and the
// manifest media.json, a JSON object from linkage name to file name relative to the folder.
class SoundLibrary {
  public:
    struct Entry {
        std::string name;
        std::string file;
        double loudnessDb = 0;
        double targetDb = 0;
    };

    // The recipe files (*.snd) of a folder in name order.
    static std::vector<std::filesystem::path> recipeFiles(const std::filesystem::path& folder);

    // Parses every recipe first (a RecipeError stops the build before anything is written), then renders
    // and writes the sounds and the manifest. Throws std::runtime_error when a file cannot be written.
    static std::vector<Entry> build(const std::filesystem::path& recipes,
                                    const std::filesystem::path& output);

    static constexpr const char* kManifest = "media.json";
};

}  // namespace soundsynth
