/*
 * Keeps a shared pointer to what was opened under each name, so later calls return it without
 * reaching LocalStore again.
 */
#include "platform/runtime/StoreDirectory.h"

namespace platform {

StoreDirectory::StoreDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::shared_ptr<LocalStore> StoreDirectory::open(const std::string& name) {
    auto it = stores_.find(name);
    if (it != stores_.end())
        return it->second;
    auto store = LocalStore::open(dir_, name);
    stores_.emplace(name, store);
    return store;
}

}  // namespace platform
