/*
 * Looks up pictures in the add-ons' depositary by symbol or by plain name. first() goes through
 * textures() and so shares its log entry, while bitmap() asks the depositary directly and stays
 * silent. The depositary may be null, and then nothing is found.
 */
#include "tavril/view/VelmoraAddonsPictures.h"

#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Texture.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/extensions/VelmoraTraceModule.h"

std::vector<std::shared_ptr<platform::display::Texture>> VelmoraAddonsPictures::textures(
    const std::string& symbol) {
    const auto& store = VelmoraGameFrameworkAddons::instance().addonsDepositary();
    std::vector<std::shared_ptr<platform::display::Texture>> found;
    if (store)
        found = store->getTexturesByDisplayObject(symbol);
    // An absent depositary and an unknown symbol both end here with the same message.
    if (found.empty()) {
        VelmoraTraceModule::instance().log(
            {std::string(AddonsDepositary::NAME), "Error: GameFormAsset '" + symbol +
                                                      "' class is not exist in loaded depositary. "
                                                      "Check Linkage Name In Library"});
    }
    return found;
}

std::shared_ptr<platform::display::Texture> VelmoraAddonsPictures::first(const std::string& symbol) {
    auto found = textures(symbol);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<platform::display::Texture> VelmoraAddonsPictures::bitmap(const std::string& name) {
    const auto& store = VelmoraGameFrameworkAddons::instance().addonsDepositary();
    if (!store)
        return nullptr;
    // "pack.Asset_12" gives "Asset_12", and a name without a dot is used whole. A name ending in a
    // dot gives an empty picture name, which is refused below.
    const auto dot = name.rfind('.');
    const std::string picture = dot == std::string::npos ? name : name.substr(dot + 1);
    // Only plain picture names are looked up: an entry's id comes from the network.
    if (picture.empty() ||
        picture.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string::npos)
        return nullptr;
    return store->getTexture(picture);
}
