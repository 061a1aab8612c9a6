#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tavril/forms/FormStructureItem.h"

// A read-only view of the `form` entry of the forms XML whose `name` is the given one. Every value is the
// text of a child element; a missing element reads as the empty text. The getters read the document each
// time they are called. A name that the document lacks gives an empty entry: every text is empty, it is
// no pop-up and it has no items.
class FormStructure {
  public:
    FormStructure(std::shared_ptr<const pugi::xml_document> xml, std::string name);

    // Whether the document holds a `form` of this name.
    bool exists() const;

    std::string name() const;
    std::string gate() const;
    // The `class` text: the qualified name of the form class.
    std::string mainClass() const;
    std::string asset() const;
    std::string popup_tween() const;
    std::string music() const;
    // `popup` read as a number is not zero (a text that is no number counts as 0).
    bool popup() const;
    // `popup_bg_alpha`; 0.5 when missing or no number.
    double popup_bg_alpha() const;
    // `popup_bg_color`, decimal or "0x" hexadecimal; 0 when missing or no number.
    std::uint32_t popup_bg_color() const;
    // The `structure/item` elements in document order.
    std::vector<FormStructureItem> structure() const;

    // The `default` text (read by the form manager).
    std::string defaultFlag() const;

    // The name asked for (also for an entry the document lacks).
    const std::string& requestedName() const { return requested_; }

    // A text read as the runtime reads a number: blanks around it are ignored, the empty text is 0,
    // "0x"/"0X" introduces hexadecimal digits, otherwise a decimal number that must use the whole text.
    // Nothing for a text that is no number.
    static std::optional<double> readNumber(std::string_view text);

  private:
    pugi::xml_node node() const;
    std::string text(const char* child) const;

    std::shared_ptr<const pugi::xml_document> xml_;
    std::string requested_;
};
