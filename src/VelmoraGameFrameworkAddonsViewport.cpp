/*
 * Fits the design space onto a window or screen and works out which part of it stays visible. Each
 * fitting goes through fitted, which settles the orientation and hands the sizes to
 * transformViewPort, and the result is remembered for the time the window has no area.
 * updateViewPort passes the fitting to the display layer, and edges later reads the layer's
 * viewport back and converts it to design units. Resolution and scale mode are shared by these
 * steps, so a change to either reaches the layer only with the next updateViewPort.
 */
#include "VelmoraGameFrameworkAddonsViewport.h"

#include <algorithm>
#include <cmath>

#include "VelmoraGameFrameworkAddonsPlatform.h"
#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/IDisplayLayer.h"

using namespace addons_support;

VelmoraGameFrameworkAddonsViewport::VelmoraGameFrameworkAddonsViewport(
    VelmoraGameFrameworkAddonsPlatform& platform)
    : platform_(platform) {}

// The result is in window pixels, centred, and keeps the design's proportions. With a 1024x768
// design in a 1280x720 window, sx is 0.8 and sy about 1.067. Show-all divides by the larger,
// giving 960x720 at x 160, with bars at the sides. No-border divides by the smaller, giving
// 1280x960 at y -120, so the top and bottom are cut off.
ViewRectangle VelmoraGameFrameworkAddonsViewport::transformViewPort(double width, double height) const {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before any division.
    if (!(width > 0) || !(height > 0) || !(resolution_.width > 0) || !(resolution_.height > 0))
        return {};
    const double sx = resolution_.width / width;
    const double sy = resolution_.height / height;
    const double s = scaleMode_ == SCALE_NO_BORDER ? std::min(sx, sy) : std::max(sx, sy);
    const double vw = resolution_.width / s;
    const double vh = resolution_.height / s;
    const double x = (width - vw) / 2;
    const double y = (height - vh) / 2;
    return {roundHalfUp(x), roundHalfUp(y), roundHalfUp(vw), roundHalfUp(vh)};
}

ViewRectangle VelmoraGameFrameworkAddonsViewport::fitted(int width, int height, bool asPortrait,
                                                         ViewRectangle& last) {
    if (width <= 0 || height <= 0)
        return last;  // minimised: keep what was fitted before
    // A windowed screen is fitted in its real shape. Otherwise the sides are reordered to suit the
    // orientation, so 1280x720 reported in portrait is fitted as 720x1280.
    if (windowedScreen_) {
        last = transformViewPort(width, height);
        return last;
    }
    int w = std::min(width, height);
    int h = std::max(width, height);
    if (!asPortrait)
        std::swap(w, h);
    last = transformViewPort(w, h);
    return last;
}

// Both bounds are inclusive: 768x1024 has a tallness of 4/3 and fills the window without borders,
// while 1280x720 has 0.5625 and is shown whole.
std::string VelmoraGameFrameworkAddonsViewport::windowedScaleMode(int width, int height) {
    if (width <= 0 || height <= 0)
        return SCALE_SHOW_ALL;
    const double tallness = static_cast<double>(height) / width;
    const bool designShaped = tallness <= 1363.0 / 768.0 && tallness >= 4.0 / 3.0;
    return designShaped ? SCALE_NO_BORDER : SCALE_SHOW_ALL;
}

ViewRectangle VelmoraGameFrameworkAddonsViewport::viewPortFillScreen() {
    return fitted(platform_.fullScreenWidth(), platform_.fullScreenHeight(), !platform_.landscape(),
                  lastFillScreen_);
}

ViewRectangle VelmoraGameFrameworkAddonsViewport::viewPortStage() {
    const platform::NativeStage* stage = platform_.stage();
    return fitted(stage ? stage->width() : 0, stage ? stage->height() : 0, platform_.portrait(), lastStage_);
}

ViewRectangle VelmoraGameFrameworkAddonsViewport::screenViewPort() {
    return platform_.isAir() ? viewPortFillScreen() : viewPortStage();
}

// Computed on the first call and kept, so a later change of orientation doesn't alter it.
ViewRectangle VelmoraGameFrameworkAddonsViewport::viewPort() {
    if (!deviceViewPort_) {
        double w = platform_.iPad() ? 384 : 320;
        double h = platform_.iPad() ? 512 : 480;
        if (platform_.landscape())
            std::swap(w, h);
        deviceViewPort_ = ViewRectangle{0, 0, w, h};
    }
    return *deviceViewPort_;
}

void VelmoraGameFrameworkAddonsViewport::updateViewPort(IDisplayLayer* layer) {
    if (!layer)
        return;
    layer->setStageSize(resolution_.width, resolution_.height);
    if (platform::NativeStage* stage = platform_.stage())
        stage->setScaleMode("noScale");
    // An empty fitting is not passed on, which leaves the layer's previous viewport in place.
    const ViewRectangle v = screenViewPort();
    if (v.width > 0 && v.height > 0)
        layer->setViewport(v);
}

VelmoraGameFrameworkAddonsViewport::Edges VelmoraGameFrameworkAddonsViewport::edges(
    const IDisplayLayer* layer) {
    const ViewRectangle& r = resolution_;
    if (layer) {
        const ViewRectangle v = layer->viewport();
        if (v.width > 0 && v.height > 0) {
            Edges e{};
            // A negative offset means the design overflows the window. With y -120, height 960 and
            // a design height of 768, top is 96 and bottom 672. With no overflow the edges are 0
            // and the full design size.
            e.top = v.y < 0 ? std::fabs(v.y) * r.height / v.height : 0;
            e.bottom =
                v.y < 0 ? (v.height - std::fabs(v.y)) * r.height / v.height : v.height * r.height / v.height;
            e.left = v.x < 0 ? std::fabs(v.x) * r.width / v.width : 0;
            e.right = v.x < 0 ? (v.width - std::fabs(v.x)) * r.width / v.width : v.width * r.width / v.width;
            lastEdges_ = e;
            return e;
        }
    }
    if (lastEdges_)
        return *lastEdges_;
    return Edges{0, r.height, 0, r.width};
}

double VelmoraGameFrameworkAddonsViewport::getScale(bool) const {
    return 1;
}

// The flag has no effect; each '@' becomes "x2", so "a@.png" gives "ax2.png".
std::string VelmoraGameFrameworkAddonsViewport::getPathByScale(std::string path, bool) const {
    std::string out;
    out.reserve(path.size() + 4);
    for (char c : path) {
        if (c == '@') {
            out += "x2";
        } else {
            out += c;
        }
    }
    return out;
}
