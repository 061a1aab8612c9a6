/*
 * Turns particle XML into a settings struct. load() reads a whole file and hands its text to
 * parse(), which starts from the struct's defaults and lets small readers overwrite them one
 * element at a time. Each reader leaves its output alone when the element is absent, so a partial
 * file still gives a complete configuration. Values that would break emission are clamped at the
 * end.
 */
#include "platform/display/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/ClampedCast.h"
#include "platform/base/Log.h"

namespace platform::display::particles {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a non-ASCII byte can have.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The first matching child wins when an element is repeated. An empty node, which tests false,
// means no match.
pugi::xml_node find(const pugi::xml_node& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (sameName(child.name(), name))
            return child;
    }
    return {};
}

void readFirst(const pugi::xml_node& root, std::string_view name, float& out) {
    if (auto n = find(root, name)) {
        if (auto a = n.first_attribute())
            out = a.as_float(out);
    }
}

// Reads the number as a double before narrowing it, so "1e3" gives 1000, where an integer parse
// would stop at the 1.
void readFirst(const pugi::xml_node& root, std::string_view name, int& out) {
    if (auto n = find(root, name)) {
        if (auto a = n.first_attribute())
            out = platform::clampedCast<int>(a.as_double(out));
    }
}

// Each attribute falls back separately: an element with only x changes x and keeps the y already
// there.
void readPair(const pugi::xml_node& root, std::string_view name, float& x, float& y) {
    if (auto n = find(root, name)) {
        x = n.attribute("x").as_float(x);
        y = n.attribute("y").as_float(y);
    }
}

void readColor(const pugi::xml_node& root, std::string_view name, ParticleConfig::Color& c) {
    if (auto n = find(root, name)) {
        c.r = n.attribute("red").as_float(c.r);
        c.g = n.attribute("green").as_float(c.g);
        c.b = n.attribute("blue").as_float(c.b);
        c.a = n.attribute("alpha").as_float(c.a);
    }
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml) {
    pugi::xml_document doc;
    // load_buffer takes an explicit size and works on its own copy, so the view needs no
    // terminating zero.
    const auto result = doc.load_buffer(xml.data(), xml.size());
    const pugi::xml_node root = doc.document_element();
    if (!result || !root) {
        platform::log("display",
                      std::string("Error. Particle configuration cannot be read: ") + result.description());
        return std::nullopt;
    }
    ParticleConfig c;
    readFirst(root, "maxParticles", c.maxParticles);
    readFirst(root, "particleLifeSpan", c.lifespan);
    readFirst(root, "particleLifespanVariance", c.lifespanVariance);
    readFirst(root, "speed", c.speed);
    readFirst(root, "speedVariance", c.speedVariance);
    readFirst(root, "angle", c.angle);
    readFirst(root, "angleVariance", c.angleVariance);
    readPair(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    readPair(root, "gravity", c.gravityX, c.gravityY);
    readFirst(root, "radialAcceleration", c.radialAcceleration);
    readFirst(root, "radialAccelVariance", c.radialAccelerationVariance);
    readFirst(root, "tangentialAcceleration", c.tangentialAcceleration);
    readFirst(root, "tangentialAccelVariance", c.tangentialAccelerationVariance);
    readFirst(root, "startParticleSize", c.startSize);
    readFirst(root, "startParticleSizeVariance", c.startSizeVariance);
    readFirst(root, "finishParticleSize", c.endSize);
    readFirst(root, "finishParticleSizeVariance", c.endSizeVariance);
    readColor(root, "startColor", c.startColor);
    readColor(root, "startColorVariance", c.startColorVariance);
    readColor(root, "finishColor", c.endColor);
    readColor(root, "finishColorVariance", c.endColorVariance);
    readFirst(root, "blendFuncSource", c.blendSource);
    readFirst(root, "blendFuncDestination", c.blendDestination);
    readFirst(root, "duration", c.duration);
    // A texture element without attributes leaves the name empty.
    if (auto t = find(root, "texture"))
        c.textureName = t.first_attribute().as_string();
    c.maxParticles = std::max(0, c.maxParticles);
    // A lifespan of 0 makes emissionRate() return 0, so nothing is emitted. With 0 as the first
    // argument, std::max also turns a NaN into 0.
    c.lifespan = std::max(0.f, c.lifespan);
    return c;
}

std::optional<ParticleConfig> ParticleConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::log("display", "Error. Particle configuration '" + path + "' cannot be opened");
        return std::nullopt;
    }
    // An empty file opens without error but yields no text, so it is parse() that rejects it and
    // logs.
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace platform::display::particles
