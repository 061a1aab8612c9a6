/*
 * Loads atlas pages asynchronously and answers texture and layout lookups from what has arrived.
 * The constructor calls buildPages(), which queues the pages and requests their files; the loader
 * callbacks store their results in the queued page and call makePages(), which turns the front of
 * the queue into atlases for as long as it is ready. An emptied queue leads to loadLayoutTable()
 * and then complete(). Callbacks compare generation_ with the number they captured, so answers to
 * an earlier build change nothing.
 */
#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

void trace(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(values);
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned: a one-character text against
    // ".png" would wrap instead of giving -3.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A picture of the class: the name itself, or the name followed by frame digits only.
bool isPictureOf(const std::string& name, const std::string& prefix) {
    // With prefix "hero", "hero" and "hero0001" pass, while "hero_1" and "heroine" fail at their
    // first character after the prefix.
    if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

}  // namespace

VelmoraGameFrameworkAbstractAtlasDepositary::VelmoraGameFrameworkAbstractAtlasDepositary(
    std::string name, std::vector<std::string> xmlPaths, std::vector<std::string> highImages,
    std::vector<std::string> lowImages, std::string layoutTablePath)
    : name_(std::move(name)),
      xmlPaths_(std::move(xmlPaths)),
      highImages_(std::move(highImages)),
      lowImages_(std::move(lowImages)),
      layoutTablePath_(std::move(layoutTablePath)) {
    trace({"VelmoraGameFrameworkAbstractAtlasDepositary", name_});
    if (xmlPaths_.size() != highImages_.size())
        trace({name_, "Warrning. Depositary", name_, " don't have equival amount of XML & PNG"});
    buildPages(false);
}

VelmoraGameFrameworkAbstractAtlasDepositary::~VelmoraGameFrameworkAbstractAtlasDepositary() = default;

std::vector<VelmoraGameFrameworkAbstractAtlasDepositary::AtlasPtr>
VelmoraGameFrameworkAbstractAtlasDepositary::getAtlases() const {
    return pages_;
}

void VelmoraGameFrameworkAbstractAtlasDepositary::buildPages(bool rebuild) {
    trace({name_, "VelmoraGameFrameworkAbstractAtlasDepositary ini", name_});
    addons().traceMemory();
    rebuild_ = rebuild;
    // Raised before any new request, so callbacks still under way from the previous build see a
    // different number and return.
    ++generation_;
    pending_.clear();
    // Only the depositary's own references go: textures handed out stay valid with their holders.
    pages_.clear();
    // Surplus entries of the longer list are ignored: three XML paths with two pictures make two
    // pages.
    const std::size_t count = std::min(xmlPaths_.size(), highImages_.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto page = std::make_shared<PendingPage>();
        page->image = highImages_[i];
        // The low list may be shorter than the high one; pages beyond its end keep their high
        // picture in the rebuild.
        if (rebuild && i < lowImages_.size())
            page->image = lowImages_[i];
        page->xml = xmlPaths_[i];
        pending_.push_back(std::move(page));
    }
    // Every page's XML is asked for at once and the pictures a few pages ahead, so that they decode side by
    // side; the pages are still made one after another in their order.
    for (const auto& page : pending_) requestXml(page);
    requestPictures();
    makePages();
}

void VelmoraGameFrameworkAbstractAtlasDepositary::requestXml(const std::shared_ptr<PendingPage>& page) {
    const std::uint64_t generation = generation_;
    const platform::Owner alive = guard();
    addons().asynLoadXML(page->xml,
                         [this, alive, generation, page](std::shared_ptr<const pugi::xml_document> xml) {
                             // The owner check must come first: generation_ is a member and can't
                             // be read once this object is gone.
                             if (!alive.alive() || generation != generation_)
                                 return;
                             // The loader's document is read as it is: no second text, no second parse.
                             page->doc = xml ? std::move(xml) : std::make_shared<const pugi::xml_document>();
                             page->xmlDone = true;
                             makePages();
                         });
}

void VelmoraGameFrameworkAbstractAtlasDepositary::requestPictures() {
    // The window slides with the queue. Of six pages, the first call asks for pictures 0 to 3;
    // when page 0 leaves, the next call asks for picture 4 and skips the three already asked for.
    const std::size_t ahead = std::min(pending_.size(), kPicturesAhead);
    for (std::size_t i = 0; i < ahead; ++i) {
        const auto page = pending_[i];
        if (page->pictureAsked)
            continue;
        page->pictureAsked = true;
        // The path is set even for a picture that gets no load, because makePages() decides from
        // it whether to drop the page.
        page->path = addons().getPathByScale(page->image);
        // Compressed GPU textures and image libraries have no loader here.
        if (!endsWith(page->path, ".png"))
            continue;
        const std::uint64_t generation = generation_;
        const platform::Owner alive = guard();
        // The picture goes into the page's texture as it decodes: it is never held whole beside it.
        addons().asyncLoadPage(
            page->path, [this, alive, generation, page](std::shared_ptr<platform::display::Texture> texture) {
                if (!alive.alive() || generation != generation_)
                    return;
                page->texture = std::move(texture);
                page->pictureDone = true;
                makePages();
            });
    }
}

void VelmoraGameFrameworkAbstractAtlasDepositary::makePages() {
    // A page is made once its XML and its picture are in, and only after the pages before it.
    while (!pending_.empty()) {
        // A copy of the pointer, not a reference into the queue: pageFailed() receives page->path
        // by reference and may clear the queue while still needing that page.
        const std::shared_ptr<PendingPage> page = pending_.front();
        // Until its picture has been asked for, a page has an empty path, which the suffix test
        // below would take for an unsupported picture.
        if (!page->xmlDone || !page->pictureAsked)
            return;
        if (!endsWith(page->path, ".png")) {
            trace({name_, "Error", "Unsupported page picture", page->path});
            nextPage();
            continue;
        }
        if (!page->pictureDone)
            return;
        if (!page->texture) {
            // Leave the loop at once here: pageFailed() has either restarted the build or already
            // called makePages() for the remaining pages.
            pageFailed(page->path, "Page picture is not loaded");
            return;
        }
        auto texture = std::move(page->texture);
        pages_.push_back(std::make_shared<const platform::display::TextureAtlas>(texture, *page->doc));
        addons().traceMemory();
        nextPage();
    }
    // Reached only with an empty queue, also when there were no pages at all. The flag keeps a
    // repeated call from loading the table twice.
    if (completing_ || layoutAsked_)
        return;
    layoutAsked_ = true;
    trace({"Complete"});
    loadLayoutTable();
}

void VelmoraGameFrameworkAbstractAtlasDepositary::nextPage() {
    pending_.pop_front();
    requestPictures();
}

void VelmoraGameFrameworkAbstractAtlasDepositary::pageFailed(const std::string& image,
                                                             const std::string& what) {
    trace({name_, "Error", what, image});
    addons().traceMemory();
    // A first failure discards the pages already made too: if page 2 fails, pages 0 and 1 are
    // released and the build starts again at page 0. rebuild_ is then true, so this branch can't
    // run twice.
    if (!rebuild_) {
        buildPages(true);
        return;
    }
    // After the one rebuild a failing page is left out.
    nextPage();
    makePages();
}

void VelmoraGameFrameworkAbstractAtlasDepositary::loadLayoutTable() {
    if (layoutTablePath_.empty()) {
        complete();
        return;
    }
    const std::uint64_t generation = generation_;
    const platform::Owner alive = guard();
    addons().asyncLoadBytes(
        layoutTablePath_, [this, alive, generation](std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
            if (!alive.alive() || generation != generation_)
                return;
            if (!bytes) {
                trace({name_, "Error", "Layout table is not loaded", layoutTablePath_});
            } else {
                // With exceptions turned off, malformed or empty input gives a discarded value
                // instead of throwing out of the loader callback.
                auto table = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
                if (table.is_discarded() || !table.is_object())
                    trace({name_, "Error", "Layout table is not a JSON object", layoutTablePath_});
                else
                    table_ = std::make_shared<const nlohmann::json>(std::move(table));
            }
            // Runs after a failed table load as well, so waiting listeners still get their event.
            complete();
        });
}

void VelmoraGameFrameworkAbstractAtlasDepositary::complete() {
    if (completing_)
        return;
    completing_ = true;
    // The delay lets the code that constructs the depositary add its listener even if everything
    // finished inside the constructor. completed_ is set before the dispatch, so a listener
    // already reads it as true.
    addons().delayNative(
        [this] {
            completed_ = true;
            dispatchEventWith(COMPLETE);
        },
        1, guard());
}

VelmoraGameFrameworkAbstractAtlasDepositary::TexturePtr
VelmoraGameFrameworkAbstractAtlasDepositary::getTexture(const std::string& name) const {
    for (const auto& page : pages_)
        if (auto texture = page->getTexture(name))
            return texture;
    return nullptr;
}

std::vector<VelmoraGameFrameworkAbstractAtlasDepositary::TexturePtr>
VelmoraGameFrameworkAbstractAtlasDepositary::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> found;
    for (const auto& page : pages_) {
        for (const auto& name : page->getNames(prefix))
            if (isPictureOf(name, prefix))
                found.push_back(page->getTexture(name));
        // Frames are not merged across pages: if page 0 holds "hero1" and page 1 holds "hero2",
        // only "hero1" is returned.
        if (!found.empty())
            break;
    }
    return found;
}

std::vector<VelmoraGameFrameworkAbstractAtlasDepositary::TexturePtr>
VelmoraGameFrameworkAbstractAtlasDepositary::getTexturesByDisplayObject(const std::string& symbolName) const {
    // Only the part after the last dot is looked up: "ui.menu.PlayButton" becomes "PlayButton",
    // and a name without dots is used whole.
    const auto dot = symbolName.rfind('.');
    return getTextures(dot == std::string::npos ? symbolName : symbolName.substr(dot + 1));
}

std::shared_ptr<VirtualDisplayObject>
VelmoraGameFrameworkAbstractAtlasDepositary::getVirtualDisplayObjectByName(
    const std::string& className) const {
    if (!table_)
        return nullptr;
    const auto dot = className.rfind('.');
    const std::string key = dot == std::string::npos ? className : className.substr(dot + 1);
    auto it = table_->find(key);
    if (it == table_->end())
        return nullptr;
    if (!it->is_object()) {
        trace({name_, "Error", "Layout record is not an object", key});
        return nullptr;
    }
    // The record pointer shares ownership of the whole table while pointing at one entry, so the
    // record stays valid as long as its holder keeps that pointer, even after this depositary is
    // destroyed.
    return VirtualDisplayObject::cloneByObject(VirtualDisplayObject::RecordPtr(table_, &*it));
}
