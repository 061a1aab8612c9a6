/*
 * Builds a blurred, glowing or shadowed copy of a bitmap, the same size as the source. Each route
 * ends in blur2d, which smooths one float channel in place, across and then down. A blur runs it
 * over alpha and the three colours; a glow or shadow runs it over a single alpha mask and lays the
 * picture on top. The spread therefore needs room inside the source bitmap, and padding() gives an
 * amount for it.
 */
#include "platform/display/BlurFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::display {

namespace {

// Three box passes along one axis approximate a Gaussian; `radius` is each pass's half width.
void boxBlur(std::vector<float>& ch, int w, int h, int radius, bool horizontal) {
    if (radius <= 0)
        return;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
    // The divisor stays 2 * radius + 1 where the window hangs over an edge, so outside pixels
    // count as zero and values fade there: with radius 1, a line of 9 9 9 becomes 6 9 6 after one
    // pass.
    const float norm = 1.f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                return horizontal ? ch[static_cast<std::size_t>(l) * w + i]
                                  : ch[static_cast<std::size_t>(i) * w + l];
            };
            for (int i = 0; i < n; ++i) line[static_cast<std::size_t>(i)] = at(i);
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                if (i >= 0 && i < n)
                    sum += line[static_cast<std::size_t>(i)];
            }
            // The window slides by adding the value ahead and dropping the one behind, so the cost
            // per pixel does not grow with the radius. Results go to `out` because the drop still
            // needs the original values.
            for (int i = 0; i < n; ++i) {
                out[static_cast<std::size_t>(i)] = sum * norm;
                const int add = i + radius + 1, drop = i - radius;
                if (add < n)
                    sum += line[static_cast<std::size_t>(add)];
                if (drop >= 0)
                    sum -= line[static_cast<std::size_t>(drop)];
            }
            for (int i = 0; i < n; ++i) at(i) = out[static_cast<std::size_t>(i)];
        }
    }
}

void blur2d(std::vector<float>& ch, int w, int h, float bx, float by) {
    // Half the blur, rounded, is the radius: 4 gives 2, a window of 5 pixels, and an amount below
    // 1 leaves that axis alone.
    boxBlur(ch, w, h, static_cast<int>(std::lround(bx / 2)), true);
    boxBlur(ch, w, h, static_cast<int>(std::lround(by / 2)), false);
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
}

}  // namespace

std::shared_ptr<BlurFilter> BlurFilter::blur(float bx, float by) {
    auto f = std::make_shared<BlurFilter>(Kind::Blur);
    f->blurX = bx;
    f->blurY = by;
    return f;
}

std::shared_ptr<BlurFilter> BlurFilter::glow(std::uint32_t color, float alpha, float bx, float by,
                                             float strength) {
    auto f = std::make_shared<BlurFilter>(Kind::Glow);
    f->color = color;
    f->alpha = alpha;
    f->blurX = bx;
    f->blurY = by;
    f->strength = strength;
    return f;
}

std::shared_ptr<BlurFilter> BlurFilter::dropShadow(float distance, float angle, std::uint32_t color,
                                                   float alpha, float bx, float by, float strength) {
    auto f = std::make_shared<BlurFilter>(Kind::DropShadow);
    f->distance = distance;
    f->angle = angle;
    f->color = color;
    f->alpha = alpha;
    f->blurX = bx;
    f->blurY = by;
    f->strength = strength;
    return f;
}

int BlurFilter::padding() const {
    // Three passes of half the blur each reach 1.5 times the blur: for 4, 3 * 2 = 6 pixels. A
    // shadow adds its whole distance, whatever its angle or sign.
    const int spread = static_cast<int>(std::ceil(std::max(blurX, blurY) * 1.5f));
    return spread + (kind_ == Kind::DropShadow ? static_cast<int>(std::ceil(std::abs(distance))) : 0);
}

platform::Bitmap BlurFilter::apply(const platform::Bitmap& src) const {
    const int w = src.width, h = src.height;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    platform::Bitmap out = src;
    if (kind_ == Kind::Blur) {
        // Blur premultiplied colours so transparent pixels do not bleed their colour.
        std::vector<float> ch[4];
        for (auto& c : ch) c.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const float a = src.rgba[i * 4 + 3];
            ch[3][i] = a;
            for (int c = 0; c < 3; ++c) ch[c][i] = src.rgba[i * 4 + static_cast<std::size_t>(c)] * a / 255.f;
        }
        for (auto& c : ch) blur2d(c, w, h, blurX, blurY);
        for (std::size_t i = 0; i < n; ++i) {
            const float a = ch[3][i];
            out.rgba[i * 4 + 3] = toByte(a);
            for (int c = 0; c < 3; ++c) {
                // Undoes the premultiplying: a colour of 200 at alpha 51 was stored as 40, and 40
                // * 255 / 51 gives 200 again. Zero alpha has no colour to recover and would divide
                // by zero.
                out.rgba[i * 4 + static_cast<std::size_t>(c)] = a > 0 ? toByte(ch[c][i] * 255.f / a) : 0;
            }
        }
        return out;
    }
    // The outline: the source's alpha, moved for a shadow, blurred and strengthened.
    int dx = 0, dy = 0;
    if (kind_ == Kind::DropShadow) {
        const double rad = angle * std::numbers::pi / 180.0;
        // Whole pixels only: distance 4 at 45 degrees is 2.83 each way, so the shadow moves 3
        // right and 3 down.
        dx = static_cast<int>(std::lround(distance * std::cos(rad)));
        dy = static_cast<int>(std::lround(distance * std::sin(rad)));
    }
    std::vector<float> shade(n, 0.f);
    for (int y = 0; y < h; ++y) {
        // Looks back from the target pixel to the one that casts on it; where that lies outside
        // the bitmap, the mask keeps its 0.
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= w)
                continue;
            shade[static_cast<std::size_t>(y) * w + x] =
                src.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4 + 3] / 255.f;
        }
    }
    blur2d(shade, w, h, blurX, blurY);
    const float cr = static_cast<float>((color >> 16) & 0xFF), cg = static_cast<float>((color >> 8) & 0xFF),
                cb = static_cast<float>(color & 0xFF);
    for (std::size_t i = 0; i < n; ++i) {
        // Strength is capped before alpha applies, so alpha stays the upper limit: a mask of 0.3
        // at strength 2 and alpha 0.5 gives 0.3.
        const float sa = std::clamp(shade[i] * strength, 0.f, 1.f) * std::clamp(alpha, 0.f, 1.f);
        const float a = src.rgba[i * 4 + 3] / 255.f;
        // The picture over its glow or shadow.
        const float outA = a + sa * (1 - a);
        out.rgba[i * 4 + 3] = toByte(outA * 255.f);
        const float under[3] = {cr, cg, cb};
        for (int c = 0; c < 3; ++c) {
            const float s = src.rgba[i * 4 + static_cast<std::size_t>(c)];
            // Dividing by outA returns to straight alpha: white at 0.5 over black at 0.5 has outA
            // 0.75 and colour 127.5 / 0.75 = 170.
            const float v = outA > 0 ? (s * a + under[c] * sa * (1 - a)) / outA : 0;
            out.rgba[i * 4 + static_cast<std::size_t>(c)] = toByte(v);
        }
    }
    return out;
}

}  // namespace platform::display
