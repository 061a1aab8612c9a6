#pragma once

#include <memory>

class TolvaniApi;

// The publisher's portal as the game's screens see it: the portal object the entry class found (null on
// the desktop) and whether the portal is a social network. The entry class (Preloader::tolvaniApi and
// Preloader::facebookFlag) fills these; keeping them here lets the screens read them without reaching up
// to the entry class.
class GamePortal {
  public:
    static std::shared_ptr<TolvaniApi>& api();
    static bool& facebook();
};
