#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/extensions/Extension.h"

namespace platform {

// The native extensions packaged with the program, by qualified name. A service module looks its service
// up here when it starts; a name that is absent means the service is not in the package.
//
// The process-wide registry is instance(); the desktop build registers nothing. Tests put a fake in with
// put() and take it out again with remove() or clear().
class ExtensionRegistry {
  public:
    static ExtensionRegistry& instance();

    // Registers (or replaces) the extension under the name. A null extension removes the name.
    void put(const std::string& name, std::shared_ptr<Extension> extension);
    // Removes the name; false when it was not registered.
    bool remove(const std::string& name);
    void clear();

    bool has(const std::string& name) const;
    // The extension registered under the name, or null.
    std::shared_ptr<Extension> find(const std::string& name) const;
    // The extension registered under the name when it has the asked-for interface, else null.
    template <class T>
    std::shared_ptr<T> findAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(find(name));
    }

    std::vector<std::string> names() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Extension>> extensions_;
};

}  // namespace platform
