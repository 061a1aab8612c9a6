/*
 * Brings the game up on the framework and answers its life-cycle events. The constructor reads the
 * XML files; ini() then adds the listeners, prepares the stage, passes the files and classes to
 * framework.ini() and, once the framework has started, fills GameEngine and the localisation. The
 * listeners come before framework.ini() so that events sent during that call are heard. Afterwards
 * the handlers stop and restore the frame rate through curFR_, and put up the error picture when
 * the GPU layer fails.
 */
#include "Trufflebash.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "AssetError.h"
#include "Preloader.h"
#include "TolvaniApi.h"
#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "game/depositary/GameDepositary.h"
#include "game/depositary/GameFontDepositary.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "game/forms/GameAdsForm.h"
#include "game/forms/GameCompleteForm.h"
#include "game/forms/GameCreditsForm.h"
#include "game/forms/GameHelpForm.h"
#include "game/forms/GameIntroSlidesForm.h"
#include "game/forms/GameLevelForm.h"
#include "game/forms/GameLostForm.h"
#include "game/forms/GameMainMenuForm.h"
#include "game/forms/GameOutroForm.h"
#include "game/forms/GamePauseForm.h"
#include "game/forms/GameSelectLevelForm.h"
#include "game/forms/GameSelectTypeForm.h"
#include "game/forms/GameSettingsForm.h"
#include "game/games/GameEngine.h"
#include "game/gates/GameGate.h"
#include "game/gates/GameGateBlinds.h"
#include "game/gates/GameGateVertical2Part.h"
#include "model/GameElementsRepository.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/language/VelmoraGameFrameworkMultilanguageWord.h"

namespace {

// A data file of the package, parsed; null (logged) when it is missing or not well-formed.
std::shared_ptr<const pugi::xml_document> readXml(const char* relative) {
    // The path is built from the current environment, so its packageDir must be set before a
    // Trufflebash is constructed.
    const auto path = VelmoraEnvironment::current().packageDir / relative;
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result = doc->load_file(path.c_str());
    if (!result) {
        VelmoraTraceModule::instance().log(
            {"Error Trufflebash: the data file '" + path.string() + "' could not be read",
             result.description()});
        // The constructor stores this null like any other result, and ini() hands it on unchanged
        // to framework.ini() or GameEngine::ini().
        return nullptr;
    }
    return doc;
}

// All parameters have the same type, so two swapped languages still compile; keep the order RUS,
// DEU, UKR, FRA, ESP, ENG in each call.
VelmoraGameFrameworkMultilanguageWord word(const char* id, const char* rus, const char* deu, const char* ukr,
                                           const char* fra, const char* esp, const char* eng) {
    VelmoraGameFrameworkMultilanguageWord w(id);
    w.setRUS(rus);
    w.setDEU(deu);
    w.setUKR(ukr);
    w.setFRA(fra);
    w.setESP(esp);
    w.setENG(eng);
    return w;
}

}  // namespace

Trufflebash::Trufflebash(platform::NativeStage& stage) : stage_(stage) {
    formsXml_ = readXml(FORMS_XML);
    packsXml_ = readXml(PACKS_XML);
    appXml_ = readXml(APPLICATION_XML);
}

Trufflebash::~Trufflebash() = default;

std::string Trufflebash::fittingMode(double width, double height) {
    // Written as a negated comparison so that NaN also falls back to the design size, along with
    // zero and negative values. This also keeps the division below away from zero.
    if (!(width > 0) || !(height > 0)) {
        width = platform::NativeStage::kDesignWidth;
        height = platform::NativeStage::kDesignHeight;
    }
    // Comparing the longer side with the shorter makes the result independent of orientation. The
    // limit is 1363 / 768, about 1.7747: 1080 x 1920 gives 1.7778 and so SCALE_SHOW_ALL, while
    // 1536 x 2048 gives 1.3333 and so SCALE_NO_BORDER. The limit lies just under the 768 x 1364
    // resolution set in ini(), whose 1.7760 therefore still counts as SCALE_SHOW_ALL.
    const double longer = std::max(width, height);
    const double shorter = std::min(width, height);
    return longer / shorter > 1363.0 / 768.0 ? VelmoraGameFrameworkAddons::SCALE_SHOW_ALL
                                             : VelmoraGameFrameworkAddons::SCALE_NO_BORDER;
}

void Trufflebash::ini() {
    if (started_)
        return;
    // Set before any other work, so a second call, even one made from a listener during this one,
    // cannot add the listeners twice. An ini() that left early is not repeated either.
    started_ = true;
    auto& trace = VelmoraTraceModule::instance();
    trace.enableCategory(VelmoraTraceModule::SYSTEM);
    stage_.setQuality("high");

    auto& framework = VelmoraGameFramework::instance();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const platform::Owner alive = life_;
    // Kept apart from listeners_ because handlerFrameworkIni() disconnects this one by itself
    // after its first event.
    frameworkIni_ = framework.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_INI,
        [this](const VelmoraGameFrameworkEvent&) { handlerFrameworkIni(); }, alive);
    // Activation is heard from two sources: the framework's events resume and pause the tweens,
    // and the addons' events further down restore and stop the frame rate. The tweens are looked
    // up at each event, and when there are none nothing happens.
    listeners_.push_back(framework.addEventListener(
        VelmoraGameFrameworkEvent::TAVRIL_ACTIVE,
        [](const VelmoraGameFrameworkEvent&) {
            if (auto* tweens = FormEnvironment::tweens())
                tweens->resumeAll();
        },
        alive));
    listeners_.push_back(framework.addEventListener(
        VelmoraGameFrameworkEvent::TAVRIL_DIACTIVATE,
        [](const VelmoraGameFrameworkEvent&) {
            if (auto* tweens = FormEnvironment::tweens())
                tweens->pauseAll();
        },
        alive));
    listeners_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_ERROR,
        [this](const VelmoraGameFrameworkEvent&) { handlerContextError(); }, alive));
    listeners_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE,
        [this](const VelmoraGameFrameworkEvent&) { handlerDiactive(); }, alive));
    listeners_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE,
        [this](const VelmoraGameFrameworkEvent&) { handlerActive(); }, alive));

    framework.setResolution(ViewRectangle{0, 0, 768, 1364});
    stage_.setScaleMode("noScale");
    // Worked out once, from the size the stage has at this moment; a later change of size does not
    // change the mode passed to framework.ini().
    const std::string mode = fittingMode(stage_.width(), stage_.height());

    // Stays empty off the isAir() road, so the framework is then given no preroll.
    std::optional<std::string> preroll;
    if (framework.isAir())
        preroll = PREROLL;
    // Depositaries and gates are passed with an explicit name, so renaming one of their C++
    // classes leaves the name the framework receives unchanged. Forms are passed by type alone.
    framework.ini(
        &stage_, "full", preroll, std::nullopt, appXml_, formsXml_,
        {VelmoraDepositaryType::of<GameFormDepositary>("GameFormDepositary"),
         VelmoraDepositaryType::of<GameMediaDepositary>("GameMediaDepositary"),
         VelmoraDepositaryType::of<GameFontDepositary>("GameFontDepositary"),
         VelmoraDepositaryType::of<GameDepositary>("GameDepositary")},
        {VelmoraGameFrameworkGatesManager::gateClass<GameGate>("GameGate"),
         VelmoraGameFrameworkGatesManager::gateClass<GameGateBlinds>("GameGateBlinds"),
         VelmoraGameFrameworkGatesManager::gateClass<GameGateVertical2Part>("GameGateVertical2Part")},
        {VelmoraGameFramework::FormClass::of<GameMainMenuForm>(),
         VelmoraGameFramework::FormClass::of<GameIntroSlidesForm>(),
         VelmoraGameFramework::FormClass::of<GameOutroForm>(),
         VelmoraGameFramework::FormClass::of<GameSettingsForm>(),
         VelmoraGameFramework::FormClass::of<GameCreditsForm>(),
         VelmoraGameFramework::FormClass::of<GameSelectTypeForm>(),
         VelmoraGameFramework::FormClass::of<GameSelectLevelForm>(),
         VelmoraGameFramework::FormClass::of<GameLevelForm>(),
         VelmoraGameFramework::FormClass::of<GameCompleteForm>(),
         VelmoraGameFramework::FormClass::of<GameLostForm>(),
         VelmoraGameFramework::FormClass::of<GamePauseForm>(),
         VelmoraGameFramework::FormClass::of<GameHelpForm>(),
         VelmoraGameFramework::FormClass::of<GameAdsForm>()},
        0, debug_, mode);

    // Levels take their element records from the element definitions.
    GameElementsRepository::installSource();
    // The progress engine and the words need the stores, which the start-up proper has opened by now.
    if (!framework.started())
        return;
    // Runs only after framework.ini() has returned with the framework started; otherwise ini()
    // ends above with neither packs nor words loaded.
    GameEngine::instance().ini(packsXml_);
    auto& localisation = framework.localisation();
    for (const auto& w : words()) localisation.addWord(w);
}

void Trufflebash::handlerFrameworkIni() {
    auto& framework = VelmoraGameFramework::instance();
    const auto& tavril = framework.tavrilParts();
    // The entries of tavrilParts() may be empty, so each is tested before it is called.
    if (tavril.setSkipUnchangedFrames)
        tavril.setSkipUnchangedFrames(true);
    stage_.setFrameRate(60);
    // Makes this handler run once. A repeated event would set the rate to 60 again, even while
    // handlerDiactive() holds it at 0.
    frameworkIni_.disconnect();
    (void)VelmoraGameFrameworkAddons::instance().google_game_service();
    // The flag is read back from the framework, which was given debug_ in ini(), so the engine and
    // the statistics follow the framework's own setting.
    GameEngine::instance().setDebug(framework.debug());
    if (framework.debug() && tavril.setShowStats)
        tavril.setShowStats(true);
}

// With a rate of 60, the first call saves 60 and sets 0; a second call sees 0 and leaves the saved
// 60 alone, so handlerActive() returns to 60.
void Trufflebash::handlerDiactive() {
    // A second deactivation in a row keeps the rate saved by the first, not the 0 set meanwhile.
    if (stage_.frameRate() > 0)
        curFR_ = stage_.frameRate();
    stage_.setFrameRate(0);
}

void Trufflebash::handlerActive() {
    // Empty until a deactivation has seen a rate above 0, and the stage then keeps the rate it
    // has. The value is not cleared after use, so an activation without a new deactivation sets
    // the last saved rate again.
    if (curFR_)
        stage_.setFrameRate(*curFR_);
}

void Trufflebash::handlerContextError() {
    if (VelmoraGameFramework::instance().isAir())
        return;
    // Each step may fail on its own; a failed one is logged and the rest goes on as far as it can.
    auto& trace = VelmoraTraceModule::instance();
    // Has its own try block, so a failure to stretch the stage does not keep the picture from
    // being shown.
    try {
        stage_.setScaleMode("exactFit");
    } catch (const std::exception& e) {
        trace.log({"Error Trufflebash: the stage could not be stretched", e.what()});
    }
    try {
        auto picture = AssetError::classes().create(AssetError::CLASS_NAME);
        if (!picture)
            throw std::runtime_error("this build has no error picture");
        picture->show(stage_);
        // Kept only once show() has succeeded. If onButtonClick() then throws, the picture stays
        // up and owned here, just without a click action.
        assetError_ = picture;
        // Captures nothing, so a click does not depend on this object. The local shared_ptr copy
        // keeps the portal alive until navigateGame() returns.
        picture->onButtonClick([] {
            // The portal is looked up at the click: without one the button does nothing.
            const auto portal = Preloader::tolvaniApi();
            if (!portal)
                return;
            // The click comes after the surrounding try block has been left, so it needs a handler
            // of its own.
            try {
                portal->navigateGame();
            } catch (const std::exception& e) {
                VelmoraTraceModule::instance().log(
                    {"Error Trufflebash: the portal's game page failed", e.what()});
            }
        });
    } catch (const std::exception& e) {
        trace.log({"Error Trufflebash: the error picture could not be shown", e.what()});
    }
}

// Builds a fresh list at each call; ini() adds its entries to the localisation in this order.
std::vector<VelmoraGameFrameworkMultilanguageWord> Trufflebash::words() {
    std::vector<VelmoraGameFrameworkMultilanguageWord> out;
    // The UKR "Credits" ends in a Latin i and the ESP one begins with a Cyrillic Es, as the texts were
    // given.
    out.push_back(
        word("Credits", "Разработчики", "Entwickler", "Виконавцi", "Crédits", "Сreadores", "Credits"));
    // The id is separate from the English text, here "Rate Game" against "Rate this game", so a
    // text can be reworded without touching the id.
    out.push_back(word("Rate Game", "Оцени игру", "Bewerte dieses Spiel", "Оціни гру", "Notez ce jeu",
                       "Puntúa este juego", "Rate this game"));
    // Adjacent literals are joined with nothing between them, so the space between two pieces must
    // stand inside one of them. Each of the six texts carries the marker {score}, which is left
    // unfilled here; a translation must keep it spelled exactly so.
    out.push_back(word(
        "social",
        "Ёёёё! Привет всем! Я играю в интересную игру Trufflebash!!! Это супер игра, я всем ее советую. Я "
        "уже "
        "набрал {score} очков. Кто больше меня?",
        "He! Hallo an alle! Ich spiele ein interessantes Spiel Trufflebash !!! Dies ist ein super Spiel, ich "
        "empfehle es für alle. Ich habe schon {score} Punkte geholt. Wer kann mehr?",
        "Еееей! Привіт всім! Я граю в цікаву гру Trufflebash !!! Це супер гра, я всім її раджу. Я вже набрав "
        "{score} очок. Хто більше мене?",
        "Bonjour tout le monde! Je joue un jeu intéressant! Trufflebash!!! Ceci est un super jeu, je le "
        "recommande à tous. Je l'ai déjà {score} des points partition. Qui plus que moi?",
        "Hola a todos! Yo juego un interesante juego de Trufflebash !!! Este es un juego estupendo, lo "
        "recomiendo "
        "a todos. Yo ya he {score} los puntos. ¿Quién más que yo?",
        "Yo! Hello everybody! I play interesting game Trufflebash!!! This is the super game, I advice it to "
        "you. "
        "I have already get {score} points. Who can get more?"));
    // The shorter form of the text above, with the same {score} marker in each language.
    out.push_back(
        word("social_mini", "Trufflebash! - это крутая игра! Я уже набрал {score} очков. Кто больше меня?",
             "Trufflebash! ist ein gutes Spiel! Ich habe schon {score} Punkte geholt. Wer kann mehr?",
             "Trufflebash! - це крута гра! Я вже набрав {score} очок. Хто більше мене?",
             "Trufflebash! est un jeu cool! Je l'ai déjà {score} marqué. Qui peut obtenir plus?",
             "Trufflebash! es un juego genial! Ya he {score} anotado. ¿Quién puede obtener más?",
             "Trufflebash! is a cool game! I have already get {score} points. Who can get more?"));
    out.push_back(word("push-01", "Поторопись! Птицы Атакуют", "Beeilung! Vögel Angreifen",
                       "Поспішай! птиці атакують", "Dépêchez-vous! Oiseaux Attaquer",
                       "Date prisa! Las aves que atacan", "Hurry! Birds Attacking!"));
    return out;
}
