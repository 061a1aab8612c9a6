// The draw walk keeps each object's world transform between frames and leaves out quads that cannot
// show: what it batches must still follow every change to the tree, and nothing that shows may be left out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform::display;
using display_test::solidTexture;

namespace {

// A stage whose frames are batched but not drawn, with the batched vertices kept.
struct BatchedStage {
    BatchedStage()
        : surface(200, 200), renderer(surface.renderer()), stage(std::make_shared<Stage>(200, 200)) {
        renderer.setRasterising(false);
        renderer.setBatchSink([this](const Renderer::Vertex* v, int n, const int*, int) {
            vertices.insert(vertices.end(), v, v + n);
        });
    }

    const std::vector<Renderer::Vertex>& frame() {
        vertices.clear();
        EXPECT_TRUE(stage->render(renderer));
        return vertices;
    }

    SoftwareSurface surface;
    Renderer renderer;
    std::shared_ptr<Stage> stage;
    std::vector<Renderer::Vertex> vertices;
};

// stage > outer > inner > a turned, scaled image about its pivot.
struct CachedScene : BatchedStage {
    CachedScene() {
        atlas = std::make_unique<TextureAtlas>(
            solidTexture(64, 64),
            R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="10" height="20"/>
                                                  <SubTexture name="b" x="30" y="10" width="10" height="20"/></TextureAtlas>)");
        outer->setPosition(20, 30);
        inner->setPosition(5, 5);
        inner->setRotation(0.3f);
        img = std::make_shared<Image>(atlas->getTexture("a"));
        img->setPivot(5, 10);
        img->setPosition(40, 50);
        img->setRotation(0.2f);
        img->setScale(1.5f);
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(img);
    }

    // The image's corners and page coordinates as the uncached transform chain gives them.
    void expectImageDrawnWhereItIs() {
        const std::vector<Renderer::Vertex>& drawn = frame();
        ASSERT_EQ(drawn.size(), 4u);
        const Matrix m = img->getTransformationMatrix(nullptr).then(stage->stageToWindow());
        const TextureCoords uv = TextureCoords::of(*img->texture());
        const float w = img->texture()->width(), h = img->texture()->height();
        const Point corners[4] = {m.apply(0, 0), m.apply(w, 0), m.apply(w, h), m.apply(0, h)};
        const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(drawn[k].x, corners[k].x, 1e-3f) << "corner " << k;
            EXPECT_NEAR(drawn[k].y, corners[k].y, 1e-3f) << "corner " << k;
            EXPECT_FLOAT_EQ(drawn[k].u, us[k]) << "corner " << k;
            EXPECT_FLOAT_EQ(drawn[k].v, vs[k]) << "corner " << k;
        }
    }

    std::unique_ptr<TextureAtlas> atlas;
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::shared_ptr<Image> img;
};

TEST(WorldCache, EveryChangeAboveOrOnAnImageMovesWhereItIsDrawn) {
    struct Case {
        std::string name;
        std::function<void(CachedScene&)> change;
    };
    const std::vector<Case> cases = {
        {"grandparent moved", [](CachedScene& t) { t.outer->setPosition(60, 10); }},
        {"parent turned", [](CachedScene& t) { t.inner->setRotation(1.1f); }},
        {"parent scaled", [](CachedScene& t) { t.inner->setScale(0.5f); }},
        {"parent pivot", [](CachedScene& t) { t.inner->setPivot(3, 4); }},
        {"own pivot", [](CachedScene& t) { t.img->setPivot(0, 0); }},
        {"own mirror", [](CachedScene& t) { t.img->setScaleX(-1); }},
        {"own turn", [](CachedScene& t) { t.img->setRotation(-0.7f); }},
        {"other page region", [](CachedScene& t) { t.img->setTexture(t.atlas->getTexture("b")); }},
        {"stage scaled into the window", [](CachedScene& t) { t.stage->setStageSize(400, 300); }},
        {"grandparent moved while the parent was hidden",
         [](CachedScene& t) {
             t.inner->setVisible(false);
             EXPECT_TRUE(t.frame().empty());
             t.outer->setPosition(70, 20);
             EXPECT_TRUE(t.frame().empty());
             t.inner->setVisible(true);
         }},
        {"moved to another parent",
         [](CachedScene& t) {
             auto other = std::make_shared<Sprite>();
             other->setPosition(100, 90);
             other->setRotation(-0.4f);
             t.stage->addChild(other);
             other->addChild(t.img);
         }},
        {"removed, parent moved, added back",
         [](CachedScene& t) {
             t.inner->removeChild(t.img.get());
             EXPECT_TRUE(t.frame().empty());
             t.inner->setPosition(-10, 40);
             t.inner->addChild(t.img);
         }},
        {"parent turned to NaN and back",
         [](CachedScene& t) {
             t.inner->setRotation(std::nanf(""));
             EXPECT_TRUE(t.frame().empty());
             t.inner->setRotation(0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedScene t;
        ASSERT_TRUE(t.surface.valid());
        t.expectImageDrawnWhereItIs();  // the cache filled
        c.change(t);
        t.expectImageDrawnWhereItIs();
        t.expectImageDrawnWhereItIs();  // and kept
    }
}

TEST(Culling, QuadsWhollyOutsideTheClipAreLeftOutOfTheBatch) {
    BatchedStage t;
    ASSERT_TRUE(t.surface.valid());
    auto& stage = t.stage;
    // The fixture's 200 x 200 stage fills the output; each quad is 10 x 10.
    struct Case {
        float x, y;
        bool batched;
    };
    const Case cases[] = {
        {-20, 50, false}, {-5, 50, true},   {195, 50, true},  {201, 50, false},
        {50, -11, false}, {50, 205, false}, {190, 190, true}, {-10, -10, true},  // touching the corner
    };
    for (const Case& c : cases) {
        auto q = std::make_shared<Quad>(10, 10);
        q->setPosition(c.x, c.y);
        stage->addChild(q);
        EXPECT_EQ(t.frame().size(), c.batched ? 4u : 0u) << c.x << ", " << c.y;
        q->removeFromParent();
    }

    // A quad turned so that its box reaches into the output is kept.
    auto turned = std::make_shared<Quad>(40, 4);
    turned->setPosition(-20, 100);
    turned->setRotation(-0.5f);  // the far end rises to x = 15
    stage->addChild(turned);
    EXPECT_EQ(t.frame().size(), 4u);
    turned->removeFromParent();

    // Letterboxed, the bars are clipped: a quad that only covers a bar is left out.
    stage->setViewport({50, 0, 100, 200});
    stage->setStageSize(100, 200);
    auto inBar = std::make_shared<Quad>(10, 10);
    inBar->setPosition(-30, 50);  // window x 20..30
    stage->addChild(inBar);
    EXPECT_TRUE(t.frame().empty());
}

TEST(Culling, APrerenderedPictureKeepsWhatLiesBeyondTheOutput) {
    // A filtered container is drawn into its own picture first: its content is culled against that
    // picture, not against the screen, even where the picture is wider than the screen.
    SoftwareSurface surface(200, 200);
    ASSERT_TRUE(surface.valid());
    Renderer renderer(surface.renderer());
    auto stage = std::make_shared<Stage>(200, 200);
    auto group = std::make_shared<Sprite>();
    group->addChild(std::make_shared<Quad>(20, 20, 0xFF0000));
    auto far = std::make_shared<Quad>(20, 20, 0x0000FF);
    far->setX(260);  // beyond the output's width inside the picture
    group->addChild(far);
    group->setFilter(std::make_shared<ColorMatrixFilter>());
    group->setX(-150);  // on screen, the far quad lands at 110..130
    stage->addChild(group);
    ASSERT_TRUE(stage->render(renderer));
    const std::uint32_t p = surface.pixel(120, 10);
    EXPECT_GT(display_test::blue(p), 200);
    EXPECT_LT(display_test::red(p), 50);
}

}  // namespace
