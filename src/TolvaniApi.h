#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {
class NativeStage;
}

// The publisher's portal interface as the web build finds it by its qualified class name
// "com.tolvani.TolvaniApi" (Preloader::portalClasses()): the object its static `instance` gives. It lives
// in the page that hosts the web build; the desktop build has none.
class TolvaniApi {
  public:
    static constexpr const char* CLASS_NAME = "com.tolvani.TolvaniApi";

    virtual ~TolvaniApi() = default;

    // Hands the portal the stage and the game's short name; the portal calls onStart once it lets the
    // game start.
    virtual void init(platform::NativeStage& stage, const std::string& shortName,
                      std::function<void()> onStart) = 0;
    // Whether the portal is a social network (some buttons and links are then hidden).
    virtual bool facebook() const = 0;
    // `navigate.game()`: leads the player to the game's page on the portal.
    virtual void navigateGame() = 0;
    // `navigate.moreGames()`, `iosGame()`, `androidGame()`, `walkthrough()`: the portal's more-games page,
    // the game's pages in the two app stores and its walkthrough. A portal that cannot show one throws, and
    // the caller opens a link of its own instead.
    virtual void navigateMoreGames() { throw std::runtime_error("the portal has no more-games page"); }
    virtual void navigateIosGame() { throw std::runtime_error("the portal has no iOS store page"); }
    virtual void navigateAndroidGame() { throw std::runtime_error("the portal has no Android store page"); }
    virtual void navigateWalkthrough() { throw std::runtime_error("the portal has no walkthrough"); }
};
