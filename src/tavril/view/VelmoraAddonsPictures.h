#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class Texture;
}

// The add-ons' own pictures ("addon_atlas") as the more-games views ask for them. A missing picture is
// logged under "system" in the store's own words and gives nothing.
class VelmoraAddonsPictures {
  public:
    VelmoraAddonsPictures() = delete;

    // The pictures of a symbol: a button's up and down, a clip's frames.
    static std::vector<std::shared_ptr<platform::display::Texture>> textures(const std::string& symbol);
    // The first picture of a symbol, or null.
    static std::shared_ptr<platform::display::Texture> first(const std::string& symbol);
    // A built-in picture by the name after the last "." (an entry's "Asset_" + id), or null (not logged:
    // most entries have none).
    static std::shared_ptr<platform::display::Texture> bitmap(const std::string& name);
};
