/*
 * Puts the rate box on the stage and passes its answer on. box_ holds the box while it is up and
 * also serves as the guard against a second one. The answer callback empties it, opens the store
 * page for a Rate answer if there is an address, and then dispatches the answer.
 */
#include "tavril/view/VelmoraRateBoxPrompt.h"

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Stage.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/view/VelmoraRateBoxSprite.h"

VelmoraRateBoxPrompt::VelmoraRateBoxPrompt(std::string storeUrl) : storeUrl_(std::move(storeUrl)) {}

// The lifetime ends first, so the guarded callback can no longer reach this object while the box
// is being disposed.
VelmoraRateBoxPrompt::~VelmoraRateBoxPrompt() {
    life_.end();
    if (auto box = std::move(box_))
        box->dispose();
}

void VelmoraRateBoxPrompt::showNow() {
    if (box_)
        return;
    const ViewRectangle& design = VelmoraGameFrameworkAddons::instance().resolution();
    auto box = VelmoraRateBoxSprite::create(settings_, static_cast<float>(design.width),
                                            static_cast<float>(design.height),
                                            platform::guarded(life_, [this](Answer answer) {
                                                // Emptied before the dispatch, so a listener on
                                                // answers may call showNow() again and get a new
                                                // box.
                                                box_.reset();
                                                if (answer == Answer::Rate && !storeUrl_.empty())
                                                    VelmoraGameFrameworkAddons::instance().getUrl(storeUrl_);
                                                answers.dispatch(answer);
                                            }));
    box_ = box;
    if (auto stage = FormEnvironment::stage())
        stage->addChild(box);
}
