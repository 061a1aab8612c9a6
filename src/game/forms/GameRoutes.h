#pragma once

#include <string>

// The links the screens open: through the publisher's portal where the web build has one, else the
// game's own link settings. Addresses open in the system browser.
class GameRoutes {
  public:
    // More games: on phones and tablets the developer's store page (Android or iOS); on the web the
    // portal's page, else `webFallback`.
    static void moreGames(const std::string& webFallback);
    // The game's iOS and Android store pages (the portal's, else the link settings).
    static void iosGame();
    static void androidGame();
    // The game's page on the portal, else the publisher's site.
    static void portalGame();
    // The walkthrough: the video on phones and tablets, the portal's on the web.
    static void walkthrough();
    // Opens an address ("Error getUrl!" when that fails).
    static void open(const std::string& url);
};
