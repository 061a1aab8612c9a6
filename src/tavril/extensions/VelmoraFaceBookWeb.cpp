#include "tavril/extensions/VelmoraFaceBookWeb.h"

VelmoraFaceBookWeb::VelmoraFaceBookWeb(Token) {}
