/*
 * Plays the intro as a chain of callbacks: runStep brings a pair in, endStep fades it out and
 * calls runStep with the next index, and an index past the last pair asks for the main menu. The
 * links are guarded by life_, so formClosed can break the chain between any two of them. Both
 * methods read their pictures from steps_, which has to stay filled while the chain runs.
 */
#include "game/forms/GameIntroSlidesForm.h"

#include "game/forms/GameFormTools.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"

namespace tween = platform::display::tween;

void GameIntroSlidesForm::formOpened() {
    steps_.clear();
    for (const auto& names : {std::vector<const char*>{"i1", "i2"}, std::vector<const char*>{"i3", "i4"}}) {
        std::vector<std::shared_ptr<platform::display::DisplayObject>> step;
        for (const char* name : names) {
            if (auto picture = getFormImageByName(name)) {
                picture->setAlpha(0);
                step.push_back(picture);
            }
        }
        // Pushed even when both pictures are missing; runStep passes over an empty pair.
        steps_.push_back(std::move(step));
    }
    VelmoraGameFramework::instance().delay(platform::guarded(life_.owner(), [this] { runStep(0); }),
                                           static_cast<std::uint32_t>(GameFormTools::frames(30)));
}

void GameIntroSlidesForm::runStep(std::size_t step) {
    if (step >= steps_.size()) {
        formAction("next_btn");
        return;
    }
    const auto& pictures = steps_[step];
    if (pictures.empty()) {
        endStep(step);
        return;
    }
    const auto& random = VelmoraEnvironment::current().random;
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        const auto& picture = pictures[j];
        // The layout position is the goal of the slide. A picture laid out at 100 jumps, unseen at
        // alpha 0, to 600 or -400 and moves back to 100; without a random source it comes from the
        // left.
        const float x = picture->x();
        const bool right = random && random() > 0.5;
        picture->setX(x + (right ? 500.0f : -500.0f));
        std::function<void()> done;
        // Only the last picture carries the chain on. In a pair the second starts at frame 60 and
        // arrives at 90, and endStep follows delay_show later, at 270.
        if (j + 1 == pictures.size()) {
            done = platform::guarded(life_.owner(), [this, step] {
                VelmoraGameFramework::instance().delay(
                    platform::guarded(life_.owner(), [this, step] { endStep(step); }),
                    static_cast<std::uint32_t>(GameFormTools::frames(delay_show)));
            });
        }
        GameFormTools::tween(picture, GameFormTools::frames(30),
                             {{tween::Property::X, x}, {tween::Property::Alpha, 1}}, "easeOutCubic",
                             GameFormTools::frames(static_cast<std::uint32_t>(60 * j)), std::move(done));
    }
}

void GameIntroSlidesForm::endStep(std::size_t step) {
    if (step >= steps_.size())
        return;
    const auto& pictures = steps_[step];
    // After a wait of 30 frames the last picture fades in 30 and the others in 60, so the next
    // pair starts at 60 while the first picture goes on fading until 90.
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        const bool last = j + 1 == pictures.size();
        std::function<void()> done;
        if (last)
            done = platform::guarded(life_.owner(), [this, step] { runStep(step + 1); });
        GameFormTools::tween(pictures[j], GameFormTools::frames(last ? 30 : 60),
                             {{tween::Property::Alpha, 0}}, "easeOutCubic", GameFormTools::frames(30),
                             std::move(done));
    }
    if (pictures.empty())
        runStep(step + 1);
}

void GameIntroSlidesForm::formClosed() {
    // Ended first, so that no pending callback reads steps_ after it is cleared.
    life_.end();
    for (const auto& step : steps_)
        for (const auto& picture : step) GameFormTools::removeTweens(picture.get());
    steps_.clear();
}

void GameIntroSlidesForm::formAction(const std::string& value) {
    if (value == "next_btn" || value == "back_btn")
        VelmoraGameFramework::instance().goToForm("main_menu");
}
