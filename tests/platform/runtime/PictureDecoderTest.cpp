/*
 * Decodes PNG pictures made in memory and compares the RGBA pixels across the decoder's roads.
 * writePng() turns a Layout into PNG bytes with a repeatable pattern, so no picture files are
 * needed and a failure comes back the same on each run. The parameterised test runs the layouts
 * through libpng, SDL_image and the fastest road and expects equal pixels. The other tests cover a
 * grey picture with a transparent value, broken input, and decoding in bands with reused buffers.
 * All of them skip when libpng is not built in.
 */
#include "platform/runtime/PictureDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

namespace decoder = platform::picture_decoder;
using Bytes = std::vector<std::uint8_t>;

// A PNG of the given layout written with libpng; its samples follow a fixed pattern that visits every
// value, palette indices stay inside the palette.
struct Layout {
    // For the parameterised layouts this becomes part of the test's name, where GoogleTest wants
    // only letters, digits and underscores.
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    // tRNS: partial alphas for a palette, one transparent value for grey or RGB.
    bool transparency = false;
};

// libpng hands over its output in pieces; each is appended to the vector that png_set_write_fn()
// registered as the io pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// `samples`, when given, are the rows' bytes one row after another instead of the pattern.
Bytes writePng(const Layout& layout, int width, int height, const Bytes* samples = nullptr) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, and the caller then gets an empty
    // vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    constexpr int kPaletteSize = 7;
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[kPaletteSize];
        // Each formula stays inside a byte up to the last index: entry 6 is 222, 75, 210.
        for (int i = 0; i < kPaletteSize; ++i)
            palette[i] = {static_cast<png_byte>(37 * i), static_cast<png_byte>(255 - 30 * i),
                          static_cast<png_byte>(90 + 20 * i)};
        png_set_PLTE(png, info, palette, kPaletteSize);
        if (layout.transparency) {
            // Four alphas for seven colours: PNG treats palette entries beyond the tRNS list as
            // opaque, so 4, 5 and 6 get 255.
            png_byte alphas[] = {0, 128, 255, 7};
            png_set_tRNS(png, info, alphas, 4, nullptr);
        }
    } else if (layout.transparency) {
        // libpng uses the grey or the RGB fields according to the colour type. The values must
        // match those the pattern below plants, 1 and 3, or hardly a pixel would be transparent.
        png_color_16 key{};
        key.gray = 1;
        key.red = 3, key.green = 3, key.blue = 3;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Rows of small samples are packed and rounded up to whole bytes: 37 pixels of 4 bits are 148
    // bits, so 19 bytes with the last half byte unused.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    // The fixed start value makes the same picture on every run. Bytes are taken from the top of
    // the state because the low bits of such a generator repeat after short periods.
    std::uint32_t state = 0x2545F491u;
    for (auto& row : rows) {
        for (std::size_t i = 0; i < rowBytes; ++i) {
            state = state * 1664525u + 1013904223u;
            row[i] = static_cast<std::uint8_t>(state >> 24);
        }
        // Every fifth pixel of a keyed 8-bit grey or RGB picture is the transparent value.
        if (layout.transparency && layout.bitDepth == 8 && layout.colorType == PNG_COLOR_TYPE_GRAY)
            for (std::size_t i = 0; i < rowBytes; i += 5) row[i] = 1;
        // 15 bytes are five pixels of three samples; the bound keeps the last write inside the
        // row.
        if (layout.transparency && layout.bitDepth == 8 && layout.colorType == PNG_COLOR_TYPE_RGB)
            for (std::size_t i = 0; i + 3 <= rowBytes; i += 15) row[i] = row[i + 1] = row[i + 2] = 3;
        // Random bytes could name colours the palette lacks, so palette rows are filled again,
        // pixel by pixel.
        if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
            const int perByte = 8 / layout.bitDepth;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                std::uint8_t packed = 0;
                for (int k = 0; k < perByte; ++k) {
                    state = state * 1664525u + 1013904223u;
                    // The first remainder keeps the index below 7, the second makes it fit the
                    // pixel's bits: at 4 bits it changes nothing, at 2 bits 5 would become 1.
                    const int index = static_cast<int>((state >> 24) % kPaletteSize) % (1 << layout.bitDepth);
                    // PNG puts the leftmost pixel in the high bits, so 4-bit indices 3 and 5 pack
                    // to 0x35.
                    packed = static_cast<std::uint8_t>(packed << layout.bitDepth | index);
                }
                row[i] = packed;
            }
        }
    }
    // The caller must supply at least height times rowBytes bytes, already packed as PNG stores
    // them.
    if (samples)
        for (std::size_t y = 0; y < rows.size(); ++y)
            std::copy_n(samples->begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes,
                        rows[y].begin());
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes whole rows and makes the Adam7 passes itself, so interlaced layouts need no separate
    // row data. `pointers` refers into `rows`, which must not be resized before this call.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

class LibpngRoad : public ::testing::TestWithParam<Layout> {};

// The loads' road gives every layout exactly the pixels SDL_image's road gives it.
TEST_P(LibpngRoad, DecodesEveryLayoutToTheRgbaOfSdlImagesRoad) {
    if (!decoder::haveLibpng())
        GTEST_SKIP() << "libpng is not built in";
    const Layout& layout = GetParam();
    // An odd width makes the 2-bit and 4-bit rows end inside a byte, so a decoder that unpacks the
    // padding as pixels is caught.
    const Bytes png = writePng(layout, 37, 23);
    ASSERT_FALSE(png.empty());
    std::string why;
    const auto viaLibpng = decoder::decode(png.data(), png.size(), decoder::Road::Libpng, why);
    ASSERT_TRUE(viaLibpng) << why;
    const auto viaSdl = decoder::decode(png.data(), png.size(), decoder::Road::SdlImage, why);
    ASSERT_TRUE(viaSdl) << why;
    EXPECT_EQ(viaLibpng->width, 37);
    EXPECT_EQ(viaLibpng->height, 23);
    ASSERT_EQ(viaLibpng->rgba.size(), 37u * 23u * 4u);
    EXPECT_EQ(viaLibpng->rgba, viaSdl->rgba);
    const auto fastest = decoder::decode(png.data(), png.size(), decoder::Road::Fastest, why);
    ASSERT_TRUE(fastest);
    EXPECT_EQ(fastest->rgba, viaSdl->rgba);
}

// The two trailing flags are interlaced, then transparency, so "false, true" means a plain picture
// with tRNS. Grey with a transparent value is left out because the roads disagree on it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LibpngRoad,
    ::testing::Values(Layout{"rgba8", PNG_COLOR_TYPE_RGBA, 8}, Layout{"rgb8", PNG_COLOR_TYPE_RGB, 8},
                      Layout{"rgb8_key", PNG_COLOR_TYPE_RGB, 8, false, true},
                      Layout{"rgba16", PNG_COLOR_TYPE_RGBA, 16}, Layout{"rgb16", PNG_COLOR_TYPE_RGB, 16},
                      Layout{"palette8", PNG_COLOR_TYPE_PALETTE, 8},
                      Layout{"palette8_alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
                      Layout{"palette4_alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
                      Layout{"grey8", PNG_COLOR_TYPE_GRAY, 8}, Layout{"grey2", PNG_COLOR_TYPE_GRAY, 2},
                      Layout{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                      Layout{"rgba8_interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
                      Layout{"palette8_interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// SDL_image's road turns a grey picture with a transparent value into other colours; the loads' road
// gives each grey its own RGB, transparent where it is the value.
TEST(LibpngRoadGrey, AGreyPictureWithATransparentValueKeepsItsGreys) {
    if (!decoder::haveLibpng())
        GTEST_SKIP() << "libpng is not built in";
    // writePng() sets the transparent grey to 1, so just the first pixel gets alpha 0; 141 becomes
    // 141, 141, 141, 255.
    const Bytes samples = {1, 141, 0, 255};
    const Bytes png = writePng(Layout{"grey8_key", PNG_COLOR_TYPE_GRAY, 8, false, true}, 4, 1, &samples);
    std::string why;
    const auto image = decoder::decode(png.data(), png.size(), decoder::Road::Fastest, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->rgba, (Bytes{1, 1, 1, 0, 141, 141, 141, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(LibpngRoadFailures, ACutOrCorruptPictureIsNullWithAReason) {
    if (!decoder::haveLibpng())
        GTEST_SKIP() << "libpng is not built in";
    const Bytes png = writePng(Layout{"rgba8", PNG_COLOR_TYPE_RGBA, 8}, 64, 64);
    ASSERT_GT(png.size(), 100u);
    Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes corrupt = png;
    // The damage begins after the 8-byte signature and the 25-byte IHDR chunk and stops before the
    // closing 12-byte IEND, so the file still looks like a PNG and the fault shows only in what
    // lies between.
    for (std::size_t i = 60; i < corrupt.size() - 20; i += 7) corrupt[i] ^= 0x5A;
    const Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const Bytes* bytes : std::vector<const Bytes*>{&cut, &corrupt, &notPng}) {
        // New for each input, so a reason left by the previous one cannot satisfy the check.
        std::string why;
        EXPECT_EQ(decoder::decode(bytes->data(), bytes->size(), decoder::Road::Libpng, why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

// Bands reuse the few buffers the callee is not holding: a reused buffer still holds an earlier band's
// bytes, so the rows must come out whole all the same, and a band the callee keeps is never written over.
TEST(LibpngRoadBands, BandsInReusedBuffersHoldTheWholePictureRowsAndKeptBandsStayIntact) {
    if (!decoder::haveLibpng())
        GTEST_SKIP() << "libpng is not built in";
    // 61 rows do not divide by 5, so the last band is a short one with a single row.
    constexpr int kWidth = 37, kHeight = 61, kKept = 2;
    const std::size_t rowBytes = kWidth * 4;
    const Layout layouts[] = {
        {"rgba8", PNG_COLOR_TYPE_RGBA, 8},
        {"palette4_alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"rgba8_interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const Bytes png = writePng(layout, kWidth, kHeight);
        std::string why;
        const auto whole = decoder::decode(png.data(), png.size(), decoder::Road::Libpng, why);
        ASSERT_TRUE(whole) << why;

        // As many buffers as are in use at once (the kept bands and the one being read), left dirty.
        platform::BandBuffers buffers(8, 1 << 20);
        {
            std::vector<platform::BandPixels> dirty;
            // All three are held at once so that they are different buffers, each large enough for
            // the whole picture, as the interlaced layout needs. They are let go together at the
            // end of the scope.
            for (int i = 0; i < kKept + 1; ++i) {
                dirty.push_back(buffers.take(kWidth * kHeight * 4));
                // The fill shows up in the comparison wherever a row is not completely written.
                std::memset(dirty.back().get(), 0xCD, kWidth * kHeight * 4);
            }
        }
        Bytes joined;
        std::deque<std::pair<platform::BandPixels, Bytes>> held;  // the last bands, with what they held
        int bands = 0;
        const bool done = decoder::decodeInBands(
            png.data(), png.size(), 5 * rowBytes, buffers,
            [](int width, int height) { return width == kWidth && height == kHeight; },
            [&](int y, int count, platform::BandPixels rgba) {
                // The bytes joined so far must end exactly where this band starts, which rules out
                // gaps, overlaps and bands out of order.
                EXPECT_EQ(static_cast<std::size_t>(y) * rowBytes, joined.size());
                // Copied before the band is moved into `held`, so later callbacks can tell whether
                // the kept buffer was written over.
                const Bytes copy(rgba.get(), rgba.get() + count * rowBytes);
                joined.insert(joined.end(), copy.begin(), copy.end());
                for (const auto& [band, bytes] : held)
                    EXPECT_EQ(Bytes(band.get(), band.get() + bytes.size()), bytes) << "a kept band changed";
                held.emplace_back(std::move(rgba), copy);
                // Dropping the oldest here leaves two bands held while the next is read, which
                // makes three buffers in use.
                if (held.size() > kKept)
                    held.pop_front();
                ++bands;
                return true;
            },
            why);
        ASSERT_TRUE(done) << why;
        EXPECT_EQ(joined, whole->rgba);
        // (61 + 4) / 5 = 13: twelve bands of five rows and one of a single row. An interlaced
        // picture comes as one band, since its rows are complete only after the last pass.
        EXPECT_EQ(bands, layout.interlaced ? 1 : (kHeight + 4) / 5);
        EXPECT_EQ(buffers.made(), static_cast<std::size_t>(kKept + 1)) << "no buffer beyond those waiting";
    }
}

}  // namespace
