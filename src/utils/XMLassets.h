#pragma once

#include <memory>
#include <string>

namespace pugi {
class xml_document;
}
class GameParticle;

// The gameplay's data files in the package's data folder: the element definitions, the level list and
// the rocket's particle emitter. Every call parses again or makes a new emitter.
class XMLassets {
  public:
    static constexpr const char* GAME_ELEMENTS_XML = "data/GameElements.xml";
    static constexpr const char* GAME_LEVELS_XML = "data/Levels.xml";
    static constexpr const char* PARTICLE_ROCKET = "particle_rocket";
    static constexpr const char* PARTICLE_ROCKET_CONFIG = "data/particles/particle_rocket.pex";

    XMLassets() = delete;

    // The parsed file; an empty document (with an "Error" line) when it cannot be read.
    static std::shared_ptr<pugi::xml_document> getGameElementsXML();
    static std::shared_ptr<pugi::xml_document> getGameLevelsXML();
    // A new emitter for "particle_rocket", neither started nor placed; null (with an "Error" line) for
    // any other id or when its configuration cannot be read.
    static std::shared_ptr<GameParticle> getParticle(const std::string& id);
};
