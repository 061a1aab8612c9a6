#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/FragmentFilter.h"

namespace platform::display {

// A blur of the picture, or a glow or drop shadow: the picture's outline, blurred, coloured and
// strengthened, drawn beneath the picture (the shadow moved by `distance` along `angle`, in degrees,
// clockwise from the x axis). Blur amounts are in pixels.
class BlurFilter : public FragmentFilter {
  public:
    enum class Kind { Blur, Glow, DropShadow };

    static std::shared_ptr<BlurFilter> blur(float blurX = 4, float blurY = 4);
    static std::shared_ptr<BlurFilter> glow(std::uint32_t color = 0xFF0000, float alpha = 1, float blurX = 6,
                                            float blurY = 6, float strength = 2);
    static std::shared_ptr<BlurFilter> dropShadow(float distance = 4, float angle = 45,
                                                  std::uint32_t color = 0x000000, float alpha = 1,
                                                  float blurX = 4, float blurY = 4, float strength = 1);

    explicit BlurFilter(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    float blurX = 4, blurY = 4;
    std::uint32_t color = 0;
    float alpha = 1;
    float strength = 1;
    float distance = 0;
    float angle = 45;

    int padding() const override;
    platform::Bitmap apply(const platform::Bitmap& source) const override;

  private:
    Kind kind_;
};

}  // namespace platform::display
