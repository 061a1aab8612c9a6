#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tavril/VelmoraSingleton.h"

namespace platform {
class LocalStore;
}
namespace pugi {
class xml_document;
}

// The game's progress engine: the packs XML, the current pack and level, the progress store and the
// frame scaling of the screens' animations. This is the part the start-up and the transitions rely on;
// the level results, scores and medals belong to the screens that use them.
class GameEngine : public VelmoraSingleton<GameEngine> {
  public:
    // The two lists of the progress store, one entry per pack, each a list of one value per level.
    static constexpr const char* SO_TIMES = "so_times";
    static constexpr const char* SO_STARS = "so_stars";

    explicit GameEngine(Token) {}

    // Keeps the packs XML and opens the progress store named after the application descriptor's `id`,
    // creating the lists "so_times" and "so_stars", and one list per pack in each, where they are missing.
    // Needs the framework's start-up proper to have run (the descriptor). Runs once; a second call is
    // logged and ignored.
    void ini(std::shared_ptr<const pugi::xml_document> packs);
    bool started() const { return store_ != nullptr; }

    bool debug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }

    // 0-based indexes of the pack (house) and the level in it.
    std::uint32_t current_pack() const { return currentPack_; }
    void setCurrent_pack(std::uint32_t pack) { currentPack_ = pack; }
    std::uint32_t current_level() const { return currentLevel_; }
    void setCurrent_level(std::uint32_t level) { currentLevel_ = level; }

    // The number of `pack` elements of the packs XML.
    std::size_t packCount() const { return packCount_; }
    const std::shared_ptr<const pugi::xml_document>& packsXml() const { return packs_; }
    // The progress store (null before ini).
    const std::shared_ptr<platform::LocalStore>& store() const { return store_; }

    // A frame count written for 60 frames per second scaled to the stage's frame rate: rate x frames / 60,
    // nearest whole number with halves up; 0 while the rate is 0 (the app in the background).
    std::uint32_t getNewFrames(std::uint32_t frames) const;

  private:
    std::shared_ptr<const pugi::xml_document> packs_;
    std::shared_ptr<platform::LocalStore> store_;
    std::size_t packCount_ = 0;
    bool debug_ = false;
    std::uint32_t currentPack_ = 0;
    std::uint32_t currentLevel_ = 0;
};
