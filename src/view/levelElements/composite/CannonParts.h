#pragma once

#include "view/levelElements/special/SpecialLevelElement.h"

// The left cannon's parts: the barrel on its carriage (a composite part, trimmed to the carriage, its
// picture raised on its body) and the big wheel, which configures nothing.
TB_SPECIAL_ELEMENT_CLASS(LevelElementTrunkCannonLeft);
TB_SPECIAL_ELEMENT_CLASS(LevelElementWheelCannonBig);
