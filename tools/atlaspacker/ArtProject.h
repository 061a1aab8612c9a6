#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace atlaspacker {

// One SVG source of a page; an animation template gives several pictures.
struct ArtSource {
    std::string name;  // the file name without ".svg": the region name or the clip's class name
    std::filesystem::path file;
};

// A folder under the art root. An "atlas" page packs its pictures into
// dep/xml/<page>.xml + dep/png/x2/<page>.png; a "pictures" folder writes every picture whole, untrimmed,
// to <dir>/<name>.png. The folder's optional page.json sets "kind" ("atlas" or "pictures"),
// "scale" (output pixels per SVG pixel, default 1) and, for pictures, "dir" (default: the folder name).
struct ArtPage {
    enum class Kind { Atlas, Pictures };
    std::string name;
    Kind kind = Kind::Atlas;
    double scale = 1.0;
    std::string dir;
    std::vector<ArtSource> sources;  // sorted by name
};

// The whole art tree: scanning it and building every output file.
class ArtProject {
  public:
    // Throws std::runtime_error naming the file at fault: an SVG outside a page folder, a bad
    // page.json, a name that is not letters, digits and underscores, two sources of one name.
    static ArtProject scan(const std::filesystem::path& artRoot);

    const std::vector<ArtPage>& pages() const { return pages_; }

    // Rasterises every picture (on up to `jobs` threads), packs the atlas pages and writes all
    // outputs under packageDir. Returns the files written, sorted. Throws std::runtime_error with
    // the source file and the reason on the first failure (in source order, whatever the threads).
    std::vector<std::filesystem::path> build(const std::filesystem::path& packageDir, unsigned jobs) const;

  private:
    std::vector<ArtPage> pages_;
};

}  // namespace atlaspacker
