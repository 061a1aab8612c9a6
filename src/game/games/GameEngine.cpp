/*
 * Turns the ends of levels into saved best results and derives star sums, scores and service
 * reports from them. ini has to come first: it opens the store and builds the packs, and until
 * then the level readers give 0 and the setters only log. A win runs through completeLevel, which
 * saves stars and time via writeEntry, lets submitScore add up the scores from the store, then
 * opens the next screen. Sums are not cached; they are recomputed through storedNumber, which
 * screens out unusable entries.
 */
#include "game/games/GameEngine.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "game/games/GameAddonsServices.h"
#include "game/games/GameNatificator.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

// The largest 32-bit unsigned value, which a double holds exactly. Doubles are compared with it
// before they are cast, because casting a double beyond the target's range is undefined.
constexpr double kMaxTime = 4294967295.0;

VelmoraTraceModule& trace() {
    return VelmoraTraceModule::instance();
}

// The list stored under `key`, made an array when it is missing or of another kind, with an array at each
// of the first `packs` places. True when something had to be added; `*replaced` is set when a pack's
// entry of another kind had to be replaced.
bool completeLists(nlohmann::json& list, std::size_t packs, bool* replaced = nullptr) {
    bool changed = false;
    // Replacing the whole value leaves `*replaced` untouched; only a wrong entry inside an
    // existing list sets it.
    if (!list.is_array()) {
        list = nlohmann::json::array();
        changed = true;
    }
    // The list only grows, so entries beyond `packs` keep their data. With 3 packs, [[5], 7] first
    // becomes [[5], 7, []]; the pass below then turns the 7 into an empty array and reports it as
    // replaced.
    while (list.size() < packs) {
        list.push_back(nlohmann::json::array());
        changed = true;
    }
    for (std::size_t i = 0; i < packs; ++i) {
        if (!list[i].is_array()) {
            list[i] = nlohmann::json::array();
            changed = true;
            if (replaced)
                *replaced = true;
        }
    }
    return changed;
}

// Stars as they are kept: a whole number 0 to 3.
double starsWithinRange(double stars) {
    // The finite test is needed because NaN fails both comparisons with a bound. Infinity
    // therefore gives 0, not 3, while 7 gives 3 and 2.7 gives 2.
    if (!std::isfinite(stars) || stars < 0)
        return 0;
    return std::floor(std::min(stars, 3.0));
}

}  // namespace

GameEngine::GameEngine(Token) {
    // The return reminder lives as long as the progress engine and hears the activation changes after the
    // main class.
    GameNatificator::instance();
}

GameEngine::~GameEngine() = default;

// The table is built on the first call and lives until the program ends, so pointers to its rows,
// as unlockMedal takes them, stay valid.
const std::vector<GameEngine::Medal>& GameEngine::medals() {
    static const std::vector<Medal> table = {
        {MEDAL_FIRST_WIN, "grp.com.tolvani.trufflebash.medals.01", "CgkIhL7x3qEUEAIQBQ"},
        {MEDAL_FIRST_LOST, "grp.com.tolvani.trufflebash.medals.02", "CgkIhL7x3qEUEAIQBg"},
        {MEDAL_HALFWAY, "grp.com.tolvani.trufflebash.medals.03", "CgkIhL7x3qEUEAIQBw"},
        {MEDAL_WIN, "grp.com.tolvani.trufflebash.medals.04", "CgkIhL7x3qEUEAIQCA"},
        {MEDAL_FIRST_PACK, "grp.com.tolvani.trufflebash.medals.05", "CgkIhL7x3qEUEAIQCQ"},
        {MEDAL_SECOND_PACK, "grp.com.tolvani.trufflebash.medals.06", "CgkIhL7x3qEUEAIQCg"},
        {MEDAL_THIRD_PACK, "grp.com.tolvani.trufflebash.medals.07", "CgkIhL7x3qEUEAIQCw"},
        {MEDAL_WIN_ALL_STARS, "grp.com.tolvani.trufflebash.medals.08", "CgkIhL7x3qEUEAIQDA"},
    };
    return table;
}

// --- start-up -------------------------------------------------------------------------------------------

void GameEngine::ini(std::shared_ptr<const pugi::xml_document> packs) {
    // The open store doubles as the "already started" mark. It is set before the packs are read,
    // so a first call without a packs XML also uses up the one run.
    if (store_) {
        trace().log({"Warning GameEngine: ini runs once, the second call is ignored"});
        return;
    }
    auto& framework = VelmoraGameFramework::instance();
    xmlPacks_ = std::move(packs);

    const std::string id = framework.getAppProperty("id");
    if (id.empty())
        trace().log(
            {"Error GameEngine: the application descriptor has no id, the progress store has no name"});
    store_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, id);
    for (const char* key : {SO_TIME, SO_STARS}) {
        // A value of another kind keeps the file aside before the fresh list replaces it.
        if (!store_->get(key, platform::StoreValueKind::List) && !store_->set(key, nlohmann::json::array()))
            trace().log({std::string("Error GameEngine: the progress store could not be written, '") + key +
                         "' is not saved"});
    }
    // Phones and tablets flush once and ask for room; the room request means nothing to a file.
    if (framework.isAir() && !store_->flush())
        trace().log({"Error GameEngine: the progress store could not be written"});

    packs_.clear();
    // From here on the engine counts as started but has no packs: exists is false for any index,
    // so no level result is read or written, while the rating still works.
    if (!xmlPacks_) {
        trace().log({"Error GameEngine: the packs XML is missing"});
        return;
    }
    const bool web = framework.isFlashPlayer() || framework.isBrowser();
    for (auto pack : xmlPacks_->document_element().children("pack")) {
        // The pack is added before its lists are completed, so packs_.size() below already counts
        // it: after the second pack both lists have at least two places.
        packs_.emplace_back(pack, web);
        for (const char* key : {SO_TIME, SO_STARS}) {
            nlohmann::json list = store_->get(key).value_or(nlohmann::json());
            bool replaced = false;
            const bool changed = completeLists(list, packs_.size(), &replaced);
            // The copy has to be put aside before set below overwrites the entry it is meant to
            // keep.
            if (replaced)
                store_->keepCopyAside(std::string("holds a pack entry of the wrong kind under \"") + key +
                                      "\"");
            if (changed && !store_->set(key, std::move(list)))
                trace().log({std::string("Error GameEngine: the progress store could not be written, '") +
                             key + "' is not saved"});
        }
    }
}

// --- packs and levels -----------------------------------------------------------------------------------

const PackStructure* GameEngine::getCurrentPack() const {
    // The pointer leads into packs_, which only ini changes, so it stays good once start-up is
    // over. A current pack index past the end is allowed and gives null here.
    return currentPack_ < packs_.size() ? &packs_[currentPack_] : nullptr;
}

const LevelStructure* GameEngine::getCurrentLevel() const {
    const PackStructure* pack = getCurrentPack();
    return pack ? pack->level(currentLevel_) : nullptr;
}

const LevelStructure* GameEngine::getLevel(double index) const {
    const PackStructure* pack = getCurrentPack();
    // The checks are made on the double, before the cast, so NaN, negative and too large values
    // never reach it. A fraction is cut: 2.9 asks for level 2.
    if (!pack || !std::isfinite(index) || index < 0 || index >= static_cast<double>(pack->levels().size()))
        return nullptr;
    return pack->level(static_cast<std::size_t>(index));
}

std::uint32_t GameEngine::levelCount(std::uint32_t pack) const {
    return pack < packs_.size() ? static_cast<std::uint32_t>(packs_[pack].levels().size()) : 0;
}

bool GameEngine::exists(std::uint32_t pack, std::uint32_t level) const {
    // An unknown pack has 0 levels, so this one comparison rejects a bad pack as well as a bad
    // level.
    return level < levelCount(pack);
}

// --- the store ------------------------------------------------------------------------------------------

std::optional<double> GameEngine::storedNumber(const char* key, std::uint32_t pack,
                                               std::uint32_t level) const {
    // The index must exist in the packs XML and, further down, in the stored lists too: the two
    // can differ in length, for instance when a level has never been won.
    if (!store_ || !exists(pack, level))
        return std::nullopt;
    const nlohmann::json& data = store_->data();
    const auto list = data.find(key);
    if (list == data.end() || !list->is_array() || pack >= list->size())
        return std::nullopt;
    const nlohmann::json& levels = (*list)[pack];
    if (!levels.is_array() || level >= levels.size())
        return std::nullopt;
    const nlohmann::json& value = levels[level];
    // This also catches the nulls that writeEntry puts in front of a later level, so they read as
    // missing.
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

bool GameEngine::writeEntry(const char* key, std::uint32_t pack, std::uint32_t level, double value) {
    // Callers must have checked the store and the indexes. The change is made on a local list and
    // reaches the store only through set, whose result tells the caller whether it was saved.
    nlohmann::json list = store_->get(key).value_or(nlohmann::json());
    completeLists(list, packs_.size());
    // completeLists has just made sure that this place holds an array. Levels skipped so far are
    // filled with null: writing level 3 into an empty list gives [null, null, null, value].
    nlohmann::json& levels = list[pack];
    while (levels.size() <= level) levels.push_back(nullptr);
    // Whole values are kept as integers, so 3 is stored as 3 and not as 3.0. The largest time fits
    // into 64 bits with room to spare.
    if (value == std::floor(value))
        levels[level] = static_cast<std::int64_t>(value);
    else
        levels[level] = value;
    return store_->set(key, std::move(list));
}

bool GameEngine::isLevelComplete(std::uint32_t pack, std::uint32_t level) const {
    // The time decides, not the stars: a win with 0 stars is complete, since a recorded time is at
    // least 1.
    return getLevelTime(pack, level) > 0;
}

double GameEngine::getLevelStars(std::uint32_t pack, std::uint32_t level) const {
    const auto stars = storedNumber(SO_STARS, pack, level);
    // A count the game never writes (damaged data) gives no stars.
    if (!stars || *stars < 0 || *stars > 3)
        return 0;
    // A fraction within the range is cut, so 2.5 reads as 2.
    return std::floor(*stars);
}

void GameEngine::setLevelStars(std::uint32_t pack, std::uint32_t level, double stars) {
    const double value = starsWithinRange(stars);
    if (!store_ || !exists(pack, level)) {
        trace().log({"Error setLevelStars", pack, level, value});
        return;
    }
    // An equal count passes and is written again, which lets a first result of 0 stars get its
    // entry. With 2 stored, 1 is dropped and 3 replaces it.
    if (value < getLevelStars(pack, level))
        return;
    if (!writeEntry(SO_STARS, pack, level, value))
        trace().log({"Error setLevelStars", pack, level, value});
}

std::uint32_t GameEngine::getLevelTime(std::uint32_t pack, std::uint32_t level) const {
    const auto time = storedNumber(SO_TIME, pack, level);
    // Only times the game can have written count (damaged data reads as not won).
    if (!time || *time < 1 || *time > kMaxTime)
        return 0;
    return static_cast<std::uint32_t>(*time);
}

void GameEngine::setLevelTime(std::uint32_t pack, std::uint32_t level, std::uint32_t milliseconds) {
    // 0 is what getLevelTime returns for "no time", so a win must be stored as at least 1 to
    // count.
    const std::uint32_t value = milliseconds > 0 ? milliseconds : 1;
    if (!store_ || !exists(pack, level)) {
        trace().log({"Error setLevelTime", pack, level, value});
        return;
    }
    const std::uint32_t stored = getLevelTime(pack, level);
    // Without the test for 0, a level with no time yet would refuse every first result, because no
    // value is below 0. With 42000 stored, 45000 is dropped and 40000 is kept.
    if (stored > 0 && value >= stored)
        return;
    if (!writeEntry(SO_TIME, pack, level, value))
        trace().log({"Error setLevelTime", pack, level, value});
}

// --- sums -----------------------------------------------------------------------------------------------

double GameEngine::getModeStars(std::uint32_t pack) const {
    double sum = 0;
    for (std::uint32_t level = 0; level < levelCount(pack); ++level) sum += getLevelStars(pack, level);
    return sum;
}

std::uint32_t GameEngine::getPackStarsAmount(std::uint32_t pack) const {
    // The cast loses nothing: each level adds a whole number from 0 to 3.
    return static_cast<std::uint32_t>(getModeStars(pack));
}

std::uint32_t GameEngine::getAllPacksStarsAmount() const {
    std::uint32_t sum = 0;
    for (std::uint32_t pack = 0; pack < packs_.size(); ++pack) sum += getPackStarsAmount(pack);
    return sum;
}

std::uint32_t GameEngine::getPackTotalStarsAmount(std::uint32_t pack) const {
    return 3 * levelCount(pack);
}

std::uint32_t GameEngine::getAllPackTotalStarsAmount() const {
    std::uint32_t sum = 0;
    for (std::uint32_t pack = 0; pack < packs_.size(); ++pack) sum += getPackTotalStarsAmount(pack);
    return sum;
}

std::uint32_t GameEngine::getModeScore(std::uint32_t pack) const {
    std::uint32_t sum = 0;
    for (std::uint32_t level = 0; level < levelCount(pack); ++level) {
        const std::uint32_t time = getLevelTime(pack, level);
        // Stars saved without a valid time earn no points.
        if (time == 0)
            continue;
        // The comparison keeps the unsigned subtraction from wrapping for slow wins. A win in
        // 45000 ms with 2 stars scores 15000 + 40000 = 55000; one in 75000 ms with 3 stars scores
        // 0 + 60000.
        const std::uint32_t timeScore = time < MAX_SCORE ? MAX_SCORE - time : 0;
        sum += timeScore + STARS_POINT * static_cast<std::uint32_t>(getLevelStars(pack, level));
    }
    return sum;
}

std::uint32_t GameEngine::getTotalScore() const {
    std::uint32_t sum = 0;
    for (std::uint32_t pack = 0; pack < packs_.size(); ++pack) sum += getModeScore(pack);
    return sum;
}

// --- rating ---------------------------------------------------------------------------------------------

std::uint32_t GameEngine::rating() const {
    if (!store_)
        return 0;
    const nlohmann::json& data = store_->data();
    const auto value = data.find(SO_RATING);
    if (value == data.end() || !value->is_number())
        return 0;
    const double r = value->get<double>();
    if (!std::isfinite(r) || r < 0)
        return 0;
    // Fractions are cut and larger values held at 5, so 4.8 reads as 4 and 9 as 5.
    return static_cast<std::uint32_t>(std::min(std::floor(r), 5.0));
}

void GameEngine::setRating(std::uint32_t rating) {
    const std::uint32_t value = rating > 5 ? 5 : rating;
    // The rating belongs to no pack, so the open store is all it needs.
    if (!store_ || !store_->set(SO_RATING, value))
        trace().log({"Error GameEngine: the rating could not be stored", value});
}

// --- results --------------------------------------------------------------------------------------------

void GameEngine::completeLevel(bool isComplete, double levelTime, double stars) {
    auto& framework = VelmoraGameFramework::instance();
    if (!isComplete) {
        framework.goToForm("lost");
        return;
    }
    const std::uint32_t pack = currentPack_;
    const std::uint32_t level = currentLevel_;
    // The results must be stored before submitScore runs, because it works out the scores from the
    // store; the other way round it would report the scores from before this win.
    setLevelStars(pack, level, stars);
    if (std::isfinite(levelTime)) {
        // Cut first, then held within the range, so the cast is defined: 0.4 becomes 0 and then 1.
        const double ms = std::min(std::max(std::floor(levelTime), 1.0), kMaxTime);
        setLevelTime(pack, level, static_cast<std::uint32_t>(ms));
    } else {
        trace().log(
            {"Error setLevelTime", pack, level, "the level time is not a number, it is not recorded"});
    }
    submitScore(pack);
    // The screen gets the stars of this run, not the best: after a stored 3, a replay with 1 star
    // passes 1.
    framework.goToForm("complete", FormParams{starsWithinRange(stars)});
}

GameEngine::ContinueRoute GameEngine::continueRoute() const {
    // Only looks up the way and leaves the current level alone. In a pack of 10 levels, level 3
    // leads to level 4, while level 9 is the last and falls through to the pack checks.
    const std::uint32_t next = currentLevel_ + 1;
    if (next < levelCount(currentPack_))
        return {"level", next};
    // Without the empty test, an engine with no packs would go to "outro", since any index is past
    // the end of an empty list.
    if (!packs_.empty() && currentPack_ + 1 >= packs_.size())
        return {"outro", std::nullopt};
    return {"select_type", std::nullopt};
}

void GameEngine::submitScore(std::uint32_t pack) {
    auto& framework = VelmoraGameFramework::instance();
    const std::uint32_t mode = getModeScore(pack);
    // A pack that does not exist adds 0, so fewer than three packs are fine here.
    const std::uint32_t total = getModeScore(0) + getModeScore(1) + getModeScore(2);
    static const char* const ios[] = {IOS_TOP_SCORE_MODE_1, IOS_TOP_SCORE_MODE_2, IOS_TOP_SCORE_MODE_3};
    static const char* const android[] = {AND_TOP_SCORE_MODE_1, AND_TOP_SCORE_MODE_2, AND_TOP_SCORE_MODE_3};
    if (framework.isIOs()) {
        // The bound protects the three-entry board tables. A pack beyond them skips its own board,
        // but the total is still sent.
        if (pack < 3)
            services().gameCenterSubmitScore(ios[pack], mode, true);
        services().gameCenterSubmitScore(IOS_TOP_SCORE_MODE_ALL, total, true);
    } else if (framework.isAndroid()) {
        if (pack < 3)
            services().googleSubmitScore(android[pack], mode);
        services().googleSubmitScore(AND_TOP_SCORE_MODE_ALL, total);
    }
}

void GameEngine::unlockMedal(const std::string& key) {
    const Medal* medal = nullptr;
    for (const Medal& m : medals()) {
        if (key == m.key)
            medal = &m;
    }
    // The key is checked before the platform, so a mistyped key is logged on the desktop too,
    // where nothing would be reported anyway.
    if (!medal) {
        trace().log({"Error GameEngine: there is no medal '" + key + "'"});
        return;
    }
    auto& framework = VelmoraGameFramework::instance();
    if (framework.isIOs())
        services().gameCenterTakeAchievement(medal->gameCenterId, 100);
    else if (framework.isAndroid())
        services().googleTakeAchievement(medal->androidId);
}

GameServices& GameEngine::services() {
    // Created on first use, so a replacement set earlier means the default is never built. Setting
    // null brings the default back at the next call.
    if (!services_)
        services_ = std::make_shared<GameAddonsServices>();
    return *services_;
}

// --- helpers --------------------------------------------------------------------------------------------

std::uint32_t GameEngine::getNewFrames(std::uint32_t frames) const {
    const platform::NativeStage* stage = VelmoraGameFramework::instance().stage();
    // Without a stage the rate is taken as 60, which returns the frame count unchanged.
    const double rate = stage ? stage->frameRate() : 60.0;
    // At 30 frames per second, 5 frames give 2.5 and so 3. At 24, a single frame gives 0.4 and so
    // 0, which callers must be ready for.
    const double scaled = std::floor(rate * frames / 60.0 + 0.5);
    // Written as a negation so that NaN also ends here instead of reaching the cast.
    if (!(scaled > 0))
        return 0;
    if (scaled >= kMaxTime)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(scaled);
}

std::string GameEngine::getNumberFormat(double value, std::uint32_t amount) {
    std::string text;
    if (std::isfinite(value)) {
        // Adding 0.5 and rounding down sends halves upwards, for negative values too: 2.5 gives 3
        // and -2.5 gives -2.
        const double rounded = std::floor(value + 0.5);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
        text = buffer;
    } else {
        // The zeros are still put in front, so with an amount of 2 this gives "00". The amount is
        // a minimum width: 7 becomes "07", but 123 stays "123".
        text = "0";
    }
    while (text.size() < amount) text.insert(text.begin(), '0');
    return text;
}

std::string GameEngine::getTimeFormat(std::uint32_t milliseconds) {
    if (milliseconds == 0)
        return "";
    // Integer division cuts instead of rounding: 83456 ms is 834 tenths, 83 seconds, shown as
    // "1:23.4".
    const std::uint32_t tenths = milliseconds / 100;
    const std::uint32_t seconds = tenths / 10;
    char buffer[32];
    // Minutes do not roll over into hours, so an hour shows as "60:00.0". The longest possible
    // text, "71582:47.2", fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%u:%02u.%u", seconds / 60, seconds % 60, tenths % 10);
    return buffer;
}
