/*
 * A type of its own over ComponentView, with inherited constructors and behaviour.
 */
#pragma once

#include "view/ComponentView.h"

class InterfaceResultStar : public ComponentView {
  public:
    using ComponentView::ComponentView;
};
