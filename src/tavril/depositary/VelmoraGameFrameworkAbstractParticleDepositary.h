#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
}
namespace platform::display {
class Texture;
namespace particles {
class ParticleSystem;
}
}  // namespace platform::display

// One particle configuration (the particle XML format: each value in its element's first attribute) with
// its texture, giving new particle systems. Ready at construction; it sends no "complete".
class VelmoraGameFrameworkAbstractParticleDepositary {
  public:
    // A configuration that is not XML is logged; getParticle then gives null.
    VelmoraGameFrameworkAbstractParticleDepositary(std::string name, const std::string& configXml,
                                                   std::shared_ptr<platform::display::Texture> texture,
                                                   std::optional<nlohmann::json> defaultSettings);
    // Without default settings.
    VelmoraGameFrameworkAbstractParticleDepositary(std::string name, const std::string& configXml,
                                                   std::shared_ptr<platform::display::Texture> texture);
    virtual ~VelmoraGameFrameworkAbstractParticleDepositary();

    const std::string& name() const { return name_; }

    // A new system, not started, from a copy of the configuration in which, for each key of the settings
    // (or of the default settings when none are given), the first attribute of the element of that name
    // holds the key's value. A key without such an element is logged and skipped. With autoDispose the
    // system removes itself from its parent and clears its particles once it has finished.
    std::shared_ptr<platform::display::particles::ParticleSystem> getParticle(
        const std::optional<nlohmann::json>& settings, bool autoDispose = false) const;
    std::shared_ptr<platform::display::particles::ParticleSystem> getParticle() const;

  private:
    std::string name_;
    std::shared_ptr<pugi::xml_document> config_;
    std::shared_ptr<platform::display::Texture> texture_;
    std::shared_ptr<const nlohmann::json> defaults_;  // null: none
};
