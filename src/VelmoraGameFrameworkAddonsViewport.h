#pragma once

#include <optional>
#include <string>

#include "tavril/ViewRectangle.h"

class IDisplayLayer;
class VelmoraGameFrameworkAddonsPlatform;

// The design space fitted onto the screen: the fitting mode, the viewport for the screen or the native
// stage, the display layer's viewport set from it, and the visible edges of the design space.
class VelmoraGameFrameworkAddonsViewport {
  public:
    static constexpr const char* SCALE_SHOW_ALL = "all";
    static constexpr const char* SCALE_NO_BORDER = "no_border";

    explicit VelmoraGameFrameworkAddonsViewport(VelmoraGameFrameworkAddonsPlatform& platform);

    const ViewRectangle& resolution() const { return resolution_; }
    void setResolution(const ViewRectangle& r) { resolution_ = r; }
    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string mode) { scaleMode_ = std::move(mode); }
    void setWindowedScreen(bool windowed) { windowedScreen_ = windowed; }
    bool windowedScreen() const { return windowedScreen_; }
    static std::string windowedScaleMode(int width, int height);

    ViewRectangle transformViewPort(double width, double height) const;
    ViewRectangle viewPortFillScreen();
    ViewRectangle viewPortStage();
    // The fitting the screen shows: the full screen on the phone and tablet build, the stage on the web.
    ViewRectangle screenViewPort();
    ViewRectangle viewPort();
    void updateViewPort(IDisplayLayer* layer);

    struct Edges {
        double top, bottom, left, right;
    };
    // From the layer's viewport; while it has no area (or there is no layer) the last edges stay.
    Edges edges(const IDisplayLayer* layer);

    double getScale(bool lowResolution = false) const;
    std::string getPathByScale(std::string path, bool lowResolution = false) const;

  private:
    ViewRectangle fitted(int width, int height, bool asPortrait, ViewRectangle& last);

    VelmoraGameFrameworkAddonsPlatform& platform_;
    ViewRectangle resolution_{0, 0, 1024, 768};
    std::string scaleMode_ = SCALE_SHOW_ALL;
    bool windowedScreen_ = false;
    ViewRectangle lastFillScreen_;
    ViewRectangle lastStage_;
    std::optional<ViewRectangle> deviceViewPort_;
    std::optional<Edges> lastEdges_;
};
