/*
 * Gives the shared cannon code its right-facing values: side flag true and a spark rotation of
 * -pi/2, about -1.571 radians.
 */
#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"

#include <numbers>

CompositeLevelElementCannonRight::CompositeLevelElementCannonRight(std::shared_ptr<IModel> aModel,
                                                                   std::shared_ptr<IController> aController)
    : CompositeLevelElementCannon(std::move(aModel), std::move(aController), true,
                                  {6, 19, static_cast<float>(-std::numbers::pi / 2)}) {}
