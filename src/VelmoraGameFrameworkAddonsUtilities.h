#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Signal.h"

namespace platform {
struct Bitmap;
}
class IDisplayLayer;

// The add-ons' small helpers: colours, time texts, the stage colour fade, the browser and the memory trace.
class VelmoraGameFrameworkAddonsUtilities {
  public:
    struct Rgb {
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
        bool operator==(const Rgb&) const = default;
    };
    static std::uint32_t extractRed(std::uint32_t c) { return (c >> 16) & 255u; }
    static std::uint32_t extractGreen(std::uint32_t c) { return (c >> 8) & 255u; }
    static std::uint32_t extractBlue(std::uint32_t c) { return c & 255u; }
    static std::uint32_t combineRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return (r << 16) | (g << 8) | b;
    }
    static std::uint32_t rgbToHex(double r, double g, double b);
    static Rgb hexToRgb(std::uint32_t c) { return {extractRed(c), extractGreen(c), extractBlue(c)}; }
    static std::uint32_t brightenColor(std::uint32_t c, double percent);
    static std::uint32_t darkenColor(std::uint32_t c, double percent);
    static std::uint32_t getColorAverage(const platform::Bitmap& picture);

    // The fade on that layer's frames; nothing (but the one under way cancelled) without a layer.
    void changeStageColor(IDisplayLayer* layer, std::uint32_t from, std::uint32_t to, int frames,
                          std::function<void()> onComplete);
    void stopFade() { fade_.disconnect(); }

    static std::string getTimeFormat(double seconds, int detailLevel);
    static std::string getTimeFormatMinures(double seconds, int detailLevel);

    static void getUrl(const std::string& address);
    static void traceMemory();

  private:
    platform::Connection fade_;
};
