/*
 * Builds a safe and, for the variants that ask for it, its smoke. create attaches the adapter and
 * prepares hidden clips, useAdditionalElements reveals them, and destroy releases them before the
 * base class tears down the element. The smoke_ list is shared by these steps and holds just the
 * clips that were really made.
 */
#include "view/levelElements/mainroad/LevelElementSafe.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "tavril/VelmoraEnvironment.h"
#include "utils/ScreensManager.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace {
// Where the three puffs stand: from half the safe's width less 40, the middle one higher.
constexpr float kSmokeX[LevelElementSafe::SMOKE_CLIPS] = {0, 35, 70};
constexpr float kSmokeY[LevelElementSafe::SMOKE_CLIPS] = {-40, -55, -40};
constexpr float kSmokeLeft = 40;
}  // namespace

void LevelElementSafe::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    setAnimationClassName("AnimationSafe");
    if (!adapter())
        setAdapter(AdapterRegistry::make("AdapterLevelElementSafe",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
    // The empty check keeps a repeated create from stacking a second set of puffs.
    if (smokes_ && smoke_.empty())
        createSmoke();
}

void LevelElementSafe::createSmoke() {
    // For a width of 100, x0 is 50 - 40 = 10, so the puffs stand at x = 10, 45 and 80.
    const float x0 = width() / 2 - kSmokeLeft;
    const auto& random = VelmoraEnvironment::current().random;
    for (int i = 0; i < SMOKE_CLIPS; ++i) {
        auto clip = ScreensManager::getInstance().getGameElementMCByName("AssetChickenSmoke");
        // Clips made before a failed lookup stay in smoke_; the other methods loop over the list
        // and not over SMOKE_CLIPS, so a short list works.
        if (!clip)
            return;
        // The display layer's own rate for a new clip.
        clip->setFps(12);
        addChild(clip);
        clip->setPosition(x0 + kSmokeX[i], kSmokeY[i]);
        const double u = random ? random() : 0;
        const int w = static_cast<int>(std::floor(u * clip->numFrames()));
        // With 40 frames, u = 0.5 gives w = 20 and frame 19; u = 0 gives w = 0, which max keeps
        // from becoming -1.
        clip->setCurrentFrame(std::max(0, w - 1));
        if (auto* s = stage())
            s->juggler().add(clip);
        clip->setVisible(false);
        smoke_.push_back(std::move(clip));
    }
}

void LevelElementSafe::useAdditionalElements(const NotificationBody&) {
    for (const auto& clip : smoke_) {
        clip->setVisible(true);
        clip->play();
    }
}

void LevelElementSafe::destroy(bool removeFromStage) {
    // Taking the list out first leaves the member empty, so a second destroy finds no clips to
    // release.
    auto smoke = std::move(smoke_);
    smoke_.clear();
    for (const auto& clip : smoke) {
        // The juggler is reached through the clip's stage, so this must come before
        // removeFromParent, which cuts that link.
        if (auto* s = clip->stage())
            s->juggler().remove(clip.get());
        clip->removeFromParent(true);
    }
    LevelElement::destroy(removeFromStage);
}
