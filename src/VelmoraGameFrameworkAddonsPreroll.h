#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "tavril/ViewRectangle.h"

namespace platform::display {
class DisplayObject;
class Image;
class Sprite;
}  // namespace platform::display

class AddonsDepositary;
class VelmoraGameFrameworkAddonsLoaders;
class VelmoraGameFrameworkAddonsPlatform;
class VelmoraGameFrameworkAddonsViewport;

// The preroll view on the native layer: the preroll picture fitted as the design space is, its loading bar
// following the depositaries' progress, and the border picture in the bars beside the design space. It
// keeps the add-ons' own pictures, which the bar is drawn from.
class VelmoraGameFrameworkAddonsPreroll {
  public:
    // A preroll or border picture: a package path, a decoded picture, or nothing.
    using PictureSource = std::variant<std::monostate, std::string, std::shared_ptr<const platform::Bitmap>>;
    // Told how many start-up steps are done each time some are (the picture and the border count one each).
    using StepsDone = std::function<void(std::uint32_t steps)>;

    VelmoraGameFrameworkAddonsPreroll(const VelmoraGameFrameworkAddonsPlatform& platform,
                                      VelmoraGameFrameworkAddonsViewport& viewport,
                                      VelmoraGameFrameworkAddonsLoaders& loaders, StepsDone stepsDone);
    ~VelmoraGameFrameworkAddonsPreroll();

    void setNativeStage(std::weak_ptr<platform::display::DisplayObject> layer) {
        nativeStage_ = std::move(layer);
    }
    // Shows the picture and the border (the web build shows neither: both steps are done at once).
    void show(PictureSource preroll, PictureSource border);
    // Makes the add-ons' own pictures.
    void makeDepositary();
    const std::shared_ptr<AddonsDepositary>& depositary() const { return depositary_; }

    // Removes the picture and its bar (the border stays); a picture still loading is dropped on arrival.
    void clear();
    std::shared_ptr<platform::display::Image> picture() const { return picture_; }
    std::shared_ptr<platform::display::Sprite> bar() const { return bar_; }

  private:
    void loadPicture(const PictureSource& source,
                     std::function<void(std::shared_ptr<const platform::Bitmap>)> use);
    void place(std::shared_ptr<const platform::Bitmap> picture);
    void fillBar();
    void drawBorder(std::shared_ptr<const platform::Bitmap> picture);
    void onProgress(double progress);
    void remove();
    std::shared_ptr<platform::display::Sprite> nativeStage() const;

    const VelmoraGameFrameworkAddonsPlatform& platform_;
    VelmoraGameFrameworkAddonsViewport& viewport_;
    VelmoraGameFrameworkAddonsLoaders& loaders_;
    StepsDone stepsDone_;
    std::weak_ptr<platform::display::DisplayObject> nativeStage_;
    std::shared_ptr<AddonsDepositary> depositary_;
    std::shared_ptr<platform::display::Image> picture_;
    std::shared_ptr<platform::display::Sprite> bar_;
    std::shared_ptr<platform::display::Sprite> barFill_;  // the bar's child "begun"
    std::function<void(double)> barClip_;                 // moves the fill, showing its part in the window
    double fillWidth_ = 0;
    std::vector<std::shared_ptr<platform::display::Image>> borders_;
    bool cleared_ = false;
    platform::Connection progress_;
    platform::Connection depositaryComplete_;
    platform::Lifetime life_;
};
