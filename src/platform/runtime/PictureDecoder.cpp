#include "platform/runtime/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#ifdef TB_HAVE_SPNG
#include <spng.h>
#endif
#ifdef TB_HAVE_LIBPNG
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>
#endif

namespace platform::picture_decoder {

namespace {

#if defined(TB_HAVE_SPNG) || defined(TB_HAVE_LIBPNG)
bool isPng(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}
#endif

#ifdef TB_HAVE_LIBPNG
// libpng reading from memory, into the picture's own rows, with SDL_image's expansions: palettes, grey
// and low bit depths to 8-bit RGB, a tRNS chunk to alpha, 16-bit samples cut to 8, interlacing undone, an
// opaque alpha added where the picture has none. No gamma correction, as on SDL_image's road.
// What a libpng read works on. It lives in the caller's frame, outside the one that libpng jumps back to
// on an error, and frees libpng's state whichever way the read ends.
struct PngRead {
    const std::uint8_t* bytes;  // the picture in memory, or
    std::size_t size;
    std::FILE* file = nullptr;  // the picture's file, read as it decodes
    std::size_t at = 0;
    std::string error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::shared_ptr<Bitmap> image = std::make_shared<Bitmap>();
    std::vector<png_bytep> rows;
    BandPixels band;  // the band being read
    png_uint_32 width = 0, height = 0;
    int passes = 1;

    PngRead(const std::uint8_t* b, std::size_t n) : bytes(b), size(n) {}
    ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (read->file) {
        if (std::fread(out, 1, count, read->file) != count)
            png_error(png, "the picture ends early");
        return;
    }
    if (count > read->size - read->at)
        png_error(png, "the picture ends early");
    std::memcpy(out, read->bytes + read->at, count);
    read->at += count;
}

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Sets libpng up on the bytes and reads the header, with SDL_image's expansions: palettes, grey and low bit
// depths to 8-bit RGB, a tRNS chunk to alpha, 16-bit samples cut to 8, interlacing undone, an opaque alpha
// added where the picture has none; no gamma correction, as on SDL_image's road. Must be called from the
// function that set the jump (libpng's errors come back there).
void readPngHeader(PngRead& read) {
    png_set_read_fn(read.png, &read, readPngBytes);
    png_read_info(read.png, read.info);
    png_set_expand(read.png);
    png_set_strip_16(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_add_alpha(read.png, 0xFF, PNG_FILLER_AFTER);
    read.passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    read.width = png_get_image_width(read.png, read.info);
    read.height = png_get_image_height(read.png, read.info);
    if (png_get_rowbytes(read.png, read.info) != static_cast<std::size_t>(read.width) * 4)
        png_error(read.png, "the picture does not expand to RGBA");
}

bool createPng(PngRead& read) {
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onPngError, onPngWarning);
    if (read.png)
        read.info = png_create_info_struct(read.png);
    if (!read.info)
        read.error = "out of memory";
    return read.info != nullptr;
}

// Reads rows [0, count) of the picture (all of them with its passes when interlaced) into `rows`.
void readPngRows(PngRead& read, png_bytep* rows, png_uint_32 count) {
    if (read.passes > 1) {
        png_read_image(read.png, rows);
        return;
    }
    png_read_rows(read.png, rows, nullptr, count);
}

// False when libpng gave up (read.error says why). Holds no object of its own that a jump would skip.
bool readPng(PngRead& read) {
    if (!createPng(read))
        return false;
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    readPngHeader(read);
    read.image->width = static_cast<int>(read.width);
    read.image->height = static_cast<int>(read.height);
    read.image->rgba.resize(static_cast<std::size_t>(read.width) * read.height * 4);
    read.rows.resize(read.height);
    for (png_uint_32 y = 0; y < read.height; ++y)
        read.rows[y] = read.image->rgba.data() + static_cast<std::size_t>(y) * read.width * 4;
    readPngRows(read, read.rows.data(), read.height);
    png_read_end(read.png, nullptr);
    return true;
}

// As readPng, but hands the rows on in bands, each read into a buffer of `buffers`.
bool readPngInBands(PngRead& read, std::size_t bandBytes, BandBuffers& buffers, const BandSize& sized,
                    const Band& band) {
    if (!createPng(read))
        return false;
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    readPngHeader(read);
    if (!sized(static_cast<int>(read.width), static_cast<int>(read.height)))
        return true;
    const std::size_t rowBytes = static_cast<std::size_t>(read.width) * 4;
    const png_uint_32 bandRows = read.passes > 1
                                     ? read.height
                                     : static_cast<png_uint_32>(std::clamp<std::size_t>(
                                           (bandBytes + rowBytes - 1) / rowBytes, 1, read.height));
    for (png_uint_32 y = 0; y < read.height; y += bandRows) {
        const png_uint_32 count = std::min(bandRows, read.height - y);
        // libpng writes every byte of the rows it reads: the buffer needs no clearing first.
        read.band = buffers.take(rowBytes * count);
        if (!read.band)
            png_error(read.png, "out of memory");
        read.rows.resize(count);
        for (png_uint_32 i = 0; i < count; ++i) read.rows[i] = read.band.get() + rowBytes * i;
        readPngRows(read, read.rows.data(), count);
        const bool more = band(static_cast<int>(y), static_cast<int>(count), std::move(read.band));
        read.band.reset();
        if (!more) {
            read.error = "stopped";
            return false;
        }
    }
    png_read_end(read.png, nullptr);
    return true;
}

// libpng reading from memory straight into the picture's rows.
std::shared_ptr<Bitmap> decodeLibpng(const std::uint8_t* bytes, std::size_t size, std::string& why) {
    PngRead read(bytes, size);
    if (!readPng(read)) {
        why = read.error.empty() ? "not a usable PNG picture" : read.error;
        return nullptr;
    }
    return std::move(read.image);
}
#endif

#ifdef TB_HAVE_SPNG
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

bool haveLibpng() {
#ifdef TB_HAVE_LIBPNG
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
    // Measured on the shipped pages (bench/bench_decode): libpng straight into the picture is the fastest
    // road and holds one buffer a picture; SDL_image's holds its surface and the copy at once, and
    // Debian's libspng takes about 1.2 times as long. JPEG goes through SDL_image.
    if (road == Road::Fastest) {
#ifdef TB_HAVE_LIBPNG
        road = isPng(bytes, size) ? Road::Libpng : Road::SdlImage;
#else
        road = Road::SdlImage;
#endif
    }
    if (road == Road::SdlImage)
        return decodeSdlImage(bytes, size, why);
    if (road == Road::Libpng) {
#ifdef TB_HAVE_LIBPNG
        if (!isPng(bytes, size)) {
            why = "not a PNG picture";
            return nullptr;
        }
        return decodeLibpng(bytes, size, why);
#else
        why = "libpng is not built in";
        return nullptr;
#endif
    }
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

bool decodeInBands(const std::uint8_t* bytes, std::size_t size, std::size_t bandBytes, BandBuffers& buffers,
                   const BandSize& sized, const Band& band, std::string& why) {
#ifdef TB_HAVE_LIBPNG
    if (bytes && isPng(bytes, size)) {
        PngRead read(bytes, size);
        if (readPngInBands(read, bandBytes, buffers, sized, band))
            return true;
        why = read.error.empty() ? "not a usable PNG picture" : read.error;
        return false;
    }
#endif
    (void)bandBytes;
    (void)buffers;
    auto image = decode(bytes, size, Road::Fastest, why);
    if (!image)
        return false;
    if (!sized(image->width, image->height))
        return true;
    // The whole picture is the one band, in the decoded picture's own buffer.
    const int height = image->height;
    std::uint8_t* pixels = image->rgba.data();
    if (!band(0, height, BandPixels(std::move(image), pixels))) {
        why = "stopped";
        return false;
    }
    return true;
}

bool decodePngFileInBands(std::FILE* file, std::size_t bandBytes, BandBuffers& buffers, const BandSize& sized,
                          const Band& band, std::string& why) {
#ifdef TB_HAVE_LIBPNG
    PngRead read(nullptr, 0);
    read.file = file;
    if (readPngInBands(read, bandBytes, buffers, sized, band))
        return true;
    why = read.error.empty() ? "not a usable PNG picture" : read.error;
    return false;
#else
    (void)file;
    (void)bandBytes;
    (void)buffers;
    (void)sized;
    (void)band;
    why = "libpng is not built in";
    return false;
#endif
}

}  // namespace platform::picture_decoder
