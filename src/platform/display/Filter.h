#pragma once

#include "platform/base/Image.h"

namespace platform::display {

// A picture filter. The display object is rendered into a transparent picture with `padding()` pixels
// of room on each side; each filter of the object turns that picture into a new one of the same size.
class Filter {
  public:
    virtual ~Filter() = default;
    virtual int padding() const { return 0; }
    virtual platform::Image apply(const platform::Image& source) const = 0;
};

}  // namespace platform::display
