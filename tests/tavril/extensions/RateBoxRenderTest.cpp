/*
 * Renders the rate box over a plain stage into a software surface and judges the picture by its
 * pixels. It checks that the surroundings are dimmed, that the buttons have their colours and
 * order, and that the title is readable. The texts are passed in directly, so no framework or
 * translation is involved.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Renderer.h"
#include "platform/display/Screenshot.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "tavril/view/VelmoraRateBoxSprite.h"

namespace {

using namespace platform::display;
using Answer = platform::RatePromptExtension::Answer;

struct Rgb {
    int r, g, b;
};
// Red sits in the top byte, then green, then blue, and the lowest byte is ignored: 0xFF800010
// gives 255, 128, 0.
Rgb at(const SoftwareSurface& s, int x, int y) {
    const std::uint32_t p = s.pixel(x, y);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

TEST(RateBoxPicture, TheCardAndItsButtonsStandOutOfTheDimmedGame) {
    SoftwareSurface surface(768, 1364);
    Renderer renderer(surface.renderer());
    auto stage = std::make_shared<Stage>(768, 1364);
    // On a white stage an undimmed corner would read 255, so a value below 140 has to come from
    // the box.
    stage->setColor(0xFFFFFF);
    platform::RatePromptExtension::Settings texts;
    texts.title = "Game Rating";
    texts.message = "Like this game? Please rate it with 5 stars :)";
    texts.rateLabel = "Rate Now";
    texts.remindLabel = "Not now";
    texts.cancelLabel = "Don't Ask Again";
    auto box = VelmoraRateBoxSprite::create(texts, 768, 1364, [](Answer) {});
    stage->addChild(box);
    ASSERT_TRUE(stage->render(renderer));
    // With the variable set, the picture is also written to that path for viewing; the checks do
    // not depend on it.
    if (const char* out = std::getenv("TB_RATEBOX_PNG"))
        writeScreenshot(surface.renderer(), out);

    // The game around the card is dimmed.
    const Rgb corner = at(surface, 5, 5);
    EXPECT_LT(corner.r, 140);
    // Each button's face in its colour, left of its centred label.
    const auto rate = box->button(Answer::Rate)->getBounds(stage.get());
    const auto remind = box->button(Answer::Remind)->getBounds(stage.get());
    const auto decline = box->button(Answer::Decline)->getBounds(stage.get());
    const Rgb green = at(surface, int(rate.x + 30), int(rate.y + rate.height / 2));
    const Rgb orange = at(surface, int(remind.x + 30), int(remind.y + remind.height / 2));
    const Rgb brown = at(surface, int(decline.x + 30), int(decline.y + decline.height / 2));
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(orange.r, orange.b + 80);
    // Accepts red from equal to blue up to 80 above it, which keeps brown apart from the orange
    // that needs more than 80.
    EXPECT_NEAR(brown.r, brown.b + 40, 40);
    // y grows downwards, so the buttons stand in this order without touching.
    EXPECT_LT(rate.bottom(), remind.y);
    EXPECT_LT(remind.bottom(), decline.y);
    // The title is drawn in dark ink on the light card.
    const auto title = box->title()->getBounds(stage.get());
    int dark = 0;
    int light = 0;
    for (int y = int(title.y); y < int(title.bottom()); ++y) {
        for (int x = int(title.x); x < int(title.right()); ++x) {
            const Rgb c = at(surface, x, y);
            // Each comparison adds 0 or 1. Pixels between the two limits, such as smoothed letter
            // edges, count as neither.
            dark += c.r < 120;
            light += c.r > 230 && c.g > 220;
        }
    }
    EXPECT_GT(dark, 200);
    EXPECT_GT(light, dark);
}

}  // namespace
