#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/games/PackStructure.h"
#include "tavril/VelmoraSingleton.h"

namespace platform {
class LocalStore;
}
namespace pugi {
class xml_document;
}
class GameServices;

// The game's progress engine: the packs of the packs XML, the current pack and level, the player's best
// stars and times per level and rating in the progress store, the star sums and scores derived from them,
// the reports to the game services, the routing of a level's result to its screen, and the frame scaling
// of the screens' animations.
//
// Pack and level arguments are 0-based indexes. Indexes that lead nowhere read as nothing (null, 0,
// false) and are not written.
//
// The progress store is outside input: an entry that is not a finite number reads as missing, stars are
// whole numbers 0 to 3 (anything else reads as 0), a time counts only when it is a whole number of
// milliseconds from 1 to 4294967295.
class GameEngine : public VelmoraSingleton<GameEngine> {
  public:
    // The store's keys: per pack a list of the best winning time (ms) and of the best stars per level, and
    // the player's rating.
    static constexpr const char* SO_TIME = "so_times";
    static constexpr const char* SO_STARS = "so_stars";
    static constexpr const char* SO_RATING = "so_rating";

    // Score of a level: (_nMaxScore - time) at least 0, plus _nStarsPoint per star.
    static constexpr std::uint32_t MAX_SCORE = 60000;
    static constexpr std::uint32_t STARS_POINT = 20000;

    // The medal keys.
    static constexpr const char* MEDAL_FIRST_WIN = "First Bird";
    static constexpr const char* MEDAL_FIRST_LOST = "Oops";
    static constexpr const char* MEDAL_HALFWAY = "Half Way";
    static constexpr const char* MEDAL_WIN = "All Birds";
    static constexpr const char* MEDAL_FIRST_PACK = "First Farm";
    static constexpr const char* MEDAL_SECOND_PACK = "Second Farm";
    static constexpr const char* MEDAL_THIRD_PACK = "Third Farm";
    static constexpr const char* MEDAL_WIN_ALL_STARS = "Kings of the Pigs";

    // Leaderboards: per pack and for all packs, on Game Center and on the Android game service.
    static constexpr const char* IOS_TOP_SCORE_MODE_1 = "grp.com.tolvani.trufflebash.score.01";
    static constexpr const char* IOS_TOP_SCORE_MODE_2 = "grp.com.tolvani.trufflebash.score.02";
    static constexpr const char* IOS_TOP_SCORE_MODE_3 = "grp.com.tolvani.trufflebash.score.03";
    static constexpr const char* IOS_TOP_SCORE_MODE_ALL = "grp.com.tolvani.trufflebash.score.all";
    static constexpr const char* AND_TOP_SCORE_MODE_1 = "CgkIhL7x3qEUEAIQAQ";
    static constexpr const char* AND_TOP_SCORE_MODE_2 = "CgkIhL7x3qEUEAIQAg";
    static constexpr const char* AND_TOP_SCORE_MODE_3 = "CgkIhL7x3qEUEAIQAw";
    static constexpr const char* AND_TOP_SCORE_MODE_ALL = "CgkIhL7x3qEUEAIQBA";

    // Links.
    static constexpr const char* GAME_SITE_URL = "https://www.tolvani.com/games/trufflebash";
    static constexpr const char* FULL_IOS_APP_URL = "https://apps.apple.com/app/trufflebash/id1028406611";
    static constexpr const char* FULL_AND_APP_URL =
        "https://play.google.com/store/apps/details?id=com.tolvani.trufflebash";
    static constexpr const char* IOS_STORE_URL = "https://apps.apple.com/developer/quorvex/id1028406600";
    static constexpr const char* ANDROID_STORE_URL = "https://play.google.com/store/apps/dev?id=Quorvex";
    static constexpr const char* GAME_INTRO_VIDEO =
        "https://www.youtube.com/playlist?list=PLtrufflebashwalkthrough";
    static constexpr const char* PUBLISHER_SITE_URL = "https://www.tolvani.com";
    static constexpr const char* MAKER_SITE_URL = "https://www.quorvex.com";

    // One medal: its key and its achievement ids.
    struct Medal {
        const char* key;
        const char* gameCenterId;
        const char* androidId;
    };
    static const std::vector<Medal>& medals();

    // Where the win screen's continue button leads: the screen, and the level that becomes current when
    // that screen is "level".
    struct ContinueRoute {
        std::string form;
        std::optional<std::uint32_t> level;
    };

    explicit GameEngine(Token);
    ~GameEngine();

    // Keeps the packs XML, opens the progress store named after the application descriptor's `id`, builds
    // the packs, and makes sure the store holds a list per pack under "so_times" and "so_stars". Needs the
    // framework's start-up proper to have run. Runs once; a second call is logged and ignored.
    void ini(std::shared_ptr<const pugi::xml_document> packs);
    bool started() const { return store_ != nullptr; }

    bool debug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }

    const std::vector<PackStructure>& packs() const { return packs_; }
    std::size_t packCount() const { return packs_.size(); }
    const std::shared_ptr<const pugi::xml_document>& packsXml() const { return xmlPacks_; }
    // The progress store (null before ini).
    const std::shared_ptr<platform::LocalStore>& store() const { return store_; }

    // The pack and level the level screen plays.
    std::uint32_t current_pack() const { return currentPack_; }
    void setCurrent_pack(std::uint32_t pack) { currentPack_ = pack; }
    std::uint32_t current_level() const { return currentLevel_; }
    void setCurrent_level(std::uint32_t level) { currentLevel_ = level; }

    // The pack at current_pack, its level at current_level or at `index`; null where there is none.
    const PackStructure* getCurrentPack() const;
    const LevelStructure* getCurrentLevel() const;
    const LevelStructure* getLevel(double index) const;
    // The number of levels of a pack (0 for none).
    std::uint32_t levelCount(std::uint32_t pack) const;

    // --- best results ---------------------------------------------------------------------------------
    bool isLevelComplete(std::uint32_t pack, std::uint32_t level) const;
    double getLevelStars(std::uint32_t pack, std::uint32_t level) const;
    // Stores the count when it is at least the stored one (missing = 0). A count outside 0 to 3 is kept
    // within it.
    void setLevelStars(std::uint32_t pack, std::uint32_t level, double stars);
    std::uint32_t getLevelTime(std::uint32_t pack, std::uint32_t level) const;
    // Stores the time when it is shorter than the stored one (missing = longer than any); 0 counts as 1.
    void setLevelTime(std::uint32_t pack, std::uint32_t level, std::uint32_t milliseconds);

    // --- sums -----------------------------------------------------------------------------------------
    double getModeStars(std::uint32_t pack) const;
    std::uint32_t getPackStarsAmount(std::uint32_t pack) const;
    std::uint32_t getAllPacksStarsAmount() const;
    std::uint32_t getPackTotalStarsAmount(std::uint32_t pack) const;
    std::uint32_t getAllPackTotalStarsAmount() const;
    std::uint32_t getModeScore(std::uint32_t pack) const;
    std::uint32_t getTotalScore() const;

    // The player's rating 0 to 5 (a higher value is stored as 5).
    std::uint32_t rating() const;
    void setRating(std::uint32_t rating);

    // --- results --------------------------------------------------------------------------------------
    // A level's end. A win keeps the better stars and time of the current level, reports the scores and
    // opens "complete" with [stars]; a loss opens "lost" and stores nothing. A time that is not a finite
    // number is not recorded; others are whole milliseconds from 1 to 4294967295.
    void completeLevel(bool isComplete, double levelTime = 0, double stars = 0);
    // Where continuing after a win of the current level leads.
    ContinueRoute continueRoute() const;
    // Reports one medal to the game service of the device (none on the web build and the desktop).
    void unlockMedal(const std::string& key);

    // --- helpers --------------------------------------------------------------------------------------
    // A frame count written for 60 frames per second scaled to the stage's frame rate: rate x frames / 60,
    // nearest whole number with halves up; 0 while the rate is 0 (the app in the background).
    std::uint32_t getNewFrames(std::uint32_t frames) const;
    // The value at the nearest whole number (halves up), with "0" in front up to `amount` characters.
    static std::string getNumberFormat(double value, std::uint32_t amount = 2);
    // A stored time as the grid shows it: "m:ss.t" (tenths cut), "" for no time.
    static std::string getTimeFormat(std::uint32_t milliseconds);

    // Where the reports go (the add-ons' modules unless a test put another in place).
    GameServices& services();
    void setServices(std::shared_ptr<GameServices> services) { services_ = std::move(services); }

  private:
    void submitScore(std::uint32_t pack);
    std::optional<double> storedNumber(const char* key, std::uint32_t pack, std::uint32_t level) const;
    bool writeEntry(const char* key, std::uint32_t pack, std::uint32_t level, double value);
    bool exists(std::uint32_t pack, std::uint32_t level) const;

    std::shared_ptr<const pugi::xml_document> xmlPacks_;
    std::uint32_t currentPack_ = 0;
    std::uint32_t currentLevel_ = 0;
    bool debug_ = false;
    std::shared_ptr<platform::LocalStore> store_;
    std::vector<PackStructure> packs_;
    std::shared_ptr<GameServices> services_;
};
