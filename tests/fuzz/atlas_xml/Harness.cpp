// The atlas page description: parsed by the loader, as the atlas depositary has it parsed, and read into
// the regions of a 256 by 256 page; every region found is looked up by its name.
#include <pugixml.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/display/TextureAtlas.h"
#include "platform/runtime/Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto doc = platform::Loader::parseXml(platform::Loader::Bytes(data, data + size));
    if (!doc)
        return 0;
    static const auto page = [] {
        platform::Bitmap image;
        image.width = image.height = 256;
        image.rgba.assign(256 * 256 * 4, 0xFF);
        return platform::display::Texture::fromImage(std::move(image));
    }();
    const platform::display::TextureAtlas atlas(page, *doc);
    for (const auto& name : atlas.getNames()) {
        auto texture = atlas.getTexture(name);
        if (!texture)
            __builtin_trap();  // a listed region that cannot be found
        (void)texture->width();
        (void)texture->height();
    }
    return 0;
}
