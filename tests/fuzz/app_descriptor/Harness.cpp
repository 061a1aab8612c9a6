// The application descriptor, as the add-ons service keeps it and reads its values at start-up.
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(data, size))
        return 0;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setDescriptor(doc);
    (void)addons.app_name();
    (void)addons.app_version();
    (void)addons.landscape();
    (void)addons.getAppProperty("versionNumber");
    (void)addons.getAppProperty("");
    addons.setDescriptor(nullptr);
    return 0;
}
