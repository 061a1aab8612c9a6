/*
 * Draws a modal question card without picture files and reports one answer. plate() computes the
 * pixels of a rounded panel, which serves for the card itself and, through makeButton(), for both
 * states of each button. build() lays out the dimmed background, the two texts and the three
 * buttons from top to bottom. A tap reaches answer(), which disposes the box first and then calls
 * the callback given to create().
 */
#include "tavril/view/VelmoraRateBoxSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace display = platform::display;

namespace {

constexpr std::uint32_t kOutline = 0x3b2415;
constexpr const char* kTitleFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
Rgb rgb(std::uint32_t c) {
    return {double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255)};
}
// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it within that
// range.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage (0..1) of the pixel centred at (x, y) by a rounded rectangle, antialiased over one pixel.
double roundedCoverage(double x, double y, double left, double top, double w, double h, double radius) {
    // The clamps find the nearest point of the rectangle shrunk by the radius, and the distance to
    // it less the radius is negative inside the shape. A pixel centre on the edge gets 0.5, one
    // half a pixel inside gets 1 and one half a pixel outside gets 0. Both sides must be at least
    // twice the radius, or the clamp bounds would cross.
    const double cx = std::clamp(x, left + radius, left + w - radius);
    const double cy = std::clamp(y, top + radius, top + h - radius);
    const double d = std::hypot(x - cx, y - cy) - radius;
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// A rounded plate in the interface's manner: the dark warm outline, a face that is lighter at the top
// and darker at the bottom, and a thin highlight along the top edge. `drop` moves the face down within
// the picture (the pressed frame of a button); the picture keeps its size.
platform::Bitmap plate(int w, int h, double radius, std::uint32_t face, double outline, int drop = 0) {
    platform::Bitmap image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    const Rgb edge = rgb(kOutline);
    const Rgb base = rgb(face);
    const Rgb top = mix(base, {255, 255, 255}, 0.28);
    const Rgb bottom = mix(base, {0, 0, 0}, 0.22);
    // The body is 4 shorter than the picture, so a drop of up to 4 is not cut off. A button of
    // height 96 has a body of 92, and a drop of 3 ends it at 95.
    const double bodyH = h - 4.0;  // room for the drop
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5;
            // Taking the drop off the sample position moves the whole shape down by that much.
            const double py = y + 0.5 - drop;
            const double outer = roundedCoverage(px, py, 0, 0, w, bodyH, radius);
            // Pixels outside the shape keep the zeros from assign() and stay fully transparent.
            if (outer <= 0)
                continue;
            // Reducing the radius by the outline keeps the border equally wide round the corners:
            // 30 with an outline of 3 gives 27.
            const double inner = roundedCoverage(px, py, outline, outline, w - 2 * outline,
                                                 bodyH - 2 * outline, radius - outline);
            // t runs from 0 at the top of the face to 1 at its bottom, with the plain face colour
            // halfway. For a button the face is 92 - 6 = 86 high, so py = 46 gives 43 / 86 = 0.5.
            // The lower bound of 1 prevents division by zero on a very low plate.
            const double t = std::clamp((py - outline) / std::max(1.0, bodyH - 2 * outline), 0.0, 1.0);
            Rgb fill = t < 0.5 ? mix(top, base, t * 2) : mix(base, bottom, (t - 0.5) * 2);
            // The highlight fades out over 4 pixels: half a pixel below the outline it adds 0.25 *
            // 0.875, about 22 percent white.
            if (py - outline < 4)
                fill = mix(fill, {255, 255, 255}, 0.25 * (1 - (py - outline) / 4));
            const Rgb c = mix(edge, fill, inner);
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b));
            // Coverage goes into alpha alone; the colour is not multiplied by it.
            p[3] = static_cast<std::uint8_t>(std::lround(255 * outer));
        }
    }
    return image;
}

std::shared_ptr<display::Button> makeButton(const std::string& text, std::uint32_t face, float width) {
    const int w = static_cast<int>(width);
    const int h = 96;
    auto up = display::Texture::fromImage(plate(w, h, 30, face, 3));
    // The pressed state is the same plate with its face 3 pixels lower. The scale is held at 1
    // below, so this shift alone shows the press.
    auto down = display::Texture::fromImage(plate(w, h, 30, face, 3, 3));
    auto button = std::make_shared<display::Button>(up, text, down);
    button->setFontName(kTitleFont);
    button->setFontBold(true);
    button->setFontSize(34);
    button->setFontColor(0xFFFFFF);
    button->label().setAutoScale(true);
    button->setScaleWhenDown(1.0f);
    return button;
}

}  // namespace

// The box must be owned by a shared_ptr before build() runs, because build() calls
// shared_from_this().
std::shared_ptr<VelmoraRateBoxSprite> VelmoraRateBoxSprite::create(
    const platform::RatePromptExtension::Settings& texts, float designWidth, float designHeight,
    std::function<void(Answer)> onAnswer) {
    auto box = std::make_shared<VelmoraRateBoxSprite>();
    box->onAnswer_ = std::move(onAnswer);
    box->build(texts, designWidth, designHeight);
    return box;
}

void VelmoraRateBoxSprite::build(const platform::RatePromptExtension::Settings& texts, float designWidth,
                                 float designHeight) {
    dim_ = std::make_shared<display::Quad>(designWidth, designHeight, 0x000000);
    dim_->setAlpha(0.55f);
    dim_->setTouchable(true);  // the game below takes no touches while the box is up
    addChild(dim_);

    const float cardW = CARD_WIDTH;
    const float pad = 40;
    const float buttonW = cardW - 2 * pad;
    const float titleH = 70;
    const float messageH = 150;
    const float buttonH = 96;
    const float gap = 22;
    // The sum must match the steps of y below: 40 + 70 + 10 + 150 + 20 + 288 + 44 + 40 = 662. The
    // buttons then start at 290, 408 and 526, and the last ends at 622, leaving the lower pad of
    // 40.
    const float cardH = pad + titleH + 10 + messageH + 20 + 3 * buttonH + 2 * gap + pad;
    // The extra 4 make up for the strip plate() leaves free, so the visible card is exactly cardH
    // high.
    auto card = std::make_shared<display::Image>(display::Texture::fromImage(
        plate(static_cast<int>(cardW), static_cast<int>(cardH) + 4, 36, 0xFFF1D6, 4)));
    auto content = std::make_shared<display::Sprite>();
    // Whole units keep the card's pixels and text from falling between screen positions: a design
    // height of 1001 gives 169, not 169.5.
    content->setPosition(std::floor((designWidth - cardW) / 2), std::floor((designHeight - cardH) / 2));
    content->addChild(card);

    float y = pad;
    title_ = std::make_shared<display::TextField>(cardW - 2 * pad, titleH, texts.title, kTitleFont, 44,
                                                  0x5a3418, true);
    title_->setHAlign(display::HAlign::Center);
    title_->setVAlign(display::VAlign::Center);
    title_->setAutoScale(true);
    title_->setPosition(pad, y);
    content->addChild(title_);
    y += titleH + 10;

    message_ = std::make_shared<display::TextField>(cardW - 2 * pad, messageH, texts.message, kTitleFont, 32,
                                                    0x4a3222, false);
    message_->setHAlign(display::HAlign::Center);
    message_->setVAlign(display::VAlign::Center);
    message_->setAutoScale(true);
    message_->setPosition(pad, y);
    content->addChild(message_);
    y += messageH + 20;

    rate_ = makeButton(texts.rateLabel, 0x58b033, buttonW);
    remind_ = makeButton(texts.remindLabel, 0xf0962a, buttonW);
    decline_ = makeButton(texts.cancelLabel, 0xa08a74, buttonW);
    // The order of the pairs is the order of the buttons from top to bottom.
    for (const auto& [button, answer] : {std::pair{rate_, Answer::Rate}, std::pair{remind_, Answer::Remind},
                                         std::pair{decline_, Answer::Decline}}) {
        button->setPosition(pad, y);
        y += buttonH + gap;
        content->addChild(button);
        // The box owns its buttons, so a listener holding a strong reference back to it would keep
        // both alive for good.
        std::weak_ptr<VelmoraRateBoxSprite> self =
            std::static_pointer_cast<VelmoraRateBoxSprite>(shared_from_this());
        // Copied to a plain constant because a lambda cannot capture a structured binding before
        // C++20.
        const Answer a = answer;
        listeners_.push_back(button->addEventListener(display::Event::TRIGGERED, [self, a](display::Event&) {
            if (auto box = self.lock())
                box->answer(a);
        }));
    }
    addChild(content);
}

const std::shared_ptr<display::Button>& VelmoraRateBoxSprite::button(Answer answer) const {
    switch (answer) {
        case Answer::Rate:
            return rate_;
        case Answer::Remind:
            return remind_;
        case Answer::Decline:
            break;
    }
    return decline_;
}

void VelmoraRateBoxSprite::answer(Answer answer) {
    if (answered_)
        return;
    // Set before anything else, so a second tap or a nested call cannot report twice.
    answered_ = true;
    // dispose() takes the box off its parent and the callback may drop the owner's reference, so
    // this one keeps the object alive until the method returns.
    auto keep = std::static_pointer_cast<VelmoraRateBoxSprite>(shared_from_this());
    auto report = std::move(onAnswer_);
    onAnswer_ = nullptr;
    // Disposing before the report means the box is already off the stage when the callback runs
    // and perhaps shows another.
    dispose();
    if (report)
        report(answer);
}

// Disposing directly reports no answer. The removal passes false because the base call below does
// the disposing itself.
void VelmoraRateBoxSprite::dispose() {
    listeners_.clear();
    removeFromParent(false);
    Sprite::dispose();
}
