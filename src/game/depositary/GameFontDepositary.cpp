#include "game/depositary/GameFontDepositary.h"

GameFontDepositary::GameFontDepositary()
    : VelmoraGameFrameworkAbstractFontDepositary({DISPLAY_FAMILY, MAIN_FONT}, DISPLAY_FILE) {}
