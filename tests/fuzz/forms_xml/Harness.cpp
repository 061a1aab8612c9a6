// The forms XML: every form entry the document names and every value of it and of its items, as the form
// manager and the forms read them.
#include <pugixml.hpp>

#include "fuzz/FuzzInput.h"
#include "tavril/forms/FormStructure.h"
#include "tavril/forms/FormStructureItem.h"

// No value is checked against an expectation here: the getters are called only so that a crash or
// a sanitizer report shows a fault in reading them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto doc = std::make_shared<pugi::xml_document>();
    // Text that pugixml cannot parse ends the run as a normal result, before any form is built.
    if (!doc->load_buffer(data, size))
        return 0;
    std::shared_ptr<const pugi::xml_document> xml = doc;
    // Without a <forms> root, child() gives a null node whose range is empty, so the loop runs
    // zero times.
    for (auto form : xml->child("forms").children("form")) {
        // The constructor gets the document and a name, not the node; a form with no <name> child
        // passes "".
        const FormStructure entry(xml, form.child("name").text().as_string());
        (void)entry.exists();
        (void)entry.mainClass();
        (void)entry.asset();
        (void)entry.gate();
        (void)entry.music();
        (void)entry.popup_tween();
        (void)entry.popup();
        (void)entry.popup_bg_alpha();
        (void)entry.popup_bg_color();
        (void)entry.defaultFlag();
        for (const auto& item : entry.structure()) {
            (void)item.name();
            (void)item.below();
            (void)item.sound();
            (void)item.caption();
            (void)item.framerate();
            (void)item.fontName();
            (void)item.fontAlign();
            (void)item.fontSize();
            (void)item.fontColor();
            (void)item.uppercase();
            (void)item.top();
            (void)item.bottom();
            (void)item.left();
            (void)item.right();
        }
    }
    return 0;
}
