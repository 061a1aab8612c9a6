/*
 * Builds a level's hint pictures from a stored template and runs their fades on the framework's
 * delayed calls. The constructor does the set-up: it turns the level's numbers into frame counts,
 * makes an image for each fitting child and hands it to schedule, which leads on to fadeOutLater.
 * Delayed steps hold the picture weakly and are tied to life_, so ending life_ cuts the chain
 * wherever it stands. A missing template or picture is logged and costs the level only that hint.
 */
#include "game/forms/GameHelp.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/depositary/GameFormDepositary.h"
#include "game/forms/GameFormTools.h"
#include "game/games/LevelStructure.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace display = platform::display;
namespace tween = platform::display::tween;

namespace {

constexpr int kFade = 30;

// Rounds to the nearest whole count, so 2.5 gives 3 and 0.4 gives 0. Negative, infinite and NaN
// values give 0, which is read as no hint, no pause or no fade-out.
int frameCount(double value) {
    return std::isfinite(value) && value > 0 ? static_cast<int>(std::floor(value + 0.5)) : 0;
}

}  // namespace

GameHelp::GameHelp(std::shared_ptr<display::Sprite> container, const LevelStructure& level)
    : container_(container) {
    const int index = frameCount(level.help_index());
    if (index <= 0)
        return;
    auto& framework = VelmoraGameFramework::instance();
    const std::string name = "AssetHelp" + std::to_string(index);
    auto record = framework.depositary().getVirtualDisplayObjectByName(name);
    if (!record || record->childrens().empty()) {
        VelmoraTraceModule::instance().log(
            {"Error Ini Help:", name, "the hint template is missing or empty"});
        return;
    }
    const int pause = frameCount(level.help_pause());
    const int show = frameCount(level.help_show());
    for (const auto& child : record->childrens()) {
        if (child->name().find("help") == std::string::npos)
            continue;
        // Caught per child, so one missing picture is logged and the others still appear.
        try {
            auto textures = framework.depositary().getTextures(GameFormDepositary::NAME, child->className());
            if (textures.empty() || !textures.front())
                throw std::runtime_error("no picture '" + child->className() + "'");
            auto picture = std::make_shared<display::Image>(textures.front());
            picture->setName(child->name());
            picture->setTouchable(false);
            const double x = std::isfinite(child->x()) ? child->x() : 0;
            const double y = std::isfinite(child->y()) ? child->y() : 0;
            picture->setPosition(static_cast<float>(x), static_cast<float>(y));
            if (!container)
                throw std::runtime_error("there is no container");
            // An empty container has no index 1 to insert at, so its first picture goes to index 0
            // and the following ones to index 1, directly above it.
            container->addChildAt(picture, std::min(1, container->numChildren()));
            pictures_.push_back(picture);
            schedule(picture, pause, show);
        } catch (const std::exception& error) {
            VelmoraTraceModule::instance().log({"Error Ini Help:", name, child->name(), error.what()});
        }
    }
}

GameHelp::~GameHelp() {
    dispose();
}

// With pause 60 and show 120 the fade-in starts at frame 60 and the fade-out at 180. The show time
// runs from the start of the fade-in, so 30 of those 120 frames are the fade itself.
void GameHelp::schedule(const std::shared_ptr<display::Image>& picture, int pause, int show) {
    if (pause != 0) {
        picture->setAlpha(0);
        std::weak_ptr<display::Image> weak = picture;
        VelmoraGameFramework::instance().delay(
            platform::guarded(
                life_.owner(),
                [this, weak, show] {
                    auto p = weak.lock();
                    if (!p || p->isDisposed())
                        return;
                    GameFormTools::tween(p, kFade, {{tween::Property::Alpha, 1}}, "easeOutSine");
                    fadeOutLater(p, show);
                }),
            static_cast<std::uint32_t>(pause));
    } else {
        fadeOutLater(picture, show);
    }
}

void GameHelp::fadeOutLater(const std::shared_ptr<display::Image>& picture, int show) {
    if (show == 0)
        return;
    std::weak_ptr<display::Image> weak = picture;
    VelmoraGameFramework::instance().delay(
        platform::guarded(life_.owner(),
                          [weak] {
                              auto p = weak.lock();
                              if (!p || p->isDisposed())
                                  return;
                              GameFormTools::tween(p, kFade, {{tween::Property::Alpha, 0}}, "easeOutSine");
                          }),
        static_cast<std::uint32_t>(show));
}

// The order matters: life_ ends first so that no delayed step can start a new fade, then running
// tweens are removed before their pictures are disposed. After an explicit call the destructor
// comes here again and finds an empty list.
void GameHelp::dispose() {
    life_.end();
    for (const auto& picture : pictures_) {
        GameFormTools::removeTweens(picture.get());
        picture->removeFromParent(true);
    }
    pictures_.clear();
}
