/*
 * Looks a service up by name and keeps the result, so a failed search clears an earlier find.
 */
#include "tavril/extensions/VelmoraServiceModule.h"

#include "platform/extensions/ExtensionRegistry.h"

std::string VelmoraServiceModule::lookUp(const std::string& name) {
    extension_ = platform::ExtensionRegistry::instance().find(name);
    if (extension_)
        return {};
    return "Error: extension '" + name + "' is not in the package";
}
