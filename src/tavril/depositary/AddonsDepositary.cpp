/*
 * Hands the base two XML and PNG pairs matched by position, without a low-resolution list or
 * layout table.
 */
#include "tavril/depositary/AddonsDepositary.h"

AddonsDepositary::AddonsDepositary()
    : VelmoraGameFrameworkAbstractAtlasDepositary(NAME, {"dep/xml/addon_atlas.xml", "dep/xml/addon_atlas_2.xml"},
                                                  {"dep/png/x2/addon_atlas.png", "dep/png/x2/addon_atlas_2.png"}) {}
