#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// One entry of the more-games list: a <game> element with <id>, <image> and one element per platform on
// which the game is offered (<web>, <ios>, <android>, each with <version> and <url>), a seen flag and the
// entry's index in the platform's list.
//
// Records are values: copying one copies its flag and index, and changing a record changes nothing in
// the add-ons store. A missing element reads as the empty text.
class VelmoraGameStructure {
  public:
    // A copy of the element, seen flag false.
    VelmoraGameStructure(const pugi::xml_node& game, std::uint32_t index);

    std::string id() const;
    std::string image() const;
    // Under the element of the add-ons' current system ("android", "ios", else "web").
    std::string version() const;
    std::string url() const;

    bool active() const { return active_; }
    void setActive(bool seen) { active_ = seen; }
    std::uint32_t index() const { return index_; }
    void setIndex(std::uint32_t index) { index_ = index; }

    // The stored form {"xml": the element's markup, "active": the flag, "index": the index}.
    nlohmann::json object() const;
    // A record from a stored form; null when the form is not one (not an object, or its "xml" is not a
    // well-formed element).
    static std::shared_ptr<VelmoraGameStructure> restore(const nlohmann::json& stored);

    // The name of the platform element for the add-ons' current system.
    static const char* platformElement();

  private:
    VelmoraGameStructure(std::shared_ptr<const pugi::xml_document> doc, std::uint32_t index);
    std::string text(const char* name) const;
    std::string platformText(const char* name) const;

    std::shared_ptr<const pugi::xml_document> doc_;  // holds the <game> element as its document element
    bool active_ = false;
    std::uint32_t index_ = 0;
};
