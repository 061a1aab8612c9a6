/*
 * Translates data file values into class names, body types and materials. The functions keep no
 * state beyond two compiled patterns, and unknown input falls back to a default or passes through
 * instead of failing.
 */
#include "model/GameIDs.h"

#include <regex>

#include "model/GameElementKinds.h"

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string GameIDs::getCorrectId(const std::string& fileId) {
    const std::string id = trimmed(fileId);
    // At most nine digits match, so stoul cannot overflow. A longer number matches neither pattern
    // and comes back as plain text.
    static const std::regex element(R"(^el_(\d{1,9})$)");
    static const std::regex level(R"(^h(\d+)_lvl_(\d+)$)");
    std::smatch m;
    if (std::regex_match(id, m, element)) {
        const unsigned long n = std::stoul(m[1].str());
        // Kinds count from 1 and the name table from 0; without the lower bound "el_0" would read
        // before the table.
        if (n >= 1 && n <= game_element_kinds::kNames.size())
            return std::string(game_element_kinds::kNames[n - 1]);
        return {};
    }
    // The digits are carried over as text, so leading zeros stay: "h1_lvl_02" gives
    // "House_1_Level_02".
    if (std::regex_match(id, m, level))
        return "House_" + m[1].str() + "_Level_" + m[2].str();
    return id;
}

platform::physics::BodyType GameIDs::getCorrectPhType(int n) {
    using platform::physics::BodyType;
    switch (n) {
        case 1:
            return BodyType::Dynamic;
        case 2:
            return BodyType::Kinematic;
        default:
            return BodyType::Static;
    }
}

platform::physics::Material GameIDs::getMaterialByName(const std::string& name) {
    using platform::physics::Material;
    if (name == "glass")
        return Material::glass();
    if (name == "ice")
        return Material::ice();
    if (name == "rubber")
        return Material::rubber();
    if (name == "sand")
        return Material::sand();
    if (name == "steel")
        return Material::steel();
    if (name == "wood")
        return Material::wood();
    return Material{};
}

bool GameIDs::isMaterialName(const std::string& name) {
    // Must list the same names as getMaterialByName, or the warning about unknown materials would
    // be wrong.
    return name == "glass" || name == "ice" || name == "rubber" || name == "sand" || name == "steel" ||
           name == "wood";
}
