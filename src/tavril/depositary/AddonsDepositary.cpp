#include "tavril/depositary/AddonsDepositary.h"

AddonsDepositary::AddonsDepositary()
    : VelmoraGameFrameworkAbstractAtlasDepositary(NAME, {"dep/xml/addon_atlas.xml"},
                                                  {"dep/png/x2/addon_atlas.png"}) {}
