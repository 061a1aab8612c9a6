/*
 * Reads one item's child elements as text, numbers and flags. Optional numbers go through
 * number(), which treats a blank element as absent, so the form code can fall back to the layout
 * record or leave an anchor out. The below and uppercase flags call readNumber directly, because
 * blank and 0 mean the same to them.
 */
#include "tavril/forms/FormStructureItem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/ClampedCast.h"

#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/forms/FormStructure.h"

std::string FormStructureItem::text(const char* path) const {
    return node_.first_element_by_path(path).text().as_string();
}

std::optional<double> FormStructureItem::number(const char* path) const {
    std::string t = text(path);
    // readNumber would turn blank text into 0, and an empty `top` would then pin the element to
    // the top edge instead of leaving it where the layout puts it.
    if (t.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::nullopt;
    return FormStructure::readNumber(t);
}

std::string FormStructureItem::name() const {
    return text("name");
}

bool FormStructureItem::below() const {
    auto v = FormStructure::readNumber(text("below"));
    return v && *v != 0;
}

std::string FormStructureItem::sound() const {
    return text("sound");
}
std::string FormStructureItem::caption() const {
    return text("caption");
}

double FormStructureItem::framerate() const {
    return number("framerate").value_or(12);
}

std::string FormStructureItem::fontName() const {
    return text("font/name");
}
std::string FormStructureItem::fontSizeText() const {
    return text("font/size");
}
std::string FormStructureItem::fontColorText() const {
    return text("font/color");
}
std::string FormStructureItem::fontAlign() const {
    return text("font/align");
}

std::optional<double> FormStructureItem::fontSize() const {
    auto size = number("font/size");
    // The negated comparison also refuses a NaN. 4096 and -4096 still pass; 5000 is logged and
    // dropped.
    if (size && !(std::abs(*size) <= MAX_FONT_SIZE)) {
        VelmoraTraceModule::instance().log(
            {"Error FormStructureItem: the font size of '" + name() + "' is out of range and not used",
             *size});
        return std::nullopt;
    }
    return size;
}

std::optional<std::uint32_t> FormStructureItem::fontColor() const {
    auto v = number("font/color");
    if (!v || *v < 0)
        return std::nullopt;
    // Only the low 24 bits are kept, so 0x1FF8000 becomes 0xFF8000. Negative numbers have already
    // been turned away above.
    return static_cast<std::uint32_t>(platform::clampedCast<std::uint64_t>(*v) & 0xFFFFFFu);
}

bool FormStructureItem::uppercase() const {
    auto v = FormStructure::readNumber(text("font/uppercase"));
    return v && *v != 0;
}

std::optional<double> FormStructureItem::top() const {
    return number("top");
}
std::optional<double> FormStructureItem::bottom() const {
    return number("bottom");
}
std::optional<double> FormStructureItem::left() const {
    return number("left");
}
std::optional<double> FormStructureItem::right() const {
    return number("right");
}
