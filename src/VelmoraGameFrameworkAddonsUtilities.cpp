/*
 * Offers colour arithmetic, a stage colour fade driven by frames, time formatting, the opening of
 * addresses and a memory log. The colour methods split a packed colour into channels, treat each
 * alone and join them with combineRGB. The fade keeps its frame connection in fade_, so starting
 * another one replaces it.
 */
#include "VelmoraGameFrameworkAddonsUtilities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/base/Bitmap.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

using namespace addons_support;

std::uint32_t VelmoraGameFrameworkAddonsUtilities::rgbToHex(double r, double g, double b) {
    auto cut = [](double v) {
        // Cuts the fraction, and turns NaN and infinity into 0. The step through a signed 64-bit
        // type gives small negative values a defined wrap-around, which a direct conversion to
        // unsigned would not.
        return std::isfinite(v) ? static_cast<std::uint32_t>(static_cast<std::int64_t>(v)) : 0u;
    };
    return combineRGB(cut(r), cut(g), cut(b));
}

namespace {
double clampPercent(double percent) {
    // Tested first because NaN fails every comparison and would pass through the clamp.
    if (std::isnan(percent))
        return 0;
    return std::clamp(percent, 0.0, 100.0);
}
}  // namespace

// Moves each channel towards 255 by the given share of the remaining distance: 100 at 50 percent
// gives 100 + 77.5, rounded to 178.
std::uint32_t VelmoraGameFrameworkAddonsUtilities::brightenColor(std::uint32_t c, double percent) {
    const double p = clampPercent(percent);
    auto ch = [p](std::uint32_t v) {
        return static_cast<std::uint32_t>(roundHalfUp(v + (255.0 - v) * p / 100));
    };
    return combineRGB(ch(extractRed(c)), ch(extractGreen(c)), ch(extractBlue(c)));
}

std::uint32_t VelmoraGameFrameworkAddonsUtilities::darkenColor(std::uint32_t c, double percent) {
    const double p = clampPercent(percent);
    // Scales the channel towards 0: 101 at 50 percent gives 50.5, rounded to 51.
    auto ch = [p](std::uint32_t v) { return static_cast<std::uint32_t>(roundHalfUp(v * (1 - p / 100))); };
    return combineRGB(ch(extractRed(c)), ch(extractGreen(c)), ch(extractBlue(c)));
}

std::uint32_t VelmoraGameFrameworkAddonsUtilities::getColorAverage(const platform::Bitmap& picture) {
    if (picture.empty())
        return 0;
    std::uint64_t r = 0, g = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Samples a grid of 5 by 5 points. A width of 100 gives columns 0, 20, 40, 60 and 80;
            // a width of 2 gives 0, 0, 0, 1, 1, so small pictures repeat pixels but stay in range.
            const int x = static_cast<int>(static_cast<double>(i) * picture.width / 5);
            const int y = static_cast<int>(static_cast<double>(j) * picture.height / 5);
            const std::uint32_t rgba = picture.pixel(x, y);
            r += (rgba >> 24) & 255u;
            g += (rgba >> 16) & 255u;
            b += (rgba >> 8) & 255u;
        }
    }
    return combineRGB(static_cast<std::uint32_t>(r / 25), static_cast<std::uint32_t>(g / 25),
                      static_cast<std::uint32_t>(b / 25));
}

void VelmoraGameFrameworkAddonsUtilities::changeStageColor(IDisplayLayer* layer, std::uint32_t from,
                                                           std::uint32_t to, int frames,
                                                           std::function<void()> onComplete) {
    // Ends a fade still running, even if the new layer is null; the completion of the ended fade
    // is not called.
    fade_.disconnect();
    if (!layer)
        return;
    layer->setColor(from);
    struct Fade {
        double r, g, b, dr, dg, db;
        int left;
        std::function<void()> done;
    };
    // A count of zero or less becomes one step, which avoids a division by zero. The channels are
    // kept as doubles so that small steps add up: 10 levels over 4 frames are 2.5 a frame.
    const double n = frames > 0 ? frames : 1;
    auto fade = std::make_shared<Fade>(Fade{
        double(extractRed(from)), double(extractGreen(from)), double(extractBlue(from)),
        (double(extractRed(to)) - extractRed(from)) / n, (double(extractGreen(to)) - extractGreen(from)) / n,
        (double(extractBlue(to)) - extractBlue(from)) / n, frames > 0 ? frames : 1, std::move(onComplete)});
    fade_ = layer->frames().connect([this, layer, fade] {
        // Frames during which the layer is not running do not count towards the fade.
        if (!layer->isRunning())
            return;
        fade->r += fade->dr;
        fade->g += fade->dg;
        fade->b += fade->db;
        auto cut = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
        layer->setColor(combineRGB(cut(fade->r), cut(fade->g), cut(fade->b)));
        if (--fade->left > 0)
            return;
        // Taken out and disconnected before the call, so that a completion which starts another
        // fade does not have its new connection cut.
        auto done = std::move(fade->done);
        fade_.disconnect();
        if (done) {
            try {
                done();
            } catch (...) {
                // The fade's completion cannot fail it.
            }
        }
    });
}

// For 3725 seconds, level 2 gives 1:02:05, level 1 gives 2:05 with the hour left out, and level 0
// gives 5.
std::string VelmoraGameFrameworkAddonsUtilities::getTimeFormat(double seconds, int detailLevel) {
    const long t = static_cast<long>(std::floor(seconds));
    const long h = t / 3600;
    const long m = (t - 3600 * h) / 60;
    const long s = t - 3600 * h - 60 * m;
    std::string out;
    if (detailLevel == 2)
        out += std::to_string(h) + ":";
    if (detailLevel >= 1)
        out += (detailLevel == 2 ? twoDigits(m) : std::to_string(m)) + ":";
    out += detailLevel >= 1 ? twoDigits(s) : std::to_string(s);
    return out;
}

// Splits the time as getTimeFormat does but leaves out the hour at every level; level 2 only pads
// the minutes, so 3725 seconds give 02:05.
std::string VelmoraGameFrameworkAddonsUtilities::getTimeFormatMinures(double seconds, int detailLevel) {
    const long t = static_cast<long>(std::floor(seconds));
    const long h = t / 3600;
    const long m = (t - 3600 * h) / 60;
    const long s = t - 3600 * h - 60 * m;
    std::string out;
    if (detailLevel >= 1)
        out += (detailLevel == 2 ? twoDigits(m) : std::to_string(m)) + ":";
    out += detailLevel >= 1 ? twoDigits(s) : std::to_string(s);
    return out;
}

void VelmoraGameFrameworkAddonsUtilities::getUrl(const std::string& address) {
    if (!platform::openUrl(address))
        VelmoraTraceModule::instance().log({"Error getUrl!"});
}

void VelmoraGameFrameworkAddonsUtilities::traceMemory() {
    const auto memory = VelmoraEnvironment::current().memory();
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"------------"});
    trace.log({"freeMemory", memory.freeBytes / 1024});
    trace.log({"totalMemory", memory.totalBytes / 1024});
    // The share of the total that is free, in whole percent; a total of 0 logs 0 and skips the
    // division.
    trace.log({"%", memory.totalBytes > 0 ? roundHalfUp(100 * memory.freeBytes / memory.totalBytes) : 0.0});
    trace.log({"------------"});
}
