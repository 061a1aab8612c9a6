/*
 * Gives the shared cannon code its left-facing values: side flag false and a spark rotation of
 * pi/2, about 1.571 radians.
 */
#include "view/levelElements/composite/CompositeLevelElementCannonLeft.h"

#include <numbers>

CompositeLevelElementCannonLeft::CompositeLevelElementCannonLeft(std::shared_ptr<IModel> aModel,
                                                                 std::shared_ptr<IController> aController)
    : CompositeLevelElementCannon(std::move(aModel), std::move(aController), false,
                                  {179, -65, static_cast<float>(std::numbers::pi / 2)}) {}
