/*
 * Turns a folder of recipes into WAV files plus a manifest. Parsing finishes on the calling thread
 * before a pool of workers starts, and each worker claims a recipe index, renders, masters and
 * writes that sound, then claims the next. The manifest is written after the pool has joined and
 * only if no worker failed, so after a failure some new WAV files may exist without a new
 * manifest.
 */
#include "SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Mastering.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "SoundRenderer.h"
#include "WavFile.h"

namespace soundsynth {

namespace fs = std::filesystem;

namespace {

// Quotes s for JSON, putting a backslash before quotes and backslashes; other characters are
// copied unchanged.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::vector<fs::path> SoundLibrary::recipeFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".snd")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the manifest order the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<SoundLibrary::Entry> SoundLibrary::build(const fs::path& recipes, const fs::path& output) {
    std::vector<Recipe> parsed;
    for (const fs::path& file : recipeFiles(recipes)) parsed.push_back(RecipeParser::parseFile(file));
    if (parsed.empty())
        throw std::runtime_error(recipes.string() + ": holds no recipes (*.snd)");
    fs::create_directories(output);

    // Sized before the threads start, so each worker fills its own slot without a lock and no
    // reallocation moves the slots.
    std::vector<Entry> entries(parsed.size());
    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker; a worker ends when its
        // index is past the last recipe.
        for (std::size_t i; (i = next++) < parsed.size();) {
            try {
                AudioBuffer buffer = SoundRenderer::render(parsed[i]);
                const double reached = Mastering::finish(parsed[i], buffer);
                Entry& e = entries[i];
                e.name = parsed[i].name;
                e.file = parsed[i].name + ".wav";
                e.loudnessDb = reached;
                e.targetDb = Mastering::targetDb(parsed[i]);
                WavFile::write(output / e.file, buffer);
            } catch (...) {
                // An exception leaving a thread function would terminate the program, so the first
                // one is kept for the caller, and the remaining recipes are still worked on.
                std::lock_guard lock(errorMutex);
                if (!error)
                    error = std::current_exception();
            }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then still gives
    // one worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // Joining also makes the workers' writes to entries and error visible here, so neither may be
    // read earlier.
    for (auto& t : pool) t.join();
    if (error)
        std::rethrow_exception(error);

    std::string json = "{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        json += "  " + jsonString(entries[i].name) + ": " + jsonString(entries[i].file);
        json += i + 1 < entries.size() ? ",\n" : "\n";
    }
    json += "}\n";
    std::ofstream manifest(output / kManifest, std::ios::binary | std::ios::trunc);
    manifest << json;
    if (!manifest)
        throw std::runtime_error((output / kManifest).string() + ": cannot be written");
    return entries;
}

}  // namespace soundsynth
