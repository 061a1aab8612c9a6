#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

// One `structure/item` of a forms XML entry: which child of the form's template it takes and how it is
// shown. Missing elements read as the empty text; numbers are read as FormStructure::readNumber reads
// them. The item keeps its document alive.
class FormStructureItem {
  public:
    FormStructureItem(std::shared_ptr<const pugi::xml_document> xml, pugi::xml_node node)
        : xml_(std::move(xml)), node_(node) {}

    std::string name() const;
    // `below` is a non-zero number: the element goes on the form's lower layer.
    bool below() const;
    std::string sound() const;
    std::string caption() const;
    // `framerate`; 12 when missing or no number.
    double framerate() const;

    // The texts of `font/name`, `font/size`, `font/color` and `font/align` (empty when missing).
    std::string fontName() const;
    std::string fontSizeText() const;
    std::string fontColorText() const;
    std::string fontAlign() const;
    // `font/size` and `font/color` as numbers; nothing when empty or no number. A font size beyond
    // ±MAX_FONT_SIZE is refused with a log line (nothing); a colour beyond the range is clamped.
    static constexpr double MAX_FONT_SIZE = 4096;
    std::optional<double> fontSize() const;
    std::optional<std::uint32_t> fontColor() const;
    // `font/uppercase` is a non-zero number.
    bool uppercase() const;

    // The anchoring distances; nothing when the element is missing or holds no number.
    std::optional<double> top() const;
    std::optional<double> bottom() const;
    std::optional<double> left() const;
    std::optional<double> right() const;

    // The text of any child path ("font/name", "action").
    std::string text(const char* path) const;

  private:
    std::optional<double> number(const char* path) const;

    std::shared_ptr<const pugi::xml_document> xml_;
    pugi::xml_node node_;
};
