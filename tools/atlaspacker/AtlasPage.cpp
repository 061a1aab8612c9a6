#include "AtlasPage.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include "MaxRectsPacker.h"

namespace atlaspacker {

namespace {

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

struct Layout {
    std::vector<PixelRect> places;  // in the order of the sorted pictures
    int width = 0;
    int height = 0;
};

std::optional<Layout> tryBin(const std::vector<PixelRect>& sizes, int binWidth, const PackOptions& o) {
    MaxRectsPacker packer(binWidth, o.maxSize, o.padding);
    Layout layout;
    for (const PixelRect& s : sizes) {
        auto place = packer.insert(s.width, s.height);
        if (!place) {
            return std::nullopt;
        }
        layout.width = std::max(layout.width, place->x + place->width);
        layout.height = std::max(layout.height, place->y + place->height);
        layout.places.push_back(*place);
    }
    return layout;
}

}  // namespace

AtlasPage AtlasPage::pack(const std::string& imagePath, std::vector<NamedPicture> pictures,
                          const PackOptions& options) {
    std::set<std::string> names;
    for (const NamedPicture& p : pictures) {
        if (p.name.empty()) {
            throw std::runtime_error(imagePath + ": a picture has no name");
        }
        if (!names.insert(p.name).second) {
            throw std::runtime_error(imagePath + ": two pictures are named '" + p.name + "'");
        }
        if (p.raster.width <= 0 || p.raster.height <= 0) {
            throw std::runtime_error(imagePath + ": picture '" + p.name + "' is empty");
        }
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const NamedPicture& a, const NamedPicture& b) { return a.name < b.name; });

    std::vector<PixelRect> trims;
    trims.reserve(pictures.size());
    for (const NamedPicture& p : pictures) {
        trims.push_back(Trim::opaqueBounds(p.raster));
    }

    // Largest first; ties by name, so the result never depends on the input order.
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PixelRect& ta = trims[a];
        const PixelRect& tb = trims[b];
        int sideA = std::max(ta.width, ta.height);
        int sideB = std::max(tb.width, tb.height);
        if (sideA != sideB) {
            return sideA > sideB;
        }
        return ta.width * ta.height > tb.width * tb.height;
    });
    std::vector<PixelRect> sizes;
    int widest = 1;
    for (std::size_t i : order) {
        sizes.push_back(trims[i]);
        widest = std::max(widest, trims[i].width);
        if (trims[i].width > options.maxSize || trims[i].height > options.maxSize) {
            throw std::runtime_error(imagePath + ": picture '" + pictures[i].name + "' (" +
                                     std::to_string(trims[i].width) + "x" + std::to_string(trims[i].height) +
                                     ") is larger than a page of " + std::to_string(options.maxSize) + "x" +
                                     std::to_string(options.maxSize));
        }
    }

    // Try bins of several widths and keep the page of least area (then the squarer one).
    std::optional<Layout> best;
    auto consider = [&](int binWidth) {
        auto layout = tryBin(sizes, binWidth, options);
        if (!layout) {
            return;
        }
        if (!best) {
            best = std::move(layout);
            return;
        }
        long area = static_cast<long>(layout->width) * layout->height;
        long bestArea = static_cast<long>(best->width) * best->height;
        int side = std::max(layout->width, layout->height);
        int bestSide = std::max(best->width, best->height);
        if (area < bestArea || (area == bestArea && side < bestSide)) {
            best = std::move(layout);
        }
    };
    for (int w = widest; w < options.maxSize; w += 32) {
        consider(w);
    }
    consider(options.maxSize);
    if (!best) {
        throw std::runtime_error(imagePath + ": the pictures do not fit on one page of " +
                                 std::to_string(options.maxSize) + "x" + std::to_string(options.maxSize) +
                                 "; move some of them to another page");
    }

    AtlasPage page;
    page.imagePath_ = imagePath;
    page.image_ = Raster(std::max(1, best->width), std::max(1, best->height));
    page.regions_.resize(pictures.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::size_t i = order[k];
        const PixelRect& trim = trims[i];
        const PixelRect& place = best->places[k];
        const Raster& src = pictures[i].raster;
        for (int y = 0; y < trim.height; ++y) {
            const std::uint32_t* from =
                &src.pixels[static_cast<std::size_t>(trim.y + y) * src.width + trim.x];
            std::uint32_t* to =
                &page.image_.pixels[static_cast<std::size_t>(place.y + y) * page.image_.width + place.x];
            std::copy(from, from + trim.width, to);
        }
        AtlasRegion& r = page.regions_[i];
        r.name = pictures[i].name;
        r.onPage = place;
        r.frameX = -trim.x;
        r.frameY = -trim.y;
        r.frameWidth = src.width;
        r.frameHeight = src.height;
        r.trimmed = trim.x != 0 || trim.y != 0 || trim.width != src.width || trim.height != src.height;
    }
    return page;
}

std::string AtlasPage::xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" +
                      escapeXml(imagePath_) + "\">\n";
    for (const AtlasRegion& r : regions_) {
        out += "  <SubTexture name=\"" + escapeXml(r.name) + "\" x=\"" + std::to_string(r.onPage.x) +
               "\" y=\"" + std::to_string(r.onPage.y) + "\" width=\"" + std::to_string(r.onPage.width) +
               "\" height=\"" + std::to_string(r.onPage.height) + "\"";
        if (r.trimmed) {
            out += " frameX=\"" + std::to_string(r.frameX) + "\" frameY=\"" + std::to_string(r.frameY) +
                   "\" frameWidth=\"" + std::to_string(r.frameWidth) + "\" frameHeight=\"" +
                   std::to_string(r.frameHeight) + "\"";
        }
        out += "/>\n";
    }
    out += "</TextureAtlas>\n";
    return out;
}

}  // namespace atlaspacker
