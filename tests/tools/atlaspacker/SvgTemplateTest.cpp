/*
 * Checks how SvgTemplate treats SVG text as a plain picture or, when it has a data-frames
 * attribute, as an animation whose ${...} formulas are worked out for each frame. A bad frame
 * count is refused by the constructor, a bad placeholder only when expand is called. Frames count
 * from 0 in calls and from 1 in frame names.
 */
#include "SvgTemplate.h"

#include <gtest/gtest.h>

#include <stdexcept>

using atlaspacker::SvgTemplate;

namespace {

TEST(AtlasPackerSvgTemplate, PlainPictureIsUsedAsItIs) {
    // Without data-frames even something that looks like a placeholder is ordinary text and stays
    // in place.
    const std::string text = R"(<svg width="10" height="10"><rect x="${f}"/></svg>)";
    SvgTemplate plain(text);
    EXPECT_FALSE(plain.isAnimation());
    EXPECT_EQ(plain.expand(0), text);
}

TEST(AtlasPackerSvgTemplate, ExpandsPlaceholdersPerFrame) {
    SvgTemplate clip(
        R"(<svg width="10" height="10" data-frames="4"><rect x="${f * 10}" opacity="${t}" k="${n}"/></svg>)");
    ASSERT_TRUE(clip.isAnimation());
    EXPECT_EQ(clip.frames(), 4);
    EXPECT_EQ(clip.expand(0),
              R"(<svg width="10" height="10" data-frames="4"><rect x="0" opacity="0" k="4"/></svg>)");
    // Here f is 3, n is 4 and t is f / n = 0.75. The last frame stays one step short of 1, so a
    // looping clip does not show its first position twice.
    EXPECT_EQ(clip.expand(3),
              R"(<svg width="10" height="10" data-frames="4"><rect x="30" opacity="0.75" k="4"/></svg>)");
}

TEST(AtlasPackerSvgTemplate, RejectsBadDeclarationsAndPlaceholders) {
    for (const char* frames : {"0", "-2", "two", "10000", "1.5"}) {
        std::string text = std::string(R"(<svg width="1" height="1" data-frames=")") + frames + "\"/>";
        EXPECT_THROW(SvgTemplate{text}, std::runtime_error) << frames;
    }
    SvgTemplate unterminated(R"(<svg data-frames="2"><rect x="${f"/></svg>)");
    EXPECT_THROW(unterminated.expand(0), std::runtime_error);
    SvgTemplate unknown(R"(<svg data-frames="2"><rect x="${frame}"/></svg>)");
    EXPECT_THROW(unknown.expand(0), std::runtime_error);
}

TEST(AtlasPackerSvgTemplate, FrameNamesSortInFrameOrder) {
    EXPECT_EQ(SvgTemplate::frameName("AssetBomb", 0), "AssetBomb0001");
    EXPECT_EQ(SvgTemplate::frameName("AssetBomb", 11), "AssetBomb0012");
    // The zero padding makes text order equal frame order: 0009 sorts before 0010, whereas "9"
    // would sort after "10". The next pair checks the step to three digits.
    EXPECT_LT(SvgTemplate::frameName("AssetBomb", 8), SvgTemplate::frameName("AssetBomb", 9));
    EXPECT_LT(SvgTemplate::frameName("AssetBomb", 98), SvgTemplate::frameName("AssetBomb", 99));
}

}  // namespace
