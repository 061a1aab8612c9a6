#pragma once

#include <memory>
#include <string>

#include "platform/base/Bitmap.h"
#include "platform/base/ListenerList.h"

namespace platform {

// One share sheet of a social service, prefilled before it opens. When the player is done with it
// (posted, failed or cancelled) it reports once on `status`.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;

    virtual void clear() = 0;
    virtual void addLink(const std::string& url) = 0;
    virtual void addImage(std::shared_ptr<const Bitmap> picture) = 0;
    // Whether the sheet took the message.
    virtual bool setMessage(const std::string& message) = 0;
    virtual void open() = 0;

    ListenerList<const std::string&> status;
};

}  // namespace platform
