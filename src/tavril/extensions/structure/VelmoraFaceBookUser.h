#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// One user of the social network, the player or a friend, as the graph or the hosting page delivers it.
//
// The properties are a JSON object shared with whoever built the record from an object (no copy); the
// getters read "id", "name", "email" and "link" and leave the rest alone. Scores by pack and level live in
// memory only. A record never throws: text that is not JSON leaves it empty with the debug trace
// "Can't parse JSON user data from facebook".
class VelmoraFaceBookUser {
  public:
    VelmoraFaceBookUser();
    // The object itself becomes the properties; a null pointer or a value that is not an object leaves
    // them empty.
    explicit VelmoraFaceBookUser(std::shared_ptr<nlohmann::json> object);
    // JSON text of an object.
    explicit VelmoraFaceBookUser(const std::string& text);
    // A value as the page hands it: an object, or the JSON text of one.
    static std::shared_ptr<VelmoraFaceBookUser> from(const nlohmann::json& value);

    const std::shared_ptr<nlohmann::json>& json() const { return json_; }
    // Whether the record can stand for a user: an "id" that is a non-empty text or an integer, and
    // "name", "email" and "link" texts where present. The connectors log and drop records that are not.
    bool valid() const;

    // The property as text (a number in decimal, integers exactly), or nothing when it is absent.
    std::optional<std::string> id() const { return property("id"); }
    std::optional<std::string> name() const { return property("name"); }
    std::optional<std::string> email() const { return property("email"); }
    std::optional<std::string> link() const { return property("link"); }

    // The graph base address (VelmoraEnvironment::graphBase) + id + "/picture?height=H&width=W".
    std::string getPicture(double width = 100, double height = 100) const;

    double getScore(const std::string& packId, const std::string& levelId) const;
    void setScore(const std::string& packId, const std::string& levelId, double score);

  private:
    std::optional<std::string> property(const char* key) const;

    std::shared_ptr<nlohmann::json> json_;
    std::map<std::string, std::map<std::string, double>> scores_;
};
