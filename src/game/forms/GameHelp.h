#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

class LevelStructure;

// The hint pictures of a level: the children of the hint template "AssetHelp<help_index>" whose names
// hold "help", each the first picture of its class name, placed where the template puts it, just above
// the container's first child (a later picture under an earlier one). With a pause they fade in after it,
// with a show time they fade out that long after; the counts are display frames, not scaled. Nothing is
// shown for help_index 0. No fade outlives dispose().
class GameHelp {
  public:
    GameHelp(std::shared_ptr<platform::display::Sprite> container, const LevelStructure& level);
    ~GameHelp();
    GameHelp(const GameHelp&) = delete;
    GameHelp& operator=(const GameHelp&) = delete;

    // Removes and disposes the pictures; pending fades do nothing from then on.
    void dispose();

    const std::vector<std::shared_ptr<platform::display::Image>>& pictures() const { return pictures_; }

  private:
    void schedule(const std::shared_ptr<platform::display::Image>& picture, int pause, int show);
    void fadeOutLater(const std::shared_ptr<platform::display::Image>& picture, int show);

    std::weak_ptr<platform::display::Sprite> container_;
    std::vector<std::shared_ptr<platform::display::Image>> pictures_;
    platform::Lifetime life_;
};
