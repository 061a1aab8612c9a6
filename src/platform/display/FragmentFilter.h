#pragma once

#include "platform/base/Bitmap.h"

namespace platform::display {

// A picture filter. The display object is rendered into a transparent picture with `padding()` pixels
// of room on each side; each filter of the object turns that picture into a new one of the same size.
class FragmentFilter {
  public:
    virtual ~FragmentFilter() = default;
    virtual int padding() const { return 0; }
    virtual platform::Bitmap apply(const platform::Bitmap& source) const = 0;
};

}  // namespace platform::display
