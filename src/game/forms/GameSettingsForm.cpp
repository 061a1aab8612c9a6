/*
 * Connects the settings pop-up's controls to the framework and the progress engine: two switches,
 * a button that steps through the languages, and stars that preview and then store a rating.
 * Changes take effect at once, with no confirming step. Opening builds the controls and collects
 * their subscriptions in listeners_, so closing can drop them all by clearing that list. The
 * language button's text follows the framework's change event, not the press itself.
 */
#include "game/forms/GameSettingsForm.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/depositary/GameFormDepositary.h"
#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "game/games/GameEngine.h"
#include "game/games/GameServices.h"
#include "platform/display/TouchEvent.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"
#include "tavril/ui/VelmoraGameToggleSwitche2.h"

namespace display = platform::display;

GameSettingsForm::~GameSettingsForm() = default;

void GameSettingsForm::formOpened() {
    auto& framework = VelmoraGameFramework::instance();
    std::weak_ptr<const void> self = weak_from_this();
    // The second argument is the switch's starting state, the third tells which setting it writes:
    // true for music, false for sound.
    music_ = makeSwitch("m1", framework.music().music(), true);
    sound_ = makeSwitch("m2", framework.sound().sound(), false);

    language_ = getFormButtonByName("language_btn");
    showLanguage();
    listeners_.push_back(framework.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE,
        [this](const VelmoraGameFrameworkEvent&) { showLanguage(); }, self));
    showVersion();

    for (int k = 1; k <= 5; ++k) {
        auto star = getFormMovieByName("star" + std::to_string(k));
        // A missing star moves the later ones down in stars_: without "star3", "star4" sits at
        // index 2 and stands for a rating of 3.
        if (!star)
            continue;
        star->setTouchable(true);
        star->stop();
        listeners_.push_back(star->addEventListener(
            display::Event::TOUCH, [this](display::Event& e) { onStarTouch(e); }, self));
        stars_.push_back(star);
    }
    showRating(0);
}

// Creates a switch, places it at the template record named by the marker and subscribes it to its
// setting. It returns null when fewer than two pictures are found, so the members may be null; a
// missing record only leaves the switch at its default position.
std::shared_ptr<VelmoraGameToggleSwitche2> GameSettingsForm::makeSwitch(const char* marker, bool selected,
                                                                        bool music) {
    auto textures = VelmoraGameFramework::instance().depositary().getTextures(GameFormDepositary::NAME,
                                                                              "AssetToggleSwitch");
    if (textures.size() < 2) {
        VelmoraGameFramework::instance().log({"Error GameSettingsForm: the switch pictures are missing"});
        return nullptr;
    }
    auto toggle = VelmoraGameToggleSwitche2::create(textures[0], textures[1], selected);
    if (auto record = virtualTemplate() ? virtualTemplate()->getChildrenByName(marker) : nullptr) {
        toggle->setPosition(static_cast<float>(std::isfinite(record->x()) ? record->x() : 0),
                            static_cast<float>(std::isfinite(record->y()) ? record->y() : 0));
    }
    gameContainer()->addChild(toggle);
    // The toggle holds this listener, so capturing it strongly would make it keep itself alive.
    std::weak_ptr<VelmoraGameToggleSwitche2> weak = toggle;
    listeners_.push_back(toggle->addEventListener(
        "change",
        [weak, music](display::Event&) {
            auto on = weak.lock();
            if (!on)
                return;
            GameFormTools::playSound("AssetSoundClick");
            auto& framework = VelmoraGameFramework::instance();
            if (music)
                framework.music().setMusic(on->selected());
            else
                framework.sound().setSound(on->selected());
        },
        std::weak_ptr<const void>(weak_from_this())));
    return toggle;
}

// A rating of 0 means the saved one. With 3, the first three stars show frame 1 and the rest frame
// 0.
void GameSettingsForm::showRating(std::uint32_t rating) {
    const std::uint32_t r = rating == 0 ? GameEngine::instance().rating() : rating;
    for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->setCurrentFrame(r >= i + 1 ? 1 : 0);
}

void GameSettingsForm::onStarTouch(display::Event& event) {
    auto* touch = dynamic_cast<display::TouchEvent*>(&event);
    if (!touch)
        return;
    // The saved rating is put back first, so it shows again when the touch is on none of the
    // stars, and a preview does not linger.
    showRating(0);
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        const display::Touch* t = touch->getTouch(stars_[i].get());
        if (!t)
            continue;
        const auto k = static_cast<std::uint32_t>(i + 1);
        // Only the end of a touch stores the rating; the other phases just preview it. The first
        // star with a touch decides, and the rest are not looked at.
        if (t->phase() == display::TouchPhase::Ended)
            giveRating(k);
        else
            showRating(k);
        return;
    }
}

// Stores and shows every rating, but only 4 and above go further: to the rating service on mobile,
// or to the portal's game page on the web. A canvas build that is not mobile stops after storing.
void GameSettingsForm::giveRating(std::uint32_t rating) {
    auto& engine = GameEngine::instance();
    engine.setRating(rating);
    showRating(rating);
    if (rating < 4)
        return;
    if (GameFormTools::mobile())
        engine.services().rate(true);
    else if (!GameFormTools::canvas())
        GameRoutes::portalGame();
}

void GameSettingsForm::showLanguage() {
    // The button is null when the layout has none, and the language event can still arrive then.
    if (language_)
        language_->setText(VelmoraGameFramework::instance().localisation().getLanguageName());
}

void GameSettingsForm::showVersion() {
    if (auto ver = getFormTextFieldByName("ver"))
        ver->setText("ver:" + VelmoraGameFramework::instance().getAppProperty("versionNumber"));
}

void GameSettingsForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    if (value == "language_btn") {
        auto& localisation = framework.localisation();
        const auto& list = localisation.languages();
        if (!list.empty()) {
            auto at = std::find(list.begin(), list.end(), localisation.language());
            // Steps to the next language and wraps at the end: with three languages and the
            // current one at index 2, next becomes 3 and then 0. A current language that is not in
            // the list also leads to index 0.
            std::size_t next = at == list.end() ? 0 : static_cast<std::size_t>(at - list.begin()) + 1;
            if (next >= list.size())
                next = 0;
            localisation.setLanguage(list[next]);
        }
        showVersion();
    } else if (value == "credits_btn") {
        framework.goToForm("credits");
    } else if (value == "close_btn") {
        close();
    }
}

void GameSettingsForm::formClosed() {
    // Subscriptions go before the controls, so nothing sent while the switches are removed reaches
    // the handlers.
    listeners_.clear();
    // The switches were created by this form, so they are disposed as they leave the display. The
    // stars come from the form's layout, so only the references to them are dropped.
    for (auto* toggle : {&music_, &sound_}) {
        if (*toggle)
            (*toggle)->removeFromParent(true);
        toggle->reset();
    }
    stars_.clear();
}
