/*
 * Loads gameplay data from the environment's package folder: two XML documents through one shared
 * helper, and one particle emitter built from a configuration file plus a texture drawn in code.
 * Failures are logged and then show in the return value, but differently: the XML getters give an
 * empty document, the particle getter gives null.
 */
#include "utils/XMLassets.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "platform/base/Bitmap.h"
#include "platform/display/Texture.h"
#include "platform/display/particles/ParticleConfig.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "view/particles/GameParticle.h"

namespace {

std::shared_ptr<pugi::xml_document> parse(const char* relative) {
    auto doc = std::make_shared<pugi::xml_document>();
    const auto path = VelmoraEnvironment::current().packageDir / relative;
    auto result = doc->load_file(path.c_str());
    if (!result) {
        VelmoraGameFramework::instance().log(
            {"Error. XMLassets: '" + std::string(relative) + "' cannot be read",
             std::string(result.description())});
        // After a syntax error pugixml can keep the part of the tree it had already parsed; the
        // reset drops it, so callers see a whole document or an empty one.
        doc->reset();
    }
    return doc;
}

// The rocket's particle: a soft round glow, white in the middle and fading out to its rim; the emitter
// tints it from flame to smoke.
std::shared_ptr<platform::display::Texture> rocketParticleTexture() {
    constexpr int size = 32;
    platform::Bitmap image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size * size * 4));
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre (15.5) in units of 16 pixels: pixel (15, 15) gives about
            // 0.04, while a corner gives about 1.37, which the clamp below turns into alpha 0.
            const double d = std::hypot(x - centre, y - centre) / (size / 2.0);
            const double a = std::clamp(1.0 - d, 0.0, 1.0);
            auto* p = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the glow fall off faster than a straight ramp: at a = 0.5 the alpha
            // is 64, not 128.
            p[3] = static_cast<std::uint8_t>(std::lround(255 * a * a));
        }
    }
    return platform::display::Texture::fromImage(std::move(image));
}

}  // namespace

std::shared_ptr<pugi::xml_document> XMLassets::getGameElementsXML() {
    return parse(GAME_ELEMENTS_XML);
}

std::shared_ptr<pugi::xml_document> XMLassets::getGameLevelsXML() {
    return parse(GAME_LEVELS_XML);
}

std::shared_ptr<GameParticle> XMLassets::getParticle(const std::string& id) {
    if (id != PARTICLE_ROCKET) {
        VelmoraGameFramework::instance().log({"Error. XMLassets: no particle '" + id + "'"});
        return nullptr;
    }
    const auto path = VelmoraEnvironment::current().packageDir / PARTICLE_ROCKET_CONFIG;
    auto config = platform::display::particles::ParticleConfig::load(path.string());
    if (!config) {
        VelmoraGameFramework::instance().log({"Error. XMLassets: the particle '" + id + "' cannot be read"});
        return nullptr;
    }
    return std::make_shared<GameParticle>(std::move(*config), rocketParticleTexture());
}
