#pragma once

#include "TolvaniApi.h"

namespace app::web {

// The publisher's portal interface as the hosting page defines it: the object
// `com.tolvani.TolvaniApi.instance` of the page, with `init(stage, shortName, callback)`, the Boolean
// `facebook` and `navigate.game()`. The page has no stage object to take; it gets null in its place.
//
// registerWithPreloader() files the class under "com.tolvani.TolvaniApi"; the class is there only when
// the page defines that object, so a page without a portal takes the entry class's load road.
class PageTolvaniApi : public TolvaniApi {
  public:
    static constexpr const char* INSTANCE = "com.tolvani.TolvaniApi.instance";

    static void registerWithPreloader();

    // Throws std::runtime_error when the page's init is missing or throws.
    void init(platform::NativeStage& stage, const std::string& shortName, std::function<void()> onStart) override;
    // False when the page's flag is missing or not a Boolean.
    bool facebook() const override;
    // `navigate.game()`, `moreGames()`, `iosGame()`, `androidGame()`, `walkthrough()` of the page: a
    // missing or throwing page function is logged and throws std::runtime_error, so the caller falls back.
    void navigateGame() override;
    void navigateMoreGames() override;
    void navigateIosGame() override;
    void navigateAndroidGame() override;
    void navigateWalkthrough() override;
};

}  // namespace app::web
