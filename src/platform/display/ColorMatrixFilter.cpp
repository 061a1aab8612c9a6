/*
 * Recolours a bitmap by passing each pixel through one 4 x 5 matrix. The adjust methods build a
 * matrix and hand it to concat, which folds it into the stored one, so a chain of adjustments
 * costs a single multiplication per pixel in apply. Rounding and clamping happen only there, at
 * the end of the chain.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>

namespace platform::display {

namespace {
constexpr float kLumR = 0.299f, kLumG = 0.587f, kLumB = 0.114f;
const ColorMatrixFilter::Matrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}  // namespace

ColorMatrixFilter::ColorMatrixFilter() : m_(kIdentity) {}

void ColorMatrixFilter::reset() {
    m_ = kIdentity;
}

void ColorMatrixFilter::concat(const Matrix& n) {
    Matrix out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float v = 0;
            // Row `n` times column `m_`, with an implied last row of 0 0 0 0 1, which is why only
            // column 4 adds n's own offset. An offset of 50 followed by a halving matrix becomes
            // 25.
            for (int k = 0; k < 4; ++k) v += n[row * 5 + k] * m_[k * 5 + col];
            if (col == 4)
                v += n[row * 5 + 4];
            out[row * 5 + col] = v;
        }
    }
    m_ = out;
}

void ColorMatrixFilter::adjustSaturation(float s) {
    // The weights add up to 1, so greys keep their value. At s = -1, sat is 0 and the three rows
    // become equal, which gives grey; at s = 0, inv is 0 and the matrix is the identity.
    const float sat = s + 1, inv = 1 - sat;
    const float ir = inv * kLumR, ig = inv * kLumG, ib = inv * kLumB;
    concat({ir + sat, ig, ib, 0, 0, ir, ig + sat, ib, 0, 0, ir, ig, ib + sat, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(float s) {
    const float o = s * 255;
    concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

platform::Bitmap ColorMatrixFilter::apply(const platform::Bitmap& source) const {
    platform::Bitmap out = source;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const float in[4] = {static_cast<float>(source.rgba[i]), static_cast<float>(source.rgba[i + 1]),
                             static_cast<float>(source.rgba[i + 2]), static_cast<float>(source.rgba[i + 3])};
        for (int row = 0; row < 4; ++row) {
            const float* r = &m_[static_cast<std::size_t>(row) * 5];
            const float v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
            out.rgba[i + static_cast<std::size_t>(row)] =
                static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
        }
    }
    return out;
}

}  // namespace platform::display
