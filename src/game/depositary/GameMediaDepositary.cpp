#include "game/depositary/GameMediaDepositary.h"

GameMediaDepositary::GameMediaDepositary() : VelmoraGameFrameworkAbstractMediaDepositary(NAME, MANIFEST) {}
