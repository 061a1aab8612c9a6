/*
 * Keeps extensions in a map by name, with one mutex guarding each access. Lookups hand out shared
 * pointers, so an extension already found stays alive after its name is removed or replaced.
 */
#include "platform/extensions/ExtensionRegistry.h"

namespace platform {

ExtensionRegistry& ExtensionRegistry::instance() {
    static ExtensionRegistry registry;
    return registry;
}

void ExtensionRegistry::put(const std::string& name, std::shared_ptr<Extension> extension) {
    std::lock_guard lock(mutex_);
    if (extension) {
        extensions_[name] = std::move(extension);
    } else {
        extensions_.erase(name);
    }
}

bool ExtensionRegistry::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    return extensions_.erase(name) > 0;
}

void ExtensionRegistry::clear() {
    std::lock_guard lock(mutex_);
    extensions_.clear();
}

bool ExtensionRegistry::has(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // The answer may be outdated once the lock is released; to use an extension, call find() and
    // test for null.
    return extensions_.count(name) > 0;
}

std::shared_ptr<Extension> ExtensionRegistry::find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = extensions_.find(name);
    return it == extensions_.end() ? nullptr : it->second;
}

std::vector<std::string> ExtensionRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(extensions_.size());
    // The map is ordered, so the copied names come out sorted.
    for (const auto& [name, ext] : extensions_) out.push_back(name);
    return out;
}

}  // namespace platform
