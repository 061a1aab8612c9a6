#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace platform {
class LocalStore;
}

// The add-ons' own store, "<app_name>_extensions_v0.4" in the environment's data folder.
class VelmoraGameFrameworkAddonsStore {
  public:
    // The store name is the application identifier followed by this.
    static constexpr const char* STORE_SUFFIX = "_extensions_v0.4";

    VelmoraGameFrameworkAddonsStore();
    ~VelmoraGameFrameworkAddonsStore();

    void open(const std::string& appName);
    bool isOpen() const { return store_ != nullptr; }
    const std::string& name() const { return name_; }
    bool set(const std::string& key, nlohmann::json value);
    std::optional<nlohmann::json> get(const std::string& key) const;

  private:
    std::shared_ptr<platform::LocalStore> store_;
    std::string name_;
};
