#pragma once

#include <array>

#include "platform/display/FragmentFilter.h"

namespace platform::display {

// A 4 x 5 colour matrix applied to every pixel (straight alpha):
//   R' = m[0]*R + m[1]*G + m[2]*B + m[3]*A + m[4], and likewise G' (m[5..9]), B' (m[10..14]),
//   A' (m[15..19]); channels and offsets in 0..255.
class ColorMatrixFilter : public FragmentFilter {
  public:
    using Matrix = std::array<float, 20>;

    ColorMatrixFilter();  // identity
    explicit ColorMatrixFilter(const Matrix& m) : m_(m) {}

    const Matrix& matrix() const { return m_; }
    void setMatrix(const Matrix& m) { m_ = m; }
    void reset();
    // Applies `m` after the current matrix.
    void concat(const Matrix& m);
    // -1 grey, 0 unchanged, above 0 more saturated.
    void adjustSaturation(float s);
    // -1 black, 0 unchanged, 1 white (adds s * 255 to each colour channel).
    void adjustBrightness(float s);

    platform::Bitmap apply(const platform::Bitmap& source) const override;

  private:
    Matrix m_;
};

}  // namespace platform::display
