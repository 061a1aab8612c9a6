#include "platform/runtime/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#ifdef TB_HAVE_SPNG
#include <spng.h>
#endif

namespace platform::picture_decoder {

namespace {

#ifdef TB_HAVE_SPNG
bool isPng(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

std::shared_ptr<Bitmap> decodeSpng(const std::uint8_t* bytes, std::size_t size, std::string& why) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) {
        why = "out of memory";
        return nullptr;
    }
    std::shared_ptr<Bitmap> image;
    spng_ihdr header{};
    std::size_t decodedSize = 0;
    int error = spng_set_png_buffer(ctx, bytes, size);
    if (!error)
        error = spng_get_ihdr(ctx, &header);
    if (!error)
        error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &decodedSize);
    if (!error) {
        image = std::make_shared<Bitmap>();
        image->width = static_cast<int>(header.width);
        image->height = static_cast<int>(header.height);
        image->rgba.resize(decodedSize);
        // tRNS gives palette and grey pictures their transparency, as libpng's expansion does.
        error = spng_decode_image(ctx, image->rgba.data(), decodedSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (error) {
        why = spng_strerror(error);
        image.reset();
    }
    spng_ctx_free(ctx);
    return image;
}
#endif

std::shared_ptr<Bitmap> decodeSdlImage(const std::uint8_t* bytes, std::size_t size, std::string& why) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        why = "too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    if (!IMG_isPNG(rw) && !IMG_isJPG(rw)) {
        SDL_RWclose(rw);
        why = "not a PNG or JPEG picture";
        return nullptr;
    }
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        why = IMG_GetError();
        return nullptr;
    }
    // A picture with an alpha channel already comes as RGBA: only other layouts are converted.
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
            why = SDL_GetError();
            return nullptr;
        }
        decoded = rgba;
    }
    auto image = std::make_shared<Bitmap>();
    image->width = decoded->w;
    image->height = decoded->h;
    const std::size_t row = static_cast<std::size_t>(decoded->w) * 4;
    SDL_LockSurface(decoded);
    const auto* pixels = static_cast<const std::uint8_t*>(decoded->pixels);
    if (static_cast<std::size_t>(decoded->pitch) == row) {
        image->rgba.assign(pixels, pixels + row * static_cast<std::size_t>(decoded->h));
    } else {
        image->rgba.reserve(row * static_cast<std::size_t>(decoded->h));
        for (int y = 0; y < decoded->h; ++y) {
            const auto* line = pixels + static_cast<std::size_t>(y) * decoded->pitch;
            image->rgba.insert(image->rgba.end(), line, line + row);
        }
    }
    SDL_UnlockSurface(decoded);
    SDL_FreeSurface(decoded);
    return image;
}

}  // namespace

bool haveSpng() {
#ifdef TB_HAVE_SPNG
    return true;
#else
    return false;
#endif
}

std::shared_ptr<Bitmap> decode(const std::uint8_t* bytes, std::size_t size, Road road, std::string& why) {
    if (!bytes || size == 0) {
        why = "no bytes";
        return nullptr;
    }
    // Measured on the shipped pages (bench/bench_decode): Debian's libspng takes about 1.1 times as long
    // as SDL_image's libpng road, and saves only a few MiB of the start-up's peak, so the loads keep
    // SDL_image.
    if (road == Road::Fastest)
        road = Road::SdlImage;
    if (road == Road::SdlImage)
        return decodeSdlImage(bytes, size, why);
#ifdef TB_HAVE_SPNG
    if (!isPng(bytes, size)) {
        why = "not a PNG picture";
        return nullptr;
    }
    return decodeSpng(bytes, size, why);
#else
    why = "libspng is not built in";
    return nullptr;
#endif
}

}  // namespace platform::picture_decoder
