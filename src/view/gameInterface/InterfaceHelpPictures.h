/*
 * Adds only a distinct type to ComponentView, with the same constructors.
 */
#pragma once

#include "view/ComponentView.h"

class InterfaceHelpPictures : public ComponentView {
  public:
    using ComponentView::ComponentView;
};
