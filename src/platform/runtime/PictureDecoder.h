#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Bitmap.h"

namespace platform {

// Turns PNG and JPEG bytes into straight-alpha RGBA rows. Safe to call on any thread: it logs nothing and
// touches no shared state; a failure says why in `why`.
//
// Three roads, which bench/bench_decode measures on the shipped pages: libpng's and libspng's (PNG only,
// each built in where its library is: not in the web build), both decoding straight into the Bitmap that
// is handed on, and SDL_image's (PNG and JPEG), which decodes into a surface of its own that is then
// copied (converted first when it is not RGBA). The loads take Road::Fastest: libpng for a PNG where it
// is built in, SDL_image otherwise.
namespace picture_decoder {

enum class Road { Fastest, Libpng, Spng, SdlImage };

// Null when the bytes are not a usable picture on that road (Libpng and Spng take PNG only, and are null
// where they are not built in). Sizes are not checked here: Loader::decodeImage checks the stated size first.
std::shared_ptr<Bitmap> decode(const std::uint8_t* bytes, std::size_t size, Road road, std::string& why);

// Whether the libspng and the libpng roads are built in.
bool haveSpng();
bool haveLibpng();

}  // namespace picture_decoder

}  // namespace platform
