#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Class lookup by qualified name ("game.view.levelElements::Bomb"): a map from name to factory.
// Adding a name again replaces its factory. create() gives null for an unknown name.
template <class Base, class... Args>
class ClassRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Base>(Args...)>;

    void add(std::string qualifiedName, Factory factory) {
        factories_[std::move(qualifiedName)] = std::move(factory);
    }

    bool has(const std::string& qualifiedName) const {
        auto it = factories_.find(qualifiedName);
        return it != factories_.end() && it->second;
    }

    std::shared_ptr<Base> create(const std::string& qualifiedName, Args... args) const {
        auto it = factories_.find(qualifiedName);
        if (it == factories_.end() || !it->second)
            return nullptr;
        return it->second(std::forward<Args>(args)...);
    }

    // The registered names in sorted order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        out.reserve(factories_.size());
        for (const auto& [name, factory] : factories_) {
            if (factory)
                out.push_back(name);
        }
        return out;
    }

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace platform
