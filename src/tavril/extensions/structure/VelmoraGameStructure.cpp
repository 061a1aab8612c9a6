/*
 * Keeps one game entry as its own small XML document together with a flag and an index, and
 * converts it to and from a JSON form. The getters look up elements on each call, and the
 * platform-dependent ones first step into the element that platformElement() names. Copied records
 * share the document, which is harmless because it is held as const.
 */
#include "tavril/extensions/structure/VelmoraGameStructure.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddons.h"

VelmoraGameStructure::VelmoraGameStructure(const pugi::xml_node& game, std::uint32_t index) : index_(index) {
    auto doc = std::make_shared<pugi::xml_document>();
    // The deep copy makes the record independent of the document the element came from.
    doc->append_copy(game);
    doc_ = std::move(doc);
}

VelmoraGameStructure::VelmoraGameStructure(std::shared_ptr<const pugi::xml_document> doc, std::uint32_t index)
    : doc_(std::move(doc)), index_(index) {}

const char* VelmoraGameStructure::platformElement() {
    const std::string& os = VelmoraGameFrameworkAddons::instance().os();
    if (os == VelmoraGameFrameworkAddons::IOS)
        return "ios";
    if (os == VelmoraGameFrameworkAddons::ANDROID)
        return "android";
    return "web";
}

std::string VelmoraGameStructure::text(const char* name) const {
    // A missing element gives a null node, on which the rest of the chain still works and ends in
    // the empty text.
    return doc_->document_element().child(name).text().as_string("");
}

std::string VelmoraGameStructure::platformText(const char* name) const {
    return doc_->document_element().child(platformElement()).child(name).text().as_string("");
}

std::string VelmoraGameStructure::id() const {
    return text("id");
}
std::string VelmoraGameStructure::image() const {
    return text("image");
}
std::string VelmoraGameStructure::version() const {
    return platformText("version");
}
std::string VelmoraGameStructure::url() const {
    return platformText("url");
}

nlohmann::json VelmoraGameStructure::object() const {
    std::ostringstream markup;
    // Raw format adds no indentation or line breaks to the stored markup.
    doc_->document_element().print(markup, "", pugi::format_raw);
    return {{"xml", markup.str()}, {"active", active_}, {"index", index_}};
}

std::shared_ptr<VelmoraGameStructure> VelmoraGameStructure::restore(const nlohmann::json& stored) {
    if (!stored.is_object())
        return nullptr;
    auto xml = stored.find("xml");
    if (xml == stored.end() || !xml->is_string())
        return nullptr;
    auto doc = std::make_shared<pugi::xml_document>();
    const std::string markup = xml->get<std::string>();
    if (!doc->load_buffer(markup.data(), markup.size()) || !doc->document_element())
        return nullptr;
    std::uint32_t index = 0;
    if (auto i = stored.find("index"); i != stored.end() && i->is_number()) {
        const double value = i->get<double>();
        // The range is checked before the cast, because converting an out-of-range double is
        // undefined. 3.7 becomes 3, while -1 leaves the index at 0 without rejecting the record.
        if (std::isfinite(value) && value >= 0 && value <= 4294967295.0)
            index = static_cast<std::uint32_t>(value);
    }
    // The constructor is private, so make_shared cannot be used here.
    auto record = std::shared_ptr<VelmoraGameStructure>(new VelmoraGameStructure(std::move(doc), index));
    if (auto a = stored.find("active"); a != stored.end())
        record->active_ = a->is_boolean() ? a->get<bool>() : (a->is_number() && a->get<double>() != 0);
    // The flag also accepts numbers: 1 reads as true and 0 as false, while a text such as "true"
    // reads as false.
    return record;
}
