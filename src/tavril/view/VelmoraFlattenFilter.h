#pragma once

#include "platform/display/FragmentFilter.h"

// A filter that changes nothing: an object that carries it is drawn once into one cached picture and shown
// as that picture from then on, so a composed view (a tile with its icon, frame and marks; a badge with its
// number) costs one texture and one draw.
class VelmoraFlattenFilter : public platform::display::FragmentFilter {
  public:
    platform::Bitmap apply(const platform::Bitmap& source) const override { return source; }
};
