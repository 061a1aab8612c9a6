#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/runtime/LocalStore.h"

namespace platform {

// The data folder of the program and the stores opened in it: opening a name twice gives the same
// LocalStore instance, so every part of the program sees the same values.
class StoreDirectory {
  public:
    explicit StoreDirectory(std::filesystem::path dir);

    std::shared_ptr<LocalStore> open(const std::string& name);
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::map<std::string, std::shared_ptr<LocalStore>> stores_;
};

}  // namespace platform
