/*
 * Checks TextField from the outside, partly by the pixels it draws on a software surface and
 * partly by the lines, bounds and font size it reports. The alignment cases render a stage with
 * one field and measure the box of its ink, which works because black text stands on a white
 * stage. The other tests need no stage: they call a setter and then read the layout, which must
 * already fit the new state. Font lookup goes through the shared FontRegistry, where one test
 * registers a family of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

using namespace platform::display;

namespace {

// The box around the pixels that differ from the white background.
Rectangle inkBounds(const SoftwareSurface& s) {
    // The box starts inside out, so the first ink pixel sets all four edges, and r stays at -1
    // when there is no ink.
    int l = s.width(), t = s.height(), r = -1, b = -1;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            // The shift drops the lowest byte, so a pixel counts as white by its upper three bytes
            // alone.
            if ((s.pixel(x, y) >> 8) != 0xFFFFFF) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
        }
    }
    if (r < 0)
        return {};
    // Both r and b are the last ink pixels themselves, hence the + 1: ink in columns 3 to 5 is 5 -
    // 3 + 1 = 3 wide.
    return {static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l + 1),
            static_cast<float>(b - t + 1)};
}

struct AlignCase {
    HAlign h;
    VAlign v;
    // Where the ink's centre must lie, as fractions of the 300 x 100 box.
    float cx, cy;
};

// GoogleTest finds this by argument lookup and prints a failing case as, say, h0v0 instead of its
// raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "h" << static_cast<int>(c.h) << "v" << static_cast<int>(c.v);
}

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, InkLandsOnTheAlignedSideOfTheBox) {
    const AlignCase& c = GetParam();
    SoftwareSurface surface(300, 100);
    Renderer renderer(surface.renderer());
    auto stage = std::make_shared<Stage>(300, 100);
    // inkBounds takes white for empty, so the stage must be white or the whole surface would count
    // as ink.
    stage->setColor(0xFFFFFF);
    auto field = std::make_shared<TextField>(300, 100, "Hi", "DejaVu Sans", 30, 0x000000);
    field->setHAlign(c.h);
    field->setVAlign(c.v);
    stage->addChild(field);
    ASSERT_TRUE(stage->render(renderer));
    const Rectangle ink = inkBounds(surface);
    // An empty box would have its centre at 0, 0, within the tolerance of neither axis' meaning,
    // so drawing nothing has to stop the test here.
    ASSERT_FALSE(ink.isEmpty());
    // The tolerance leaves room for glyph shapes: for the left case 0.06 + 0.08 puts the centre at
    // most 42 pixels into the 300.
    EXPECT_NEAR((ink.x + ink.width / 2) / 300, c.cx, 0.08);
    EXPECT_NEAR((ink.y + ink.height / 2) / 100, c.cy, 0.15);
    // The colour is the field's: the darkest ink is black.
    std::uint32_t darkest = 0xFFFFFFFF;
    for (int y = static_cast<int>(ink.y); y < ink.bottom(); ++y) {
        for (int x = static_cast<int>(ink.x); x < ink.right(); ++x)
            darkest = std::min(darkest, surface.pixel(x, y));
    }
    // The top byte decides first when packed pixels are compared, so the minimum holds the
    // smallest top byte in the ink.
    EXPECT_LT(darkest >> 24, 30u);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0.06f, 0.2f},
                                           AlignCase{HAlign::Center, VAlign::Center, 0.5f, 0.5f},
                                           AlignCase{HAlign::Right, VAlign::Bottom, 0.94f, 0.8f}));

TEST(TextField, AutoScaleShrinksUntilTheTextFits) {
    const std::string text = "Collect every star to open the golden safe";
    TextField fixed(200, 40, text, "DejaVu Sans", 40, 0);
    EXPECT_EQ(fixed.renderedFontSize(), 40);
    // Without auto-scale the size stays at 40 and the text wraps instead.
    EXPECT_GT(fixed.lines().size(), 1u);

    TextField shrinking(200, 40, text, "DejaVu Sans", 40, 0);
    shrinking.setAutoScale(true);
    const int size = shrinking.renderedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GT(size, 4);
    const Rectangle tb = shrinking.textBounds();
    EXPECT_LE(tb.width, 200);
    EXPECT_LE(tb.height, 40);

    // A short text keeps its size even with auto-scale.
    TextField shortText(200, 40, "Go", "DejaVu Sans", 20, 0);
    shortText.setAutoScale(true);
    EXPECT_EQ(shortText.renderedFontSize(), 20);
}

TEST(TextField, LinesBreakAtLineEndsAndWrapAtSpaces) {
    TextField field(1000, 400, "One\nTwo\r\nThree\rFour", "DejaVu Sans", 20, 0);
    // The pair \r\n has to count as one break, or an empty line would stand between Two and Three.
    EXPECT_EQ(field.lines(), (std::vector<std::string>{"One", "Two", "Three", "Four"}));

    TextField narrow(120, 400, "alpha beta gamma delta", "DejaVu Sans", 20, 0);
    const auto& lines = narrow.lines();
    EXPECT_GE(lines.size(), 2u);
    std::string joined;
    // Joining with single spaces gives back the text only if wrapping drops the space at each
    // break and loses no word.
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, "alpha beta gamma delta");

    // Changing the text or the box lays it out again.
    narrow.setWidth(1000);
    EXPECT_EQ(narrow.lines().size(), 1u);
    narrow.setText("");
    EXPECT_TRUE(narrow.lines().empty());
    EXPECT_TRUE(narrow.textBounds().isEmpty());
}

TEST(TextField, CyrillicAndUnknownFamiliesStillDraw) {
    std::vector<std::string> logged;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logged.emplace_back(m); });
    TextField field(300, 60, "Настройки", "No Such Family", 24, 0x000000, true);
    EXPECT_FALSE(field.textBounds().isEmpty());
    TextField again(300, 60, "Ещё", "No Such Family", 24, 0x000000);
    EXPECT_FALSE(again.textBounds().isEmpty());
    // The bold and the regular field name the same unknown family, and the sink is open for both.
    EXPECT_EQ(logged.size(), 1u);  // one warning per unknown family

    FontRegistry& fonts = FontRegistry::shared();
    fonts.registerFont("Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf");
    // Starts as true so that the check below proves resolve wrote false.
    bool boldFace = true;
    EXPECT_EQ(fonts.resolve("Verdana", true, &boldFace),
              "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf");
    EXPECT_FALSE(boldFace);  // drawn in a bold style instead
    EXPECT_NE(fonts.resolve("DejaVu Sans", true).find("Bold"), std::string::npos);
}

TEST(TextField, SizeChangesTheBoxNotTheScale) {
    TextField field(100, 50, "x");
    field.setWidth(300);
    field.setHeight(20);
    EXPECT_FLOAT_EQ(field.scaleX(), 1);
    EXPECT_FLOAT_EQ(field.width(), 300);
    EXPECT_FLOAT_EQ(field.height(), 20);
    EXPECT_FALSE(field.touchable());
    EXPECT_EQ(hAlignFromName("RIGHT"), HAlign::Right);
    // An unknown name falls back to the centre, while the case of a known one does not matter.
    EXPECT_EQ(hAlignFromName("justify"), HAlign::Center);
    EXPECT_EQ(vAlignFromName("bottom"), VAlign::Bottom);
}

}  // namespace
