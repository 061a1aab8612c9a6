#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Texture.h"

namespace pugi {
class xml_document;
}

namespace platform::display {

// Named regions of one page, read from the atlas XML format:
//   <TextureAtlas><SubTexture name="..." x="" y="" width="" height=""
//                 [frameX="" frameY="" frameWidth="" frameHeight=""]/>...</TextureAtlas>
// frameX and frameY (zero or negative) place the trimmed region inside its full frame.
class TextureAtlas {
  public:
    // An atlas without regions when the XML cannot be read (with a log line); regions outside the page,
    // with coordinates that are not numbers, or without a name are left out with a log line.
    TextureAtlas(std::shared_ptr<Texture> page, std::string_view xml);
    // The same from a document already parsed (by the loader, which limits its depth).
    TextureAtlas(std::shared_ptr<Texture> page, const pugi::xml_document& xml);
    static std::optional<TextureAtlas> fromFile(std::shared_ptr<Texture> page, const std::string& xmlPath);

    const std::shared_ptr<Texture>& page() const { return page_; }
    // The region of exactly that name, or null.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // The regions whose names begin with the prefix, in name order (zero-padded frame numbers therefore
    // come in frame order); empty when there are none.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    bool empty() const { return regions_.empty(); }

    // Adds or replaces a named region.
    void addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame = std::nullopt);

  private:
    void read(const pugi::xml_document& doc);

    std::shared_ptr<Texture> page_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> regions_;
};

}  // namespace platform::display
