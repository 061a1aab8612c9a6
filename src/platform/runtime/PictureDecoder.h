#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Bitmap.h"

namespace platform {

// Turns PNG and JPEG bytes into straight-alpha RGBA rows, decoded straight into the Bitmap that is
// handed on (no second buffer, no format conversion of a picture that already is RGBA). Safe to call on
// any thread: it logs nothing and touches no shared state; a failure says why in `why`.
//
// Two roads: SDL_image's (PNG and JPEG), which the loads take, and libspng's (PNG only, built in where
// the library is: not in the web build), which bench/bench_decode measures against it on the shipped
// pages; the faster one is the loads' (Road::Fastest).
namespace picture_decoder {

enum class Road { Fastest, Spng, SdlImage };

// Null when the bytes are not a usable picture on that road (Spng takes PNG only, and is null where it
// is not built in). Sizes are not checked here: Loader::decodeImage checks the stated size first.
std::shared_ptr<Bitmap> decode(const std::uint8_t* bytes, std::size_t size, Road road, std::string& why);

// Whether the libspng road is built in.
bool haveSpng();

}  // namespace picture_decoder

}  // namespace platform
