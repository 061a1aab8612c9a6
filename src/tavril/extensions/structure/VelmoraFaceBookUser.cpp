/*
 * Wraps a user's JSON object and reads its properties as optional text, with scores kept beside it
 * in a nested map. Every constructor starts from an empty object and replaces it only with another
 * object, so the getters can search json_ without checking for null. Numbers are formatted by the
 * trace module, so ids and picture sizes read the same as in the log.
 */
#include "tavril/extensions/structure/VelmoraFaceBookUser.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraDebugTrace.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

std::string numberText(double value) {
    // The JSON wrapper selects the floating-point branch of text(), so 100.0 becomes "100".
    return VelmoraTraceModule::text(nlohmann::json(value));
}

// Path-safe text: everything but letters, digits and "-._~" is percent-encoded.
std::string encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned because isalnum() and the table index below need non-negative
    // values; a space becomes "%20" and the byte 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

VelmoraFaceBookUser::VelmoraFaceBookUser()
    : json_(std::make_shared<nlohmann::json>(nlohmann::json::object())) {}

VelmoraFaceBookUser::VelmoraFaceBookUser(std::shared_ptr<nlohmann::json> object) : VelmoraFaceBookUser() {
    if (object && object->is_object())
        json_ = std::move(object);
}

VelmoraFaceBookUser::VelmoraFaceBookUser(const std::string& text) : VelmoraFaceBookUser() {
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        velmoraDebugTrace({"Can't parse JSON user data from facebook"});
        return;
    }
    if (parsed.is_object())
        json_ = std::make_shared<nlohmann::json>(std::move(parsed));
}

std::shared_ptr<VelmoraFaceBookUser> VelmoraFaceBookUser::from(const nlohmann::json& value) {
    if (value.is_string())
        return std::make_shared<VelmoraFaceBookUser>(value.get<std::string>());
    // The value is copied here, so later changes to the caller's JSON do not reach the record.
    return std::make_shared<VelmoraFaceBookUser>(std::make_shared<nlohmann::json>(value));
}

bool VelmoraFaceBookUser::valid() const {
    auto id = json_->find("id");
    if (id == json_->end())
        return false;
    // An id of 12 passes, 12.0 does not, as it is stored as a floating-point number.
    const bool goodId = (id->is_string() && !id->get<std::string>().empty()) || id->is_number_integer();
    if (!goodId)
        return false;
    for (const char* key : {"name", "email", "link"}) {
        auto it = json_->find(key);
        if (it != json_->end() && !it->is_string() && !it->is_null())
            return false;
    }
    return true;
}

std::optional<std::string> VelmoraFaceBookUser::property(const char* key) const {
    auto it = json_->find(key);
    if (it == json_->end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    // Unsigned must be tested first, since is_number_integer() is also true for unsigned values
    // and 18446744073709551615 would not fit the signed type.
    if (it->is_number_unsigned())
        return std::to_string(it->get<std::uint64_t>());
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    if (it->is_number_float())
        return numberText(it->get<double>());
    // Null counts as absent; without this test it would come out as the text "null".
    if (it->is_null())
        return std::nullopt;
    return VelmoraTraceModule::text(*it);
}

std::string VelmoraFaceBookUser::getPicture(double width, double height) const {
    // A missing id leaves an empty path segment rather than failing.
    return VelmoraEnvironment::current().graphBase + encoded(id().value_or("")) +
           "/picture?height=" + numberText(height) + "&width=" + numberText(width);
}

double VelmoraFaceBookUser::getScore(const std::string& packId, const std::string& levelId) const {
    auto pack = scores_.find(packId);
    if (pack == scores_.end())
        return 0;
    auto level = pack->second.find(levelId);
    // A stored NaN reads as 0, the same as a score that was never set.
    if (level == pack->second.end() || std::isnan(level->second))
        return 0;
    return level->second;
}

void VelmoraFaceBookUser::setScore(const std::string& packId, const std::string& levelId, double score) {
    scores_[packId][levelId] = score;
}
