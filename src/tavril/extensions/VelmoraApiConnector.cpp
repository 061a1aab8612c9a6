#include "tavril/extensions/VelmoraApiConnector.h"

VelmoraApiConnector::VelmoraApiConnector(Token) {}
