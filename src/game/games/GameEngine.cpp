#include "game/games/GameEngine.h"

#include <cmath>
#include <pugixml.hpp>

#include "platform/runtime/LocalStore.h"
#include "platform/runtime/Stage.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

// The list stored under `key`, made an array when it is missing or of another kind, with at least
// `packs` entries that are arrays themselves. True when something had to be added.
bool completeLists(nlohmann::json& list, std::size_t packs) {
    bool changed = false;
    if (!list.is_array()) {
        list = nlohmann::json::array();
        changed = true;
    }
    while (list.size() < packs) {
        list.push_back(nlohmann::json::array());
        changed = true;
    }
    for (std::size_t i = 0; i < packs; ++i) {
        if (!list[i].is_array()) {
            list[i] = nlohmann::json::array();
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void GameEngine::ini(std::shared_ptr<const pugi::xml_document> packs) {
    auto& trace = VelmoraTraceModule::instance();
    if (store_) {
        trace.log({"Warning GameEngine: ini runs once, the second call is ignored"});
        return;
    }
    packs_ = std::move(packs);
    packCount_ = 0;
    if (packs_) {
        for (auto pack : packs_->document_element().children("pack")) {
            (void)pack;
            ++packCount_;
        }
    } else {
        trace.log({"Error GameEngine: the packs XML is missing"});
    }

    const std::string id = VelmoraGameFramework::instance().getAppProperty("id");
    if (id.empty())
        trace.log({"Error GameEngine: the application descriptor has no id, the progress store has no name"});
    store_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, id);
    for (const char* key : {SO_TIMES, SO_STARS}) {
        nlohmann::json list = store_->get(key).value_or(nlohmann::json());
        if (completeLists(list, packCount_) && !store_->set(key, std::move(list)))
            trace.log({std::string("Error GameEngine: the progress store could not be written, '") + key +
                       "' is not saved"});
    }
}

std::uint32_t GameEngine::getNewFrames(std::uint32_t frames) const {
    const platform::Stage* stage = VelmoraGameFramework::instance().stage();
    const double rate = stage ? stage->frameRate() : 60.0;
    const double scaled = std::floor(rate * frames / 60.0 + 0.5);
    if (!(scaled > 0))
        return 0;
    if (scaled >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(scaled);
}
