/*
 * Makes particle systems from one stored XML configuration and texture. The constructor parses the
 * text once and keeps the document; each request patches its own copy with settings, writes the
 * copy back to text, parses that into a config and builds a system around the shared texture. If
 * the stored document is missing or the patched text gives no config, the request returns null.
 */
#include "tavril/depositary/VelmoraGameFrameworkAbstractParticleDepositary.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "platform/display/Event.h"
#include "platform/display/Texture.h"
#include "platform/display/particles/ParticleConfig.h"
#include "platform/display/particles/ParticleSystem.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

void trace(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(values);
}

std::string valueText(const nlohmann::json& value) {
    // dump() would put quotes around a string, and these would end up inside the attribute; other
    // values take their JSON text, such as 5 or true.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

VelmoraGameFrameworkAbstractParticleDepositary::VelmoraGameFrameworkAbstractParticleDepositary(
    std::string name, const std::string& configXml, std::shared_ptr<platform::display::Texture> texture,
    std::optional<nlohmann::json> defaultSettings)
    : name_(std::move(name)), texture_(std::move(texture)) {
    if (defaultSettings)
        defaults_ = std::make_shared<const nlohmann::json>(std::move(*defaultSettings));
    auto doc = std::make_shared<pugi::xml_document>();
    if (doc->load_string(configXml.c_str()) && doc->document_element())
        config_ = std::move(doc);
    else
        trace({name_, "Error", "Particle configuration is not XML"});
}

VelmoraGameFrameworkAbstractParticleDepositary::VelmoraGameFrameworkAbstractParticleDepositary(
    std::string name, const std::string& configXml, std::shared_ptr<platform::display::Texture> texture)
    : VelmoraGameFrameworkAbstractParticleDepositary(std::move(name), configXml, std::move(texture),
                                                     std::nullopt) {}

VelmoraGameFrameworkAbstractParticleDepositary::~VelmoraGameFrameworkAbstractParticleDepositary() = default;

std::shared_ptr<platform::display::particles::ParticleSystem>
VelmoraGameFrameworkAbstractParticleDepositary::getParticle() const {
    return getParticle(std::nullopt);
}

std::shared_ptr<platform::display::particles::ParticleSystem>
VelmoraGameFrameworkAbstractParticleDepositary::getParticle(const std::optional<nlohmann::json>& settings,
                                                            bool autoDispose) const {
    if (!config_)
        return nullptr;
    pugi::xml_document copy;
    // Settings are written into a deep copy, so one request's values do not carry over to the next
    // system.
    copy.reset(*config_);
    // Given settings replace the defaults as a whole: with defaults {"a":1,"b":2} and settings
    // {"b":3}, a keeps the configuration's value. Settings that are present but not an object
    // change nothing, and the defaults are not used either.
    const nlohmann::json* use = settings ? &*settings : defaults_.get();
    if (use && use->is_object()) {
        pugi::xml_node root = copy.document_element();
        for (const auto& [key, value] : use->items()) {
            pugi::xml_node element = root.child(key.c_str());
            pugi::xml_attribute first = element ? element.first_attribute() : pugi::xml_attribute();
            if (!first) {
                trace({name_, "Error", "Particle setting has no element", key});
                continue;
            }
            // For key "speed" and value 100, a speed element whose first attribute is 20 gets 100;
            // its further attributes stay as they are.
            first.set_value(valueText(value).c_str());
        }
    }
    std::ostringstream out;
    copy.save(out);
    auto config = platform::display::particles::ParticleConfig::parse(out.str());
    if (!config)
        return nullptr;
    auto system =
        std::make_shared<platform::display::particles::ParticleSystem>(std::move(*config), texture_);
    if (autoDispose) {
        // The listener belongs to the system itself, so a shared pointer in it would keep the
        // system alive.
        std::weak_ptr<platform::display::particles::ParticleSystem> weak = system;
        system
            ->addEventListener(platform::display::Event::COMPLETE,
                               [weak](platform::display::Event&) {
                                   // The lock holds the system through the cleanup, since leaving
                                   // the parent may drop the last other reference.
                                   auto self = weak.lock();
                                   if (!self)
                                       return;
                                   try {
                                       self->clear();
                                       self->removeFromParent(true);
                                   } catch (const std::exception& error) {
                                       trace({"Error particale autocomplete", error.what()});
                                   }
                               })
            .release();
    }
    return system;
}
