#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/runtime/BandBuffers.h"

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

// A picture handed on in bands of rows as it decodes: `size(width, height)` once, first (false stops the
// decode, which then counts as done), then `band(y, count, rgba)` with the rows [y, y + count) in order,
// each band in a buffer taken from `buffers` that the callee may keep; `band` returning false stops the
// decode, which then fails with `why` "stopped". A PNG goes through libpng where it is built in, in bands
// of the fewest rows that make `bandBytes` (an interlaced one whole, as it is only whole after its last
// pass); any other picture is decoded whole and handed on as one band (in the decoded picture's own
// buffer). False when the bytes are not a usable picture (`why` says why), also after some bands.
using BandSize = std::function<bool(int width, int height)>;
using Band = std::function<bool(int y, int count, BandPixels rgba)>;
bool decodeInBands(const std::uint8_t* bytes, std::size_t size, std::size_t bandBytes, BandBuffers& buffers,
                   const BandSize& sized, const Band& band, std::string& why);
// As decodeInBands, for a PNG read from an open file as it decodes, so that its bytes are never held
// whole either; the file is read from where it stands (its start). Where libpng is not built in, false
// with `why` saying so.
bool decodePngFileInBands(std::FILE* file, std::size_t bandBytes, BandBuffers& buffers, const BandSize& sized,
                          const Band& band, std::string& why);

// Whether the libspng and the libpng roads are built in.
bool haveSpng();
bool haveLibpng();

}  // namespace picture_decoder

}  // namespace platform
