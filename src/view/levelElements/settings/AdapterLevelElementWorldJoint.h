#pragma once

#include "view/levelElements/settings/AdapterLevelElement.h"

// Pins its element's main body to the world with a stiff pivot joint at the side its definition's joint
// tag names: 20 units in from the left or right end of the picture ("left", "right"), or the body's origin
// ("center"), on the body's centre line when the body is centred on its origin. The body then turns about
// that point. The joint is the element's only pivot joint and is listed with the world's joints, so that
// clearing the level takes it out. A joint side the adapter does not know pins nothing (logged).
class AdapterLevelElementWorldJoint : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    void initSettings() override;
};
