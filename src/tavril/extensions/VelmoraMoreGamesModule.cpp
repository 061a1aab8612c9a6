#include "tavril/extensions/VelmoraMoreGamesModule.h"

VelmoraMoreGamesModule::VelmoraMoreGamesModule(Token) {}
