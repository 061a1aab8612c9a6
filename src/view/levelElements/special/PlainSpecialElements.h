#pragma once

#include "view/levelElements/special/SpecialLevelElement.h"

// The special element classes that only configure the element base from their table row.

// Devices with a behaviour of their own (spring, growing box, cask, pinned board, spawner) and the
// wooden board that breaks.
TB_SPECIAL_ELEMENT_CLASS(LevelElementSpring);
TB_SPECIAL_ELEMENT_CLASS(LevelElementResizeBox);
TB_SPECIAL_ELEMENT_CLASS(LevelElementTonna);
TB_SPECIAL_ELEMENT_CLASS(LevelElementSmallFixedBoardRight);
TB_SPECIAL_ELEMENT_CLASS(LevelElementRandomCreation);
TB_SPECIAL_ELEMENT_CLASS(LevelElementBoardWood);

// Parts of composite devices: activations and blasts go on to their composite.
TB_SPECIAL_ELEMENT_CLASS(LevelElementChainPart1);
TB_SPECIAL_ELEMENT_CLASS(LevelElementBridgePart);
TB_SPECIAL_ELEMENT_CLASS(LevelElementBar);

// Loose and static objects that their definitions alone make.
TB_SPECIAL_ELEMENT_CLASS(LevelElementBall);
TB_SPECIAL_ELEMENT_CLASS(LevelElementPlummet);
TB_SPECIAL_ELEMENT_CLASS(LevelElementTriangle);
TB_SPECIAL_ELEMENT_CLASS(LevelElementFreeBeam);
TB_SPECIAL_ELEMENT_CLASS(LevelElementWheelCannonSmall);
