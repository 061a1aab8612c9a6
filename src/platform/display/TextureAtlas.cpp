/*
 * Turns atlas XML into named textures that share one page, and finds them by exact name or by
 * prefix. Text, a file or a parsed document all end in the same reading pass, which checks each
 * entry against the page's size and stores the accepted ones in a sorted map. Prefix lookups rely
 * on that order.
 */
#include "platform/display/TextureAtlas.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"

namespace platform::display {

namespace {

bool finite(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> page, std::string_view xml) : page_(std::move(page)) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        platform::log("display", std::string("Error. TextureAtlas: the atlas XML cannot be read: ") +
                                     result.description());
        // The page is already kept, so addRegion() can still fill the atlas by hand.
        return;
    }
    read(doc);
}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> page, const pugi::xml_document& xml)
    : page_(std::move(page)) {
    read(xml);
}

void TextureAtlas::read(const pugi::xml_document& doc) {
    const float pw = page_ ? page_->width() : 0, ph = page_ ? page_->height() : 0;
    for (const auto& node : doc.child("TextureAtlas").children("SubTexture")) {
        const std::string name = node.attribute("name").as_string();
        // A missing attribute reads as 0. On a page 256 wide, x = 250 with width 10 ends at 260,
        // so that region is left out.
        const Rectangle r{node.attribute("x").as_float(), node.attribute("y").as_float(),
                          node.attribute("width").as_float(), node.attribute("height").as_float()};
        // Written so that a coordinate that is not a number fails the test.
        if (name.empty() ||
            !(r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.right() <= pw && r.bottom() <= ph)) {
            platform::log("display", "Warning. TextureAtlas: region '" + name +
                                         "' left out (no name or outside the page)");
            continue;
        }
        std::optional<Rectangle> frame;
        // Both sizes must be present for a trim frame; a missing frameX or frameY then counts as
        // 0.
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            frame =
                Rectangle{node.attribute("frameX").as_float(), node.attribute("frameY").as_float(),
                          node.attribute("frameWidth").as_float(), node.attribute("frameHeight").as_float()};
            if (!finite(*frame)) {
                platform::log("display", "Warning. TextureAtlas: the frame of region '" + name +
                                             "' is not a number; the region is used untrimmed");
                frame.reset();
            }
        }
        addRegion(name, r, frame);
    }
}

std::optional<TextureAtlas> TextureAtlas::fromFile(std::shared_ptr<Texture> page,
                                                   const std::string& xmlPath) {
    std::ifstream in(xmlPath, std::ios::binary);
    if (!in) {
        platform::log("display", "Error. TextureAtlas: cannot open '" + xmlPath + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // A parse failure still returns an atlas, only without regions; nullopt means the file could
    // not be opened.
    return TextureAtlas(std::move(page), text.str());
}

void TextureAtlas::addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame) {
    if (!page_)
        return;
    // A repeated name replaces the earlier entry; a texture already handed out lives on through
    // its own pointer.
    regions_[name] = Texture::fromTexture(page_, region, frame);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names sharing a prefix sit together in the map. For "walk_" among run_1, walk_1, walk_2 and
    // wave, the loop starts at walk_1 and stops at wave; an empty prefix takes them all.
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix);
         ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    // The order is that of getTextures(), so equal positions match for the same prefix while the
    // regions are unchanged.
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix);
         ++it) {
        out.push_back(it->first);
    }
    return out;
}

}  // namespace platform::display
