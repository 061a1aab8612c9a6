#pragma once

#include <string>
#include <vector>

#include "Raster.h"
#include "Trim.h"

namespace atlaspacker {

// One picture that goes onto a page, under its region name.
struct NamedPicture {
    std::string name;
    Raster raster;
};

// A region of the page: where the trimmed picture lies on the page, and where that trimmed part
// lies in the picture's full frame. frameX and frameY are the negative offset of the trimmed part
// inside the frame (the TextureAtlas convention); `trimmed` is false when nothing was cut, and
// then the XML carries no frame attributes.
struct AtlasRegion {
    std::string name;
    PixelRect onPage;
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool trimmed = false;
};

struct PackOptions {
    int padding = 2;
    int maxSize = 2048;
};

// A packed atlas page: trims every picture's transparent border, packs the trimmed parts
// (max-rects) into the smallest page it finds within maxSize x maxSize, and composes the image.
// Output is deterministic: it depends only on the names and pixels given, not on their order.
class AtlasPage {
  public:
    // Throws std::runtime_error on a duplicate or empty name, or when the pictures do not fit.
    static AtlasPage pack(const std::string& imagePath, std::vector<NamedPicture> pictures,
                          const PackOptions& options = {});

    const std::string& imagePath() const { return imagePath_; }
    // Sorted by name.
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const Raster& image() const { return image_; }

    // The page's TextureAtlas XML.
    std::string xml() const;

  private:
    std::string imagePath_;
    std::vector<AtlasRegion> regions_;
    Raster image_;
};

}  // namespace atlaspacker
