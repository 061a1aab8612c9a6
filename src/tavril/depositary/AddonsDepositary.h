#pragma once

#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"

// The add-ons' own pictures (loading bar, busy spinner, more-games views): the pages
// "dep/xml/addon_atlas.xml" with "dep/png/x2/addon_atlas.png" and "addon_atlas_2" (the more-games boards, the
// tile template and the built-in game icons). The add-ons service makes and keeps it; it
// is not registered with the depositary manager.
class AddonsDepositary : public VelmoraGameFrameworkAbstractAtlasDepositary {
  public:
    static constexpr const char* NAME = "addon_atlas";
    AddonsDepositary();
};
