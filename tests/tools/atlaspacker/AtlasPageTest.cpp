/*
 * Builds small pictures in memory, either rasterised from SVG text or filled directly by block,
 * and checks what Trim and AtlasPage make of them. The trim tests compare the bounds found with
 * the rectangle that was drawn. The page tests pack a list of named pictures and then read the
 * result back in three forms: the regions, the XML text and the page's pixels. The fixture's
 * pictures come from a fixed number sequence, so two calls give equal sets, one to hand to the
 * packer and one to compare with.
 */
#include "AtlasPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "Raster.h"
#include "Trim.h"

using namespace atlaspacker;

namespace {

// The fill is fully opaque and the coordinates are whole numbers, so at scale 1 the rectangle
// covers whole pixels and its bounds can be compared exactly.
std::string svgRect(int canvasW, int canvasH, int x, int y, int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(canvasW) + "\" height=\"" +
           std::to_string(canvasH) + "\"><rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#ff0000\"/></svg>";
}

// A picture with an opaque block at (x, y, w, h) whose pixels all differ, so misplaced copies show.
Raster block(int canvasW, int canvasH, int x, int y, int w, int h, std::uint32_t seed) {
    Raster r(canvasW, canvasH);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // The top byte keeps the pixel opaque and the low 24 bits tell it apart from its
            // neighbours. Rows are 613 apart, so values stay distinct for blocks up to 613 wide:
            // with seed 1, the pixel at i = 2, j = 1 holds 7919 + 613 + 2 = 8534.
            r.pixels[static_cast<std::size_t>(y + j) * canvasW + x + i] =
                0xff000000u | ((seed * 7919u + j * 613u + i) & 0xffffffu);
        }
    }
    return r;
}

TEST(AtlasPackerTrim, FindsTheOpaqueRectangleOfRasterisedSvg) {
    struct Case {
        int cw, ch, x, y, w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {100, 80, 10, 20, 30, 30, {10, 20, 30, 30}},  // inside
        {64, 64, 0, 0, 64, 64, {0, 0, 64, 64}},       // fills the canvas: nothing to cut
        {50, 40, 0, 5, 20, 35, {0, 5, 20, 35}},       // touches the left and bottom edges
        {33, 17, 32, 16, 1, 1, {32, 16, 1, 1}},       // a single pixel in the far corner
    };
    for (const Case& c : cases) {
        Raster r = Raster::fromSvg(svgRect(c.cw, c.ch, c.x, c.y, c.w, c.h), 1.0);
        ASSERT_EQ(r.width, c.cw);
        ASSERT_EQ(r.height, c.ch);
        EXPECT_EQ(Trim::opaqueBounds(r), c.expected) << c.x << "," << c.y;
    }
    // With nothing drawn there are no opaque bounds to find. The answer is then a 1 x 1 rectangle
    // at the origin, not an empty one, so a blank picture still has a size above zero.
    Raster empty =
        Raster::fromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"/>", 1.0);
    EXPECT_EQ(Trim::opaqueBounds(empty), (PixelRect{0, 0, 1, 1}));
}

TEST(AtlasPackerTrim, ScaleMultipliesTheOutputSize) {
    Raster r = Raster::fromSvg(svgRect(30, 20, 5, 5, 10, 10), 2.0);
    EXPECT_EQ(r.width, 60);
    EXPECT_EQ(r.height, 40);
    // Bounds are in output pixels, not SVG units: the rectangle at 5 with side 10 comes out at 10
    // with side 20.
    EXPECT_EQ(Trim::opaqueBounds(r), (PixelRect{10, 10, 20, 20}));
}

TEST(AtlasPackerPage, TrimFramesAreRecordedInTheAtlasConvention) {
    std::vector<NamedPicture> pictures;
    pictures.push_back({"Inner", block(100, 80, 10, 20, 30, 30, 1)});
    pictures.push_back({"Full", block(40, 40, 0, 0, 40, 40, 2)});
    AtlasPage page = AtlasPage::pack("p.png", std::move(pictures));
    std::map<std::string, AtlasRegion> byName;
    // Regions are looked up by name, so the test does not rely on the order in which the page
    // lists them.
    for (const AtlasRegion& r : page.regions()) {
        byName[r.name] = r;
    }
    const AtlasRegion& inner = byName.at("Inner");
    EXPECT_TRUE(inner.trimmed);
    EXPECT_EQ(inner.onPage.width, 30);
    EXPECT_EQ(inner.onPage.height, 30);
    // The frame offset is the trimmed-off margin negated. The block began at (10, 20), so seen
    // from the cut rectangle the full picture starts at (-10, -20), and the frame size is the
    // untrimmed 100 x 80.
    EXPECT_EQ(inner.frameX, -10);
    EXPECT_EQ(inner.frameY, -20);
    EXPECT_EQ(inner.frameWidth, 100);
    EXPECT_EQ(inner.frameHeight, 80);
    EXPECT_FALSE(byName.at("Full").trimmed);

    const std::string xml = page.xml();
    EXPECT_NE(xml.find("<TextureAtlas imagePath=\"p.png\">"), std::string::npos);
    EXPECT_NE(xml.find("name=\"Inner\" x=\"" + std::to_string(inner.onPage.x) + "\" y=\"" +
                       std::to_string(inner.onPage.y) +
                       "\" width=\"30\" height=\"30\" frameX=\"-10\" frameY=\"-20\" frameWidth=\"100\" "
                       "frameHeight=\"80\"/>"),
              std::string::npos)
        << xml;
    // The search text runs on into frameX, so it matches only if a frame follows the size. A
    // changed attribute order would also make it fail to match; the positive search for Inner
    // above pins that order, so the two checks belong together.
    EXPECT_EQ(xml.find("name=\"Full\" x=\"" + std::to_string(byName.at("Full").onPage.x) + "\" y=\"" +
                       std::to_string(byName.at("Full").onPage.y) + "\" width=\"40\" height=\"40\" frameX"),
              std::string::npos)
        << "an untrimmed picture carries no frame";
}

class AtlasPackerPacking : public ::testing::Test {
  protected:
    // 80 pictures of assorted sizes and borders, from a fixed pseudo-random sequence.
    static std::vector<NamedPicture> assorted() {
        std::vector<NamedPicture> pictures;
        std::uint32_t s = 12345;
        // One step of a linear congruential generator, with lo and hi both included. The result is
        // taken from the upper 16 bits because the low bits of such a sequence repeat after very
        // few steps. The state s is captured by reference, so the number and order of calls decide
        // the values that follow.
        auto next = [&](int lo, int hi) {
            s = s * 1103515245u + 12345u;
            return lo + static_cast<int>((s >> 16) % static_cast<std::uint32_t>(hi - lo + 1));
        };
        for (int i = 0; i < 80; ++i) {
            // The four draws are separate statements to fix their order; as arguments of one call
            // they could be evaluated in any order and give different pictures on different
            // compilers.
            int w = next(1, 180);
            int h = next(1, 180);
            int bx = next(0, 12);
            int by = next(0, 12);
            // The border is the same on opposite sides: w = 30 and bx = 5 give a canvas 40 wide
            // with the block starting at column 5. A draw of 0 for both borders gives a picture
            // with nothing to trim.
            pictures.push_back({"Pic" + std::to_string(i), block(w + 2 * bx, h + 2 * by, bx, by, w, h, i)});
        }
        return pictures;
    }
};

TEST_F(AtlasPackerPacking, EveryPictureAppearsOnceWithItsPixelsAndNoTwoRegionsTouch) {
    std::vector<NamedPicture> input = assorted();
    // The packer gets its own equal set from a second call, so input stays whole for the
    // comparison below.
    AtlasPage page = AtlasPage::pack("p.png", assorted());
    const auto& regions = page.regions();
    ASSERT_EQ(regions.size(), input.size());
    // The map holds pointers into input, which must therefore stay alive and must not grow while
    // source is in use.
    std::map<std::string, const Raster*> source;
    for (const NamedPicture& p : input) {
        source[p.name] = &p.raster;
    }
    for (const AtlasRegion& r : regions) {
        // Looking up an unknown name with operator[] would insert a null pointer, which the next
        // line would dereference, so the name is asserted first.
        ASSERT_EQ(source.count(r.name), 1u) << r.name;
        const Raster& src = *source[r.name];
        ASSERT_LE(r.onPage.x + r.onPage.width, page.image().width);
        ASSERT_LE(r.onPage.y + r.onPage.height, page.image().height);
        EXPECT_EQ(r.frameWidth, src.width);
        EXPECT_EQ(r.frameHeight, src.height);
        for (int y = 0; y < r.onPage.height; ++y) {
            for (int x = 0; x < r.onPage.width; ++x) {
                // Frame offsets are zero or negative, so subtracting them moves right and down
                // into the source: with frameX = -5, column 0 of the region is column 5 of the
                // picture.
                ASSERT_EQ(page.image().at(r.onPage.x + x, r.onPage.y + y), src.at(x - r.frameX, y - r.frameY))
                    << r.name << " at " << x << "," << y;
            }
        }
    }
    const int padding = PackOptions{}.padding;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const PixelRect& a = regions[i].onPage;
            const PixelRect& b = regions[j].onPage;
            // Two rectangles are apart when a gap of at least the padding separates them on one
            // axis; the other axis may overlap. With a padding of 2, a region at x = 0 and 10 wide
            // needs its right-hand neighbour at x = 12 or beyond.
            bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                         a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
            EXPECT_TRUE(apart) << regions[i].name << " and " << regions[j].name;
        }
    }
    EXPECT_LE(page.image().width, PackOptions{}.maxSize);
    EXPECT_LE(page.image().height, PackOptions{}.maxSize);
}

TEST_F(AtlasPackerPacking, ResultDoesNotDependOnInputOrder) {
    std::vector<NamedPicture> reversed = assorted();
    std::reverse(reversed.begin(), reversed.end());
    AtlasPage a = AtlasPage::pack("p.png", assorted());
    AtlasPage b = AtlasPage::pack("p.png", std::move(reversed));
    // The XML covers names, places and frames, and the pixel comparison covers the copied content,
    // so together they show that the whole page is the same.
    EXPECT_EQ(a.xml(), b.xml());
    EXPECT_EQ(a.image().pixels, b.image().pixels);
}

TEST(AtlasPackerPage, RefusesWhatCannotBeAPage) {
    auto one = [](const char* name, int w, int h) {
        std::vector<NamedPicture> v;
        v.push_back({name, block(w, h, 0, 0, w, h, 1)});
        return v;
    };
    // One pixel over the 2048 limit on one side is enough, although the picture's area is small.
    EXPECT_THROW(AtlasPage::pack("p.png", one("Big", 2049, 10)), std::runtime_error);
    EXPECT_THROW(AtlasPage::pack("p.png", one("", 10, 10)), std::runtime_error);
    // The second picture differs in size and content, so the shared name is the only clash.
    std::vector<NamedPicture> twice = one("Same", 10, 10);
    twice.push_back({"Same", block(5, 5, 0, 0, 5, 5, 2)});
    EXPECT_THROW(AtlasPage::pack("p.png", std::move(twice)), std::runtime_error);
    // Five 1000 x 1000 pictures cannot share one 2048 x 2048 page.
    std::vector<NamedPicture> many;
    // Each picture would fit alone, but five need 5,000,000 pixels and the page has 4,194,304, so
    // no arrangement can succeed.
    for (int i = 0; i < 5; ++i) {
        many.push_back({"Huge" + std::to_string(i), block(1000, 1000, 0, 0, 1000, 1000, i)});
    }
    EXPECT_THROW(AtlasPage::pack("p.png", std::move(many)), std::runtime_error);
}

}  // namespace
