/*
 * Turns a family name and weight into a font file, and a file and size into an open font. Callers
 * use resolve() first and give its path to open(), which starts the font engine when first needed
 * and keeps each font it opens. The registry owns those fonts, so callers must not close them.
 */
#include "platform/display/FontRegistry.h"

#include <SDL_ttf.h>

#include "platform/base/Log.h"

namespace platform::display {

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    registerFont("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    default_ = "DejaVu Sans";
}

FontRegistry::~FontRegistry() {
    // Fonts may only be closed while the engine runs; once it has been shut down, their pointers
    // are left alone.
    if (!TTF_WasInit())
        return;
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

void FontRegistry::registerFont(const std::string& family, const std::string& regularPath,
                                const std::string& boldPath) {
    families_[family] = Family{regularPath, boldPath};
}

void FontRegistry::setDefaultFamily(const std::string& family) {
    default_ = family;
}

bool FontRegistry::hasFamily(std::string_view family) const {
    return families_.find(family) != families_.end();
}

std::string FontRegistry::resolve(std::string_view family, bool bold, bool* boldFace) {
    auto it = families_.find(family);
    if (it == families_.end()) {
        // insert() reports true only for a new name, which limits the warning to one per family.
        // An empty name takes the default silently.
        if (!family.empty() && warned_.insert(std::string(family)).second) {
            platform::log("display", "Warning. Font '" + std::string(family) + "' is not registered, '" +
                                         default_ + "' used");
        }
        it = families_.find(default_);
    }
    if (it == families_.end()) {
        if (boldFace)
            *boldFace = false;
        return {};
    }
    // False when the family has no bold file, which tells the caller that the path is the regular
    // face.
    const bool haveBold = bold && !it->second.bold.empty();
    if (boldFace)
        *boldFace = haveBold;
    return haveBold ? it->second.bold : it->second.regular;
}

_TTF_Font* FontRegistry::open(const std::string& path, int pointSize) {
    if (path.empty() || pointSize <= 0)
        return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        platform::log("display",
                      std::string("Error. Fonts: cannot start the font engine: ") + TTF_GetError());
        return nullptr;
    }
    // The size is part of the key: one file at 12 and 16 points makes two fonts.
    const auto key = std::make_pair(path, pointSize);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    // A file that failed once is not tried again at any size, which also keeps the log short.
    if (failed_.count(path))
        return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        failed_.insert(path);
        platform::log("display", "Error. Fonts: cannot open '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    open_.emplace(key, font);
    return font;
}

}  // namespace platform::display
