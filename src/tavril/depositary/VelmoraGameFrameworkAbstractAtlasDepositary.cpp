#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"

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
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A picture of the class: the name itself, or the name followed by frame digits only.
bool isPictureOf(const std::string& name, const std::string& prefix) {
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
    ++generation_;
    pending_.clear();
    // Only the depositary's own references go: textures handed out stay valid with their holders.
    pages_.clear();
    const std::size_t count = std::min(xmlPaths_.size(), highImages_.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::string image = highImages_[i];
        if (rebuild && i < lowImages_.size())
            image = lowImages_[i];
        pending_.push_back({std::move(image), xmlPaths_[i]});
    }
    loadNextPage();
}

void VelmoraGameFrameworkAbstractAtlasDepositary::loadNextPage() {
    if (pending_.empty()) {
        trace({"Complete"});
        loadLayoutTable();
        return;
    }
    const PendingPage page = pending_.front();
    const std::uint64_t generation = generation_;
    const platform::Owner alive = guard();
    addons().asynLoadXML(
        page.xml, [this, alive, generation, page](std::shared_ptr<const pugi::xml_document> xml) {
            if (!alive.alive() || generation != generation_)
                return;
            // The loader's document is read as it is: no second text, no second parse.
            if (!xml)
                xml = std::make_shared<const pugi::xml_document>();
            const std::string path = addons().getPathByScale(page.image);
            if (!endsWith(path, ".png")) {
                // Compressed GPU textures and image libraries have no loader here.
                trace({name_, "Error", "Unsupported page picture", path});
                pending_.erase(pending_.begin());
                loadNextPage();
                return;
            }
            addons().asyncLoadImage(
                path, [this, alive, generation, path, xml](std::shared_ptr<const platform::Bitmap> image) {
                    if (!alive.alive() || generation != generation_)
                        return;
                    if (!image) {
                        pageFailed(path, "Page picture is not loaded");
                        return;
                    }
                    auto texture = platform::display::Texture::fromImage(*image);
                    if (!texture) {
                        pageFailed(path, "Page texture is not made");
                        return;
                    }
                    pages_.push_back(std::make_shared<const platform::display::TextureAtlas>(texture, *xml));
                    addons().traceMemory();
                    pending_.erase(pending_.begin());
                    loadNextPage();
                });
        });
}

void VelmoraGameFrameworkAbstractAtlasDepositary::pageFailed(const std::string& image,
                                                             const std::string& what) {
    trace({name_, "Error", what, image});
    addons().traceMemory();
    if (!rebuild_) {
        buildPages(true);
        return;
    }
    // After the one rebuild a failing page is left out.
    pending_.erase(pending_.begin());
    loadNextPage();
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
                auto table = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
                if (table.is_discarded() || !table.is_object())
                    trace({name_, "Error", "Layout table is not a JSON object", layoutTablePath_});
                else
                    table_ = std::make_shared<const nlohmann::json>(std::move(table));
            }
            complete();
        });
}

void VelmoraGameFrameworkAbstractAtlasDepositary::complete() {
    if (completing_)
        return;
    completing_ = true;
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
        if (!found.empty())
            break;
    }
    return found;
}

std::vector<VelmoraGameFrameworkAbstractAtlasDepositary::TexturePtr>
VelmoraGameFrameworkAbstractAtlasDepositary::getTexturesByDisplayObject(const std::string& symbolName) const {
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
    return VirtualDisplayObject::cloneByObject(VirtualDisplayObject::RecordPtr(table_, &*it));
}
