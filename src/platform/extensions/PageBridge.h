#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/extensions/Extension.h"

namespace platform {

// The script bridge to the web page that hosts the web build: synchronous calls of the page's functions
// by name, and functions of ours that the page may call by name. The web build implements it; on the
// desktop nothing does, and tests stand a fake page in its place.
class PageBridge : public Extension {
  public:
    // Calls the page's function with the arguments and gives its result (null for none). Throws when there
    // is no bridge or the page's function fails.
    virtual nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& arguments) = 0;
    // Offers a function to the page under the name; it receives one text. Throws when there is no bridge.
    virtual void addCallback(const std::string& name, std::function<void(const std::string&)> function) = 0;
};

}  // namespace platform
