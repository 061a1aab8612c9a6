#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraEventBus.h"
#include "tavril/depositary/VirtualDisplayObject.h"

namespace pugi {
class xml_document;
}
namespace platform {
struct Bitmap;
}
namespace platform::display {
class Texture;
class TextureAtlas;
}  // namespace platform::display

// The base of every texture store: atlas pages (a PNG picture with its atlas XML of named regions) and,
// optionally, a layout table (a JSON file: one object from symbol name to layout record).
//
// Loading starts in the constructor and runs through the add-ons' loaders (paths are package paths; every
// "@" in a picture path becomes the resolution folder "x2"): the pages one after another, each XML then its
// picture, then the layout table. The loads are asked for ahead (every XML, the pictures a few pages
// ahead) so that the pictures decode side by side on the loader's workers; the pages are made in order. One
// runtime frame after that (delayNative) the depositary sets `completed` and sends "complete", exactly once,
// whatever failed on the way:
// - an XML that cannot be loaded gives a page without regions;
// - a picture that cannot be loaded or made into a texture is logged ("Error" and the file); the first
//   such failure rebuilds every page once from the low-resolution list (the same list when none was
//   given), a failure after that leaves the page out;
// - a picture path that is not ".png" (a compressed ".atf" texture, an image library) is logged and left
//   out;
// - a missing or unreadable layout table is logged once; lookups of records then give null.
//
// Lookups answer from what is loaded so far. Textures handed out are shared: they stay valid for as long
// as anyone holds them, also after a rebuild released the depositary's own pages.
//
// In this build the editor's symbols are the atlas pictures themselves: a symbol's pictures are the
// regions named after it (getTexturesByDisplayObject), and its layout record comes from the layout table.
class VelmoraGameFrameworkAbstractAtlasDepositary : public VelmoraEventBus {
  public:
    static constexpr const char* COMPLETE = "complete";

    using TexturePtr = std::shared_ptr<platform::display::Texture>;
    using AtlasPtr = std::shared_ptr<const platform::display::TextureAtlas>;

    // xmlPaths[i] with highImages[i] make page i; only complete pairs make pages (a count mismatch is
    // logged). lowImages serves the one rebuild; empty: the high list serves both. layoutTablePath empty:
    // no table.
    VelmoraGameFrameworkAbstractAtlasDepositary(std::string name, std::vector<std::string> xmlPaths,
                                                std::vector<std::string> highImages,
                                                std::vector<std::string> lowImages = {},
                                                std::string layoutTablePath = {});
    ~VelmoraGameFrameworkAbstractAtlasDepositary() override;

    const std::string& name() const { return name_; }
    bool completed() const { return completed_; }
    bool isRebuild() const { return rebuild_; }
    // The pages made so far, in load order.
    std::vector<AtlasPtr> getAtlases() const;
    bool hasLayoutTable() const { return table_ != nullptr; }

    // The region of exactly that name from the first page that has it, or null.
    TexturePtr getTexture(const std::string& name) const;
    // The pictures of a class: the regions named exactly `prefix` or `prefix` followed by digits only
    // (frame numbers), sorted by name, from the first page that has any; empty when no page has one.
    // ("AssetLevelElementSafe" therefore never takes the frames of "AssetLevelElementSafeTwo".)
    std::vector<TexturePtr> getTextures(const std::string& prefix) const;
    // The pictures of a symbol: a button gives [up, down], a clip one per frame. Here, the same as
    // getTextures(symbolName).
    std::vector<TexturePtr> getTexturesByDisplayObject(const std::string& symbolName) const;
    // The layout record of a symbol from the layout table (shared, not copied), or null. The class name is
    // cut to the part after its last dot.
    std::shared_ptr<VirtualDisplayObject> getVirtualDisplayObjectByName(const std::string& className) const;

  private:
    // Pictures asked for ahead of the page being made: enough to keep the decoders busy, few enough that
    // decoded pages waiting for their turn hold little memory.
    static constexpr std::size_t kPicturesAhead = 4;

    struct PendingPage {
        std::string image;
        std::string xml;
        std::string path;  // the picture's path at the resolution in use
        std::shared_ptr<const pugi::xml_document> doc;
        std::shared_ptr<platform::display::Texture> texture;  // the whole page, once loaded
        bool xmlDone = false;
        bool pictureAsked = false;
        bool pictureDone = false;
    };
    void buildPages(bool rebuild);
    void requestXml(const std::shared_ptr<PendingPage>& page);
    void requestPictures();
    void makePages();
    void nextPage();
    void pageFailed(const std::string& image, const std::string& what);
    void loadLayoutTable();
    void complete();
    platform::Owner guard() const { return life_; }

    std::string name_;
    std::vector<std::string> xmlPaths_;
    std::vector<std::string> highImages_;
    std::vector<std::string> lowImages_;
    std::string layoutTablePath_;
    std::vector<AtlasPtr> pages_;
    std::deque<std::shared_ptr<PendingPage>> pending_;
    bool rebuild_ = false;
    std::uint64_t generation_ = 0;  // a rebuild drops the loads of the build before
    bool completed_ = false;
    bool completing_ = false;
    bool layoutAsked_ = false;
    std::shared_ptr<const nlohmann::json> table_;
    platform::Lifetime life_;
};
