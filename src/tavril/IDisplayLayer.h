#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Signal.h"
#include "tavril/ILogAreaView.h"
#include "tavril/ViewRectangle.h"

// What the framework needs of the GPU display layer (`tavril`): its viewport and stage size, whether it
// runs, and its frame pulse. The application adapts the real display layer to it; tests use a fake.
class IDisplayLayer {
  public:
    virtual ~IDisplayLayer() = default;

    // The display layer's version text (logged in the add-ons' banner).
    virtual std::string version() const = 0;

    // The viewport: where the stage is drawn in the window, in window pixels; it may reach beyond the
    // window on two sides.
    virtual ViewRectangle viewport() const = 0;
    virtual void setViewport(const ViewRectangle& viewport) = 0;

    // The stage's logical size, so that display-layer coordinates are design units.
    virtual void setStageSize(double width, double height) = 0;
    virtual double stageWidth() const = 0;
    virtual double stageHeight() const = 0;
    // Whether the layer has its stage yet (it has from the first GPU context on).
    virtual bool hasStage() const = 0;

    virtual bool isRunning() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Renders one frame of the stage as it stands, also when nothing changed (the picture after a return
    // from the background).
    virtual void renderFrame() = 0;

    // The stage's background colour (0xRRGGBB).
    virtual void setColor(std::uint32_t rgb) = 0;

    // The content scale factor of the GPU surface (1 on the desktop).
    virtual double contentScaleFactor() const = 0;

    // One pulse per display-layer frame (the layer's enter-frame). Delays counted in display frames hang
    // on it; a frame while the layer is not running does not count for them.
    virtual platform::Signal<>& frames() = 0;

    // Makes the on-screen log area on top of the stage at y = 0: a black backdrop quad of width by height
    // and over it a touchable text field of (width - 20) by height with white text that does not scale to
    // fit. Null when there is no stage.
    virtual std::unique_ptr<ILogAreaView> createLogArea(double width, double height) = 0;
};
