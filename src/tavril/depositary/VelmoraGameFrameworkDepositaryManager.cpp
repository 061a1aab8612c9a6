/*
 * Builds queued asset depositaries one at a time and answers lookups across them. add() queues a
 * type and schedules step(), which takes types off the queue, creates each depositary, files it by
 * kind and name, and either goes on at once or hands over to waitFor() until the depositary
 * reports completion. An empty queue ends the run with the ready event. Lookups read the lists and
 * name maps filled on the way, so during loading they see just what has been made so far. A marker
 * in the local store records across launches whether a first load got through.
 */
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/particles/ParticleSystem.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

void trace(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(values);
}

// The stored first-load marker; -1 when absent or not a number.
double readMarker() {
    auto value = addons().getLocalStore(VelmoraGameFrameworkDepositaryManager::CRASH_KEY);
    if (!value || !value->is_number())
        return -1;
    return value->get<double>();
}

const std::string kManager = "Warning: VelmoraGameFrameworkDepositaryManager.";

// Asks the named depositary of a list, then every one in order; the first answer that `found` accepts wins.
template <class Depositary, class Answer, class Ask, class Found>
Answer lookUp(const std::vector<std::shared_ptr<Depositary>>& list,
              const std::map<std::string, std::size_t>& byName, const std::optional<std::string>& name,
              bool logUnknown, Ask ask, Found found) {
    // A name only decides who is asked first. An unknown name or an unaccepted answer falls
    // through to the full list, where the named depositary is asked a second time.
    if (name) {
        auto it = byName.find(*name);
        if (it != byName.end()) {
            Answer answer = ask(*list[it->second]);
            if (found(answer))
                return answer;
        } else if (logUnknown) {
            trace({"Error: depositary '" + *name + "' is not exist"});
        }
    }
    for (const auto& depositary : list) {
        Answer answer = ask(*depositary);
        if (found(answer))
            return answer;
    }
    return Answer{};
}

}  // namespace

VelmoraGameFrameworkDepositaryManager::VelmoraGameFrameworkDepositaryManager(Token) {
    const double marker = readMarker();
    // The first launch writes 0. If it ends before step() raises that to 2, the next launch finds
    // 0 and writes 1, which isCrashed() reports; 1 and 2 are left alone here.
    if (marker < 0)
        addons().setLocalStore(CRASH_KEY, 0);
    else if (marker == 0)
        addons().setLocalStore(CRASH_KEY, 1);
}

VelmoraGameFrameworkDepositaryManager::~VelmoraGameFrameworkDepositaryManager() = default;

bool VelmoraGameFrameworkDepositaryManager::isCrashed() const {
    return readMarker() == 1;
}

void VelmoraGameFrameworkDepositaryManager::add(VelmoraDepositaryType type) {
    trace({"ADD " + type.className});
    pending_.push_back(std::move(type));
    // Counts what is still queued: with 4 added and 2 already taken, one more add gives 3, and
    // progress is measured from there.
    amount_ = static_cast<std::uint32_t>(pending_.size());
    // Further adds before the run ends find busy_ set and just join the queue, so one run is
    // scheduled, not several.
    if (!busy_) {
        busy_ = true;
        addons().delay([this] { step(); }, 1, life_);
    }
}

void VelmoraGameFrameworkDepositaryManager::step() {
    // Each completion starts the next step at once; a loop keeps that from nesting ever deeper.
    for (;;) {
        if (amount_ > 0) {
            // With three types the values are 0, 1/3, 2/3 and, once the queue is empty, 1. add()
            // refreshes amount_, so it does not fall below the queue length.
            const double progress = double(amount_ - pending_.size()) / double(amount_);
            dispatchEventWith(DEPOSITARY_PROGRESS, false,
                              VelmoraGameFrameworkEvent::Data{{"progress", progress}});
        }
        // Tested after the progress event, so a type added by one of its listeners still belongs
        // to this run.
        if (pending_.empty()) {
            // Cleared before the ready event, so a listener that calls add() starts a new run.
            busy_ = false;
            if (readMarker() == 0)
                addons().setLocalStore(CRASH_KEY, 2);
            dispatchEventWith(DEPOSITARY_READY);
            return;
        }
        VelmoraDepositaryType type = std::move(pending_.front());
        pending_.pop_front();
        busy_ = true;
        // A type without a create function gives an empty result; nothing is stored and the loop
        // moves on.
        VelmoraDepositaryType::Created made = type.create ? type.create() : VelmoraDepositaryType::Created{};
        trace({"Pregress Depositary:", type.className, static_cast<double>(pending_.size())});
        VelmoraEventBus* waitOn = nullptr;
        if (made.atlas) {
            trace({made.atlas->name()});
            // The size before push_back is the new index. A second depositary of the same name
            // takes over the map entry, while the earlier one stays in the list and is still asked
            // in the full search.
            atlasByName_[made.atlas->name()] = atlas_.size();
            atlas_.push_back(made.atlas);
            if (!made.atlas->completed())
                waitOn = made.atlas.get();
        } else if (made.media) {
            trace({made.media->name()});
            mediaByName_[made.media->name()] = media_.size();
            media_.push_back(made.media);
            // A depositary that completed inside its constructor has already sent its event, so
            // waiting for it would stall the run.
            if (!made.media->completed())
                waitOn = made.media.get();
        } else if (made.particle) {
            particleByName_[made.particle->name()] = particle_.size();
            particle_.push_back(made.particle);
        }
        if (waitOn) {
            waitFor(*waitOn);
            return;
        }
    }
}

void VelmoraGameFrameworkDepositaryManager::waitFor(VelmoraEventBus& depositary) {
    // Media depositaries are awaited through the atlas constant too, so both COMPLETE constants
    // must hold the same text.
    waiting_ = depositary.addEventListener(
        VelmoraGameFrameworkAbstractAtlasDepositary::COMPLETE,
        [this](const VelmoraGameFrameworkEvent&) {
            // Disconnected before step(), because step() may store the next depositary's
            // connection in waiting_, and a later disconnect would cut that one.
            waiting_.disconnect();
            step();
        },
        life_);
}

VelmoraGameFrameworkDepositaryManager::TexturePtr VelmoraGameFrameworkDepositaryManager::getTexture(
    const DepositaryName& depositary, const std::string& name) {
    auto texture = lookUp<VelmoraGameFrameworkAbstractAtlasDepositary, TexturePtr>(
        atlas_, atlasByName_, depositary, true, [&](auto& d) { return d.getTexture(name); },
        [](const TexturePtr& t) { return t != nullptr; });
    if (!texture)
        trace({kManager + "getTexture('" + name + "') Texture is not exist"});
    return texture;
}

std::vector<VelmoraGameFrameworkDepositaryManager::TexturePtr>
VelmoraGameFrameworkDepositaryManager::getTextures(const DepositaryName& depositary,
                                                   const std::string& prefix) {
    // An unknown depositary name is not logged here, unlike in getTexture() and getMedia().
    auto textures = lookUp<VelmoraGameFrameworkAbstractAtlasDepositary, std::vector<TexturePtr>>(
        atlas_, atlasByName_, depositary, false, [&](auto& d) { return d.getTextures(prefix); },
        [](const std::vector<TexturePtr>& t) { return !t.empty(); });
    if (!textures.empty())
        return textures;
    trace({kManager + "getTextures('" + prefix +
           "') Textures is not exist, traing restore from embed objects...."});
    // The symbol's own pictures (a qualified class name names them by the part after its last dot).
    for (const auto& atlas : atlas_) {
        auto restored = atlas->getTexturesByDisplayObject(prefix);
        if (!restored.empty()) {
            trace({"Ok!"});
            return restored;
        }
    }
    return textures;
}

std::shared_ptr<VelmoraMedia> VelmoraGameFrameworkDepositaryManager::getMedia(
    const DepositaryName& depositary, const std::string& linkageName) {
    auto media = lookUp<VelmoraGameFrameworkAbstractMediaDepositary, std::shared_ptr<VelmoraMedia>>(
        media_, mediaByName_, depositary, true, [&](auto& d) { return d.getMedia(linkageName); },
        [](const std::shared_ptr<VelmoraMedia>& m) { return m != nullptr; });
    if (!media)
        trace({kManager + "getMedia('" + linkageName + "') Media is not exist"});
    return media;
}

std::shared_ptr<platform::display::particles::ParticleSystem>
VelmoraGameFrameworkDepositaryManager::getParticle(const std::string& depositary,
                                                   const std::optional<nlohmann::json>& settings,
                                                   bool autoDispose) {
    // Unlike getTexture() or getMedia(), this does not search the other depositaries: an unknown
    // name ends in null.
    auto it = particleByName_.find(depositary);
    if (it == particleByName_.end()) {
        trace({"Error: particle depositary '" + depositary + "' is not exist"});
        return nullptr;
    }
    return particle_[it->second]->getParticle(settings, autoDispose);
}

std::shared_ptr<platform::display::particles::ParticleSystem>
VelmoraGameFrameworkDepositaryManager::getParticle(const std::string& depositary) {
    return getParticle(depositary, std::nullopt);
}

std::vector<VelmoraGameFrameworkDepositaryManager::AtlasPtr>
VelmoraGameFrameworkDepositaryManager::getAtlasses(const std::string& depositary) const {
    auto d = atlasDepositary(depositary);
    return d ? d->getAtlases() : std::vector<AtlasPtr>{};
}

std::shared_ptr<VirtualDisplayObject> VelmoraGameFrameworkDepositaryManager::getVirtualDisplayObjectByName(
    const std::string& className) const {
    const auto dot = className.rfind('.');
    // For example, "game.ui.Button" is looked up as "Button".
    const std::string name = dot == std::string::npos ? className : className.substr(dot + 1);
    for (const auto& depositary : atlas_)
        if (auto record = depositary->getVirtualDisplayObjectByName(name))
            return record;
    return nullptr;
}

std::shared_ptr<VelmoraGameFrameworkAbstractAtlasDepositary>
VelmoraGameFrameworkDepositaryManager::atlasDepositary(const std::string& name) const {
    auto it = atlasByName_.find(name);
    // The stored indexes stay valid because the lists only grow.
    return it == atlasByName_.end() ? nullptr : atlas_[it->second];
}

std::shared_ptr<VelmoraGameFrameworkAbstractMediaDepositary>
VelmoraGameFrameworkDepositaryManager::mediaDepositary(const std::string& name) const {
    auto it = mediaByName_.find(name);
    return it == mediaByName_.end() ? nullptr : media_[it->second];
}

std::shared_ptr<VelmoraGameFrameworkAbstractParticleDepositary>
VelmoraGameFrameworkDepositaryManager::particleDepositary(const std::string& name) const {
    auto it = particleByName_.find(name);
    return it == particleByName_.end() ? nullptr : particle_[it->second];
}
