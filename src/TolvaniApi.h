#pragma once

#include <functional>
#include <string>

namespace platform {
class Stage;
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
    virtual void init(platform::Stage& stage, const std::string& shortName,
                      std::function<void()> onStart) = 0;
    // Whether the portal is a social network (some buttons and links are then hidden).
    virtual bool facebook() const = 0;
    // `navigate.game()`: leads the player to the game's page on the portal.
    virtual void navigateGame() = 0;
};
