/*
 * Reads one form's description from a shared XML document, found by the requested name. Nothing is
 * cached: each getter searches for the form again through node() and converts the text it finds.
 * An unknown form therefore behaves like one with no child elements, giving empty texts and the
 * defaults. Numeric settings go through readNumber(), which tells empty text from malformed text.
 */
#include "tavril/forms/FormStructure.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/base/ClampedCast.h"
#include "platform/base/NumberChars.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

FormStructure::FormStructure(std::shared_ptr<const pugi::xml_document> xml, std::string name)
    : xml_(std::move(xml)), requested_(std::move(name)) {}

// Empty or blank text is 0 and malformed text is nothing. " 0x1F " gives 31, "-0x10" gives -16 and
// "1.5px" gives nothing.
std::optional<double> FormStructure::readNumber(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty())
        return 0.0;
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '-' || body.front() == '+') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // A bare "0x" is too short for this branch and fails in the decimal one, which stops at the x.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        std::string_view digits = body.substr(2);
        unsigned long long value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // The whole text must be used up, so "0x1G" is refused, as is a value too large for the
        // integer type.
        if (ec != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        double v = static_cast<double>(value);
        return negative ? -v : v;
    }
    // from_chars accepts no leading '+'; the sign was taken off above.
    double value = 0;
    auto [end, ec] = platform::fromChars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

pugi::xml_node FormStructure::node() const {
    if (!xml_)
        return {};
    // The first form with a matching name wins, and the comparison is case-sensitive.
    for (auto form : xml_->child("forms").children("form")) {
        if (requested_ == form.child("name").text().as_string())
            return form;
    }
    return {};
}

bool FormStructure::exists() const {
    return static_cast<bool>(node());
}

std::string FormStructure::text(const char* child) const {
    return node().child(child).text().as_string();
}

std::string FormStructure::name() const {
    return text("name");
}
std::string FormStructure::gate() const {
    return text("gate");
}
std::string FormStructure::mainClass() const {
    return text("class");
}
std::string FormStructure::asset() const {
    return text("asset");
}
std::string FormStructure::popup_tween() const {
    return text("popup_tween");
}
std::string FormStructure::music() const {
    return text("music");
}
std::string FormStructure::defaultFlag() const {
    return text("default");
}

bool FormStructure::popup() const {
    auto v = readNumber(text("popup"));
    // Only a nonzero number counts, so "1" is true while "true" is not a number and gives false.
    return v && *v != 0;
}

double FormStructure::popup_bg_alpha() const {
    std::string t = text("popup_bg_alpha");
    // Blank text has to be caught first, as readNumber() would turn it into 0 instead of the
    // default 0.5. An explicit "0" still gives 0.
    if (trim(t).empty())
        return 0.5;
    return readNumber(t).value_or(0.5);
}

std::uint32_t FormStructure::popup_bg_color() const {
    auto v = readNumber(text("popup_bg_color"));
    if (!v || *v < 0)
        return 0;
    // Only the low 24 bits are kept: 0xFF112233 becomes 0x112233.
    return static_cast<std::uint32_t>(platform::clampedCast<std::uint64_t>(*v) & 0xFFFFFFu);
}

std::vector<FormStructureItem> FormStructure::structure() const {
    std::vector<FormStructureItem> items;
    // Each item gets the document along with its node, since a node is only a handle into it.
    for (auto item : node().child("structure").children("item")) items.emplace_back(xml_, item);
    return items;
}
