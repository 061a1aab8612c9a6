#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/depositary/VelmoraDepositaryType.h"
#include "tavril/depositary/VirtualDisplayObject.h"

class VelmoraMedia;
namespace platform::display {
class Texture;
class TextureAtlas;
namespace particles {
class ParticleSystem;
}
}  // namespace platform::display

// The framework's asset store (`depositary`): it is given the game's depositary classes in order, makes
// and loads them one after another, reports progress and readiness, and then answers every asset lookup.
// It is an event source:
//   "depositary_progress"  data "progress" (double, 0 to 1), sent as each step begins
//   "depositary_ready"     no data; every depositary made has completed
//
// Lookups name a depositary by its name, or none (std::nullopt, or {}): then every depositary of the kind
// is asked in registration order. With a name, that depositary is asked first and, when it has nothing,
// every depositary of the kind in registration order; the first non-empty answer wins. Nothing found is
// logged under "system" as a warning and gives null or an empty list; lookups never throw.
//
// Textures are shared: the caller may keep them for as long as it likes.
//
// Keeps the first-load marker "_crash" in the add-ons store: absent -> 0 on creation, 0 -> 1 on creation,
// 0 -> 2 at "depositary_ready".
class VelmoraGameFrameworkDepositaryManager : public VelmoraSingleton<VelmoraGameFrameworkDepositaryManager>,
                                              public VelmoraEventBus {
  public:
    static constexpr const char* DEPOSITARY_PROGRESS = "depositary_progress";
    static constexpr const char* DEPOSITARY_READY = "depositary_ready";
    static constexpr const char* CRASH_KEY = "_crash";

    using TexturePtr = std::shared_ptr<platform::display::Texture>;
    using AtlasPtr = std::shared_ptr<const platform::display::TextureAtlas>;
    using DepositaryName = std::optional<std::string>;

    explicit VelmoraGameFrameworkDepositaryManager(Token);
    ~VelmoraGameFrameworkDepositaryManager();

    // --- loading --------------------------------------------------------------------------------------
    // Queues a depositary class; the first add of a run schedules loading one display frame later.
    void add(VelmoraDepositaryType type);
    // The number of queued classes right after the latest add (not decreased while loading).
    std::uint32_t amount() const { return amount_; }
    bool busy() const { return busy_; }
    // True when the first-load marker is 1: an earlier launch began the first load and never finished it.
    bool isCrashed() const;

    // --- lookups --------------------------------------------------------------------------------------
    // The texture of exactly that name, or null.
    TexturePtr getTexture(const DepositaryName& depositary, const std::string& name);
    // The pictures of a class name: the textures named exactly so or so followed by frame digits, in name
    // order (a button: up, then down), from one page; or an empty list. When no depositary has them, the
    // warning is logged and every atlas depositary is asked for the symbol's pictures
    // (getTexturesByDisplayObject, which takes a qualified class name); a hit logs "Ok!".
    std::vector<TexturePtr> getTextures(const DepositaryName& depositary, const std::string& prefix);
    // A new sound object of that linkage name, or null.
    std::shared_ptr<VelmoraMedia> getMedia(const DepositaryName& depositary, const std::string& linkageName);
    // A new particle system of the named particle depositary, or null; without settings it takes the
    // depositary's default settings.
    std::shared_ptr<platform::display::particles::ParticleSystem> getParticle(
        const std::string& depositary, const std::optional<nlohmann::json>& settings,
        bool autoDispose = false);
    std::shared_ptr<platform::display::particles::ParticleSystem> getParticle(const std::string& depositary);
    // The named atlas depositary's pages in load order, or an empty list.
    std::vector<AtlasPtr> getAtlasses(const std::string& depositary) const;
    // The layout record of a symbol (cut to the part after the last dot), from the first atlas depositary
    // in registration order that has it, or null.
    std::shared_ptr<VirtualDisplayObject> getVirtualDisplayObjectByName(const std::string& className) const;

    // The depositaries made so far, by kind, in registration order (the latest of a name for the named one).
    std::shared_ptr<VelmoraGameFrameworkAbstractAtlasDepositary> atlasDepositary(
        const std::string& name) const;
    std::shared_ptr<VelmoraGameFrameworkAbstractMediaDepositary> mediaDepositary(
        const std::string& name) const;
    std::shared_ptr<VelmoraGameFrameworkAbstractParticleDepositary> particleDepositary(
        const std::string& name) const;
    const std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractAtlasDepositary>>& atlasDepositaries()
        const {
        return atlas_;
    }
    const std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractMediaDepositary>>& mediaDepositaries()
        const {
        return media_;
    }

  private:
    void step();
    void waitFor(VelmoraEventBus& depositary);

    std::deque<VelmoraDepositaryType> pending_;
    std::uint32_t amount_ = 0;
    bool busy_ = false;
    std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractAtlasDepositary>> atlas_;
    std::map<std::string, std::size_t> atlasByName_;
    std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractParticleDepositary>> particle_;
    std::map<std::string, std::size_t> particleByName_;
    std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractMediaDepositary>> media_;
    std::map<std::string, std::size_t> mediaByName_;
    platform::Connection waiting_;
    platform::Lifetime life_;
};
