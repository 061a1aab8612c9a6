/*
 * Draws small display trees into an off-screen surface and checks them by the pixels, draw-call
 * counts and return values that come back. The fixture supplies a 200 x 200 surface, a renderer on
 * it and a green stage; a test adds objects, calls draw() and probes points just inside or outside
 * an expected edge, so a wrong offset or scale shows as a wrong colour. Several tests draw
 * repeatedly on one stage, so what earlier steps added is still in the picture. The page target is
 * state shared through the Renderer class: textures made while it is set upload at once, so it has
 * to be cleared before a test makes ordinary ones.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/Log.h"

#include "DisplayTestSupport.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Screenshot.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/tween/Tweener.h"

using namespace platform::display;
using display_test::blue;
using display_test::green;
using display_test::red;
using display_test::solidTexture;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A 40 x 20 picture: red on the left half, blue on the right.
std::shared_ptr<Texture> halvesTexture() {
    platform::Bitmap img = display_test::solidImage(40, 20, 0xFF0000FF);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) {
            // Four bytes a pixel, rows without padding: (20, 0) starts at byte 80. Swapping the
            // first and third bytes turns red into blue and leaves green and alpha as they were.
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 40 + x) * 4];
            p[0] = 0;
            p[2] = 255;
        }
    }
    return Texture::fromImage(std::move(img));
}

// The margins leave room for rounding and for blending at edges; alpha is not looked at.
bool isRed(std::uint32_t p) {
    return red(p) > 200 && green(p) < 50 && blue(p) < 50;
}
bool isBlue(std::uint32_t p) {
    return blue(p) > 200 && red(p) < 50 && green(p) < 50;
}

// Members are built in the order declared, so the surface has to stay above the renderer made from
// it; destruction runs the other way and the renderer goes before its surface.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() : surface(200, 200), renderer(surface.renderer()), stage(std::make_shared<Stage>(200, 200)) {
        // Green differs from the red and blue pictures, so a green reading of 255 means that
        // nothing covers the pixel. Tests that measure blending or filters set black or white
        // instead.
        stage->setColor(0x00FF00);
        stage->setWindowSize(200, 200);
    }
    // A fatal assertion cannot be used in a constructor, so the surface is checked here; when this
    // fails the test body does not run.
    void SetUp() override { ASSERT_TRUE(surface.valid()); }
    // render() returns whether a frame was drawn. A failure here leaves draw() but not the test
    // that called it.
    void draw() { ASSERT_TRUE(stage->render(renderer)); }

    SoftwareSurface surface;
    Renderer renderer;
    std::shared_ptr<Stage> stage;
};

TEST_F(RenderTest, RotatedImagePixelsLandWhereTheTransformSays) {
    auto img = std::make_shared<Image>(halvesTexture());
    img->setPosition(100, 100);
    img->setRotation(kPi / 2);  // local (x, y) lands on (100 - y, 100 + x)
    stage->addChild(img);
    draw();
    // Red, local x 0..20, fills window y 100..120 and blue fills y 120..140, both across x
    // 80..100. (90, 130) is local (30, 10), in the blue half, and y 145 is past the end.
    EXPECT_TRUE(isRed(surface.pixel(90, 110)));
    EXPECT_TRUE(isBlue(surface.pixel(90, 130)));
    EXPECT_EQ(green(surface.pixel(110, 110)), 255);  // the stage behind
    EXPECT_EQ(green(surface.pixel(90, 145)), 255);

    // Pivot at the centre and a half turn: blue now on the left.
    img->setPivot(20, 10);
    // The pivot now sits at (100, 100), and at scale 2 the picture covers x 60..140, y 80..120.
    // (70, 100) is 30 left of the pivot; turned back and halved that is 15 right of it, local x
    // 35, which is blue. y 125 is just below the picture.
    img->setRotation(kPi);
    img->setScale(2);
    draw();
    EXPECT_TRUE(isBlue(surface.pixel(70, 100)));
    EXPECT_TRUE(isRed(surface.pixel(130, 100)));
    EXPECT_EQ(green(surface.pixel(100, 125)), 255);
}

TEST_F(RenderTest, TrimmedRegionsSitInsideTheirFrame) {
    platform::Bitmap pageImg = display_test::solidImage(64, 64, 0x0000FFFF);
    auto page = Texture::fromImage(std::move(pageImg));
    TextureAtlas atlas(page, R"(<TextureAtlas><SubTexture name="t" x="0" y="0" width="20" height="10"
                                frameX="-30" frameY="-40" frameWidth="100" frameHeight="80"/></TextureAtlas>)");
    auto img = std::make_shared<Image>(atlas.getTexture("t"));
    img->setPosition(10, 10);
    stage->addChild(img);
    draw();
    EXPECT_TRUE(isBlue(surface.pixel(45, 55)));    // 10 + 30 .. 10 + 50, 10 + 40 .. 10 + 50
    EXPECT_EQ(green(surface.pixel(35, 55)), 255);  // left of the stored pixels, inside the frame
    EXPECT_EQ(green(surface.pixel(45, 65)), 255);
    // The object's width is that of the frame, not the 20 pixels stored.
    EXPECT_FLOAT_EQ(img->width(), 100);
    // Resized, the stored pixels scale with the frame.
    img->setWidth(50);
    draw();
    EXPECT_TRUE(isBlue(surface.pixel(27, 55)));  // 10 + 15 .. 10 + 25
    EXPECT_EQ(green(surface.pixel(37, 55)), 255);
}

TEST_F(RenderTest, NonFiniteTransformsDrawNothing) {
    auto broken = std::make_shared<Quad>(50, 50, 0xFF0000);
    // The broken quad is drawn first, so the test also shows that a NaN in one object does not
    // stop its later sibling. Unturned, it would cover (10, 10) in red.
    broken->setRotation(std::nanf(""));
    auto fine = std::make_shared<Quad>(20, 20, 0x0000FF);
    fine->setPosition(100, 100);
    stage->addChild(broken);
    stage->addChild(fine);
    draw();
    EXPECT_EQ(green(surface.pixel(10, 10)), 255);
    EXPECT_TRUE(isBlue(surface.pixel(110, 110)));
}

TEST_F(RenderTest, AlphaAndTintMultiplyDownTheTree) {
    auto group = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(50, 50, 0xFFFFFF);
    group->addChild(q);
    stage->addChild(group);
    // Over black, the reading is the quad's own share: 0.5 * 0.5 * 255 is about 64. If only one of
    // the two alphas counted it would be about 128.
    stage->setColor(0x000000);
    group->setAlpha(0.5f);
    q->setAlpha(0.5f);
    draw();
    const std::uint32_t p = surface.pixel(25, 25);
    EXPECT_NEAR(red(p), 64, 3);  // white at a quarter over black

    auto tinted = std::make_shared<Image>(solidTexture(10, 10));
    tinted->setColor(0xFF8000);
    tinted->setPosition(100, 100);
    stage->addChild(tinted);
    draw();
    const std::uint32_t t = surface.pixel(105, 105);
    // The tint's channels 0xFF, 0x80 and 0x00 come through as 255, about 128 and 0.
    EXPECT_EQ(red(t), 255);
    EXPECT_NEAR(green(t), 128, 2);
    EXPECT_EQ(blue(t), 0);
}

TEST_F(RenderTest, ViewportMapsTheDesignSpaceAndClipsTheBars) {
    // A 400 x 400 design space in a 160-pixel-wide viewport, 20 pixels in from both sides.
    stage->setStageSize(400, 400);
    // The scale is 160 / 400 = 0.4, so stage s lands on window 20 + 0.4 * s.
    stage->setViewport({20, 20, 160, 160});
    auto q = std::make_shared<Quad>(100, 100, 0xFF0000);
    q->setPosition(200, 200);  // window 100..140
    auto spill = std::make_shared<Quad>(100, 100, 0x0000FF);
    // Stage x -50..50 maps to window 0..40, of which 0..20 lies in the left bar. (25, 30) shows
    // the part inside; (10, 30) would be blue without the clip.
    spill->setPosition(-50, 0);  // partly outside the design space
    stage->addChild(q);
    stage->addChild(spill);
    draw();
    EXPECT_TRUE(isRed(surface.pixel(120, 120)));
    EXPECT_EQ(green(surface.pixel(150, 150)), 255);
    EXPECT_TRUE(isBlue(surface.pixel(25, 30)));
    // The lowest byte of a pixel is alpha; the mask drops it and compares the colour alone.
    EXPECT_EQ(surface.pixel(10, 30) & 0xFFFFFF00u, 0u);  // the bar stays black
    EXPECT_EQ(surface.pixel(190, 190) & 0xFFFFFF00u, 0u);

    // The inverse mapping: (120 - 20) / 0.4 = 250 and (60 - 20) / 0.4 = 100.
    const Point p = stage->windowToStage(120, 60);
    EXPECT_FLOAT_EQ(p.x, 250);
    EXPECT_FLOAT_EQ(p.y, 100);
}

TEST_F(RenderTest, NativeLayerIsDrawnAboveInWindowPixels) {
    stage->setStageSize(400, 400);
    stage->setViewport({0, 0, 100, 100});
    auto gpu = std::make_shared<Quad>(400, 400, 0xFF0000);
    stage->addChild(gpu);
    auto native = std::make_shared<Quad>(10, 10, 0x0000FF);
    // The stage is scaled by 100 / 400 = 0.25, but this layer is not: the quad covers window
    // 40..50. Scaled with the stage it would end at 12.5 and (45, 45) would be red.
    native->setPosition(40, 40);
    stage->nativeLayer().addChild(native);
    draw();
    EXPECT_TRUE(isBlue(surface.pixel(45, 45)));
    EXPECT_TRUE(isRed(surface.pixel(60, 60)));
    EXPECT_EQ(surface.pixel(150, 150) & 0xFFFFFF00u, 0u);  // outside the viewport
}

TEST_F(RenderTest, QuadsSharingAPageAreBatched) {
    auto page = solidTexture(64, 64);
    TextureAtlas atlas(page, R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="8" height="8"/>
                                <SubTexture name="b" x="8" y="0" width="8" height="8"/></TextureAtlas>)");
    for (int i = 0; i < 50; ++i) {
        // Neighbours use different regions of one page and different rotations, so neither may end
        // a batch.
        auto img = std::make_shared<Image>(atlas.getTexture(i % 2 ? "a" : "b"));
        img->setPosition(static_cast<float>(i * 3), static_cast<float>(i));
        img->setRotation(0.1f * i);
        stage->addChild(img);
    }
    // Reset just before drawing, so that the count covers this one frame.
    renderer.resetStats();
    draw();
    EXPECT_EQ(renderer.drawCalls(), 2);  // the background, then every image in one call

    // A picture from another page between them breaks the batch.
    auto lone = std::make_shared<Image>(solidTexture(4, 4));
    stage->addChildAt(lone, 25);
    renderer.resetStats();
    draw();
    // The background, 25 images, the lone picture and the 25 images after it: order on the stage
    // must be kept, so the two halves cannot be joined.
    EXPECT_EQ(renderer.drawCalls(), 4);
}

TEST_F(RenderTest, UnchangedFramesAreSkippedWhenAllowed) {
    auto q = std::make_shared<Quad>(10, 10);
    // Hidden by not being on the stage, rather than by its visible flag.
    auto hidden = std::make_shared<Sprite>();
    auto inner = std::make_shared<Quad>(10, 10);
    hidden->addChild(inner);
    stage->addChild(q);
    stage->setSkipUnchangedFrames(true);
    EXPECT_TRUE(stage->render(renderer));
    // Nothing changed since the frame above, so this one is skipped and render() returns false.
    EXPECT_FALSE(stage->render(renderer));
    q->setX(5);
    EXPECT_TRUE(stage->render(renderer));
    inner->setX(3);  // not on the stage: nothing to draw
    EXPECT_FALSE(stage->render(renderer));
    stage->addChild(hidden);
    EXPECT_TRUE(stage->render(renderer));
    inner->setAlpha(0.5f);  // deep in the tree
    EXPECT_TRUE(stage->render(renderer));
    stage->tweens().to(q, 2, tween::Tweener::Values{{tween::Property::Y, 10}});
    // The tween changes nothing until time advances; this tick moves q, and that change alone
    // calls for the frame.
    stage->advanceTime(1.0 / 60);
    EXPECT_TRUE(stage->render(renderer));
    // The native layer is not a child added by the test, yet its changes count as changes of the
    // stage.
    stage->nativeLayer().addChild(std::make_shared<Quad>(1, 1));
    EXPECT_TRUE(stage->render(renderer));

    stage->setSkipUnchangedFrames(false);
    // Nothing has changed here either: with skipping off an unchanged frame is drawn again.
    EXPECT_TRUE(stage->render(renderer));
    stage->stop();
    // A stopped stage draws nothing, even with skipping off.
    EXPECT_FALSE(stage->render(renderer));
}

TEST_F(RenderTest, GreyColourMatrixAndGlowArePreRendered) {
    stage->setColor(0x000000);
    auto img = std::make_shared<Image>(solidTexture(40, 40, 0xFF0000FF));
    img->setPosition(20, 20);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    img->setFilter(grey);
    stage->addChild(img);
    draw();
    const std::uint32_t g = surface.pixel(40, 40);
    // Pure red becomes its luminance, 0.299 * 255, about 76, in all three channels.
    EXPECT_NEAR(red(g), 76, 2);
    EXPECT_EQ(red(g), green(g));
    EXPECT_EQ(green(g), blue(g));

    auto bright = std::make_shared<ColorMatrixFilter>();
    bright->adjustBrightness(0.5f);
    img->setFilter(bright);
    draw();
    const std::uint32_t b = surface.pixel(40, 40);
    // Brightness adds 0.5 * 255 to each channel: red is already full and clamps at 255, green
    // rises from 0 to about 128.
    EXPECT_EQ(red(b), 255);
    EXPECT_NEAR(green(b), 128, 2);

    // A filtered container is drawn again when its content changes.
    auto group = std::make_shared<Sprite>();
    group->setFilter(grey);
    group->addChild(std::make_shared<Quad>(10, 10, 0x00FF00));
    group->setPosition(150, 20);
    stage->addChild(group);
    draw();
    EXPECT_NEAR(green(surface.pixel(155, 25)), 150, 2);  // 0.587 * 255
    auto more = std::make_shared<Quad>(10, 10, 0x0000FF);
    // The new quad lies at local x 20..30, outside the 0..10 that the group covered before, so its
    // filtered picture has to grow as well as be redrawn.
    more->setX(20);
    group->addChild(more);
    draw();
    EXPECT_NEAR(blue(surface.pixel(175, 25)), 29, 2);  // 0.114 * 255
    EXPECT_EQ(red(surface.pixel(175, 25)), blue(surface.pixel(175, 25)));

    // A plain blur softens the edges both ways.
    auto soft = std::make_shared<Image>(solidTexture(20, 20, 0xFFFFFFFF));
    soft->setPosition(20, 150);
    soft->setFilter(BlurFilter::blur(6, 6));
    stage->addChild(soft);
    draw();
    // The picture spans x 20..40: 18 is just outside its left edge and has gained light, 21 is
    // just inside and has lost some. x 30, in the middle, stays nearly white.
    const int outside = red(surface.pixel(18, 160)), inside = red(surface.pixel(21, 160));
    EXPECT_GT(outside, 10);
    EXPECT_LT(inside, 250);
    EXPECT_GT(red(surface.pixel(30, 160)), 240);

    // A yellow glow spreads beyond the picture; the picture stays on top.
    auto glowing = std::make_shared<Image>(solidTexture(40, 40, 0x0000FFFF));
    glowing->setPosition(120, 120);
    glowing->setFilter(BlurFilter::glow(0xFFFF00, 1, 8, 8, 2));
    stage->addChild(glowing);
    draw();
    // The picture covers 120..160, so x 117 is three pixels outside it. Strong red and green with
    // little blue show the glow's own colour, not a smear of the blue picture.
    const std::uint32_t edge = surface.pixel(117, 140);
    EXPECT_GT(red(edge), 60);
    EXPECT_GT(green(edge), 60);
    EXPECT_LT(blue(edge), 40);
    EXPECT_TRUE(isBlue(surface.pixel(140, 140)));
    EXPECT_EQ(surface.pixel(100, 140) & 0xFFFFFF00u, 0u);  // beyond the glow's reach
}

TEST_F(RenderTest, DropShadowFallsAlongItsAngle) {
    stage->setColor(0xFFFFFF);
    auto img = std::make_shared<Image>(solidTexture(40, 40, 0xFF0000FF));
    img->setPosition(80, 80);
    img->setFilter(BlurFilter::dropShadow(8, 45, 0x000000, 1, 2, 2, 1));
    stage->addChild(img);
    draw();
    // The picture covers 80..120 both ways, so 124 is past its right and bottom edges and can be
    // dark only through the shadow; 76 is as far out on the opposite side.
    EXPECT_LT(red(surface.pixel(124, 124)), 100);  // shadow below right
    EXPECT_EQ(red(surface.pixel(76, 76)), 255);    // nothing above left
    EXPECT_TRUE(isRed(surface.pixel(100, 100)));

    // The cached picture follows the object when it only moves.
    img->setX(20);
    draw();
    EXPECT_TRUE(isRed(surface.pixel(40, 100)));
    // The old centre is background again. Green is what tells them apart: white and the red
    // picture both read 255 in red.
    EXPECT_EQ(green(surface.pixel(100, 100)), 255);
}

TEST_F(RenderTest, ScreenshotWritesTheRenderedFrameAsPng) {
    auto q = std::make_shared<Quad>(50, 50, 0xFF0000);
    stage->addChild(q);
    draw();
    const std::string path = ::testing::TempDir() + "display_screenshot.png";
    ASSERT_TRUE(writeScreenshot(surface.renderer(), path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 200);
    // A PNG may load in another pixel layout; RGBA32 fixes the bytes in memory as red, green,
    // blue, alpha on any byte order. The result is a second surface, so both are freed below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows.
    const auto at = [&](int x, int y) { return px + y * rgba->pitch + x * 4; };
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(at(10, 10)[1], 0);
    EXPECT_EQ(at(100, 100)[1], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // The same file read back as a texture shows the same picture.
    auto texture = Texture::fromPngFile(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->width(), 200);
    SoftwareSurface second(200, 200);
    // A separate surface, renderer and stage, so the pixels checked can come only from the file
    // and not from the frame drawn above.
    Renderer secondRenderer(second.renderer());
    auto other = std::make_shared<Stage>(200, 200);
    other->addChild(std::make_shared<Image>(texture));
    ASSERT_TRUE(other->render(secondRenderer));
    EXPECT_TRUE(isRed(second.pixel(10, 10)));
    EXPECT_EQ(green(second.pixel(100, 100)), 255);
    std::remove(path.c_str());

    std::vector<std::string> logged;
    // Messages arrive as views, so they are copied into strings to be counted later. Each of the
    // two failing calls must log exactly once.
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logged.emplace_back(m); });
    EXPECT_FALSE(writeScreenshot(surface.renderer(), "/nonexistent-dir/shot.png"));
    EXPECT_EQ(Texture::fromPngFile("/nonexistent-dir/missing.png"), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(RenderTest, APageUploadedWhenMadeDrawsTheSamePixelsAfterItsMemoryCopyIsFreed) {
    // The same picture drawn twice: uploaded on its first draw, then uploaded as it is made.
    auto img = std::make_shared<Image>(halvesTexture());
    img->setPosition(30, 40);
    img->setRotation(0.3f);
    img->setScale(2.5f);
    stage->addChild(img);
    draw();
    const platform::Bitmap lazily = renderer.readPixels();

    // From here until the target is cleared, a page goes to this renderer's texture as it is made
    // instead of waiting for its first draw.
    Renderer::setPageTarget(&renderer);
    auto texture = halvesTexture();
    Renderer::setPageTarget(nullptr);
    EXPECT_TRUE(texture->page()->pixels().empty()) << "the memory copy is freed when the page is made";
    // The same image keeps its position, rotation and scale, so the texture's way of being
    // uploaded is the one difference between the frames.
    img->setTexture(texture);
    draw();
    const platform::Bitmap uploaded = renderer.readPixels();
    // Two empty read-backs would compare equal and prove nothing.
    ASSERT_FALSE(lazily.empty());
    EXPECT_EQ(uploaded.rgba, lazily.rgba);
    EXPECT_TRUE(isRed(surface.pixel(40, 60)));
}

TEST_F(RenderTest, APageFilledInBandsDrawsTheSamePixelsAsOneMadeWhole) {
    auto img = std::make_shared<Image>(halvesTexture());
    img->setPosition(30, 40);
    img->setRotation(0.3f);
    img->setScale(2.5f);
    stage->addChild(img);
    draw();
    const platform::Bitmap whole = renderer.readPixels();
    ASSERT_FALSE(whole.empty());

    // The same picture's rows in three uneven bands: into the page's texture as they come (a page target),
    // and into its memory copy (none, uploaded on the first draw).
    platform::Bitmap picture = halvesTexture()->page()->pixels();
    // The bands below read from this buffer through a bare pointer, so it must hold all 3200
    // bytes. It does because the page was made without a target and has not been drawn.
    ASSERT_EQ(picture.rgba.size(), 40u * 20u * 4u);
    for (const bool target : {true, false}) {
        SCOPED_TRACE(target ? "into the texture" : "into the memory copy");
        Renderer::setPageTarget(target ? &renderer : nullptr);
        Texture::PageRows rows;
        ASSERT_TRUE(rows.begin(40, 20));
        EXPECT_FALSE(rows.begin(40, 20)) << "a page begins once";
        const std::uint8_t* at = picture.rgba.data();
        // The counts add up to the 20 rows of the page.
        for (const int count : {1, 12, 7}) {
            EXPECT_EQ(rows.texture(), nullptr) << "no page before every row has come";
            // The row comes from the bytes already handed over, 160 to a row: the bands start at
            // rows 0, 1 and 13.
            const int y = static_cast<int>((at - picture.rgba.data()) / (40 * 4));
            rows.rows(y, count, at);
            at += count * 40 * 4;
        }
        // Cleared before the texture is asked for: where the rows went was settled earlier, and
        // the check on the memory copy still follows the target that was set.
        Renderer::setPageTarget(nullptr);
        auto texture = rows.texture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 40);
        EXPECT_EQ(texture->page()->pixels().empty(), target) << "no memory copy beside the texture";
        img->setTexture(texture);
        draw();
        EXPECT_EQ(renderer.readPixels().rgba, whole.rgba);
    }
}

TEST(RendererLifetime, ARendererThatGoesStopsBeingThePageTarget) {
    {
        SoftwareSurface surface(16, 16);
        Renderer renderer(surface.renderer());
        Renderer::setPageTarget(&renderer);
        EXPECT_EQ(Renderer::pageTarget(), &renderer);
    }
    // The block destroyed the renderer without clearing the target by hand, so its destruction
    // must do that; otherwise the next texture would upload through a dangling pointer.
    EXPECT_EQ(Renderer::pageTarget(), nullptr);
    auto texture = solidTexture(8, 8, 0xFF0000FF);
    EXPECT_FALSE(texture->page()->pixels().empty()) << "without a target the page waits for its first draw";
}

TEST(RendererLifetime, TexturesOutliveTheRendererWithoutKeepingItsCopy) {
    auto texture = solidTexture(8, 8, 0xFF0000FF);
    // The image is declared outside the block with the texture, so both outlive the first renderer
    // and stage and go on to the second.
    auto image = std::make_shared<Image>(texture);
    {
        SoftwareSurface surface(16, 16);
        Renderer renderer(surface.renderer());
        auto stage = std::make_shared<Stage>(16, 16);
        stage->addChild(image);
        // This first draw hands the page's pixels to the renderer; without it the page would still
        // have its memory copy for the second one.
        ASSERT_TRUE(stage->render(renderer));
        EXPECT_TRUE(isRed(surface.pixel(4, 4)));
    }
    // The page's pixels went to the first renderer, which is gone with its copy: the next renderer must
    // not draw through the dead one's texture (a sanitizer build would also catch the freed memory).
    SoftwareSurface surface(16, 16);
    Renderer renderer(surface.renderer());
    auto stage = std::make_shared<Stage>(16, 16);
    stage->addChild(image);
    ASSERT_TRUE(stage->render(renderer));
    EXPECT_FALSE(isRed(surface.pixel(4, 4)));
    // Dropping the texture after both renderers must touch neither.
    image.reset();
    texture.reset();
}

}  // namespace
