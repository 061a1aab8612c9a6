#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/runtime/Loader.h"

namespace pugi {
class xml_document;
}

namespace platform::display {
class Texture;
}

class VelmoraGameFrameworkAddonsPlatform;

// The add-ons' asynchronous loaders: every callback runs later from the main loop, never inside the call;
// every failure arrives as null. Relative paths resolve inside the package folder.
class VelmoraGameFrameworkAddonsLoaders {
  public:
    using BytesDone = std::function<void(std::shared_ptr<const std::vector<std::uint8_t>>)>;
    using ImageDone = std::function<void(std::shared_ptr<platform::Bitmap>)>;
    using XmlDone = std::function<void(std::shared_ptr<const pugi::xml_document>)>;
    using PageDone = std::function<void(std::shared_ptr<platform::display::Texture>)>;

    // On the environment's queue, in its package folder.
    explicit VelmoraGameFrameworkAddonsLoaders(const VelmoraGameFrameworkAddonsPlatform& platform);

    void asyncLoadBytes(const std::string& path, BytesDone callback);
    void asyncLoadImage(const std::string& path, ImageDone callback);
    // An atlas page, with asyncLoadImage's lines: its picture goes into the page's texture band by band
    // as it decodes (platform::display::Texture::PageRows), so that it is never held whole beside it; the
    // callback gets the page (null when it failed), with asyncLoadImage's handling of a throw.
    void asyncLoadPage(const std::string& path, PageDone callback);
    void asyncLoadAtf(const std::string& path, BytesDone callback);
    void asynLoadXML(const std::string& path, XmlDone callback);
    void asynLoadXMLByPathes(std::vector<std::string> paths, XmlDone callback);
    std::string resolveLoadPath(const std::string& path) const;
    platform::Loader& loader() { return loader_; }

  private:
    const VelmoraGameFrameworkAddonsPlatform& platform_;
    platform::Loader loader_;
};
