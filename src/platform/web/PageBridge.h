#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::web {

// The script bridge to the page that hosts the web build: synchronous calls of the page's JavaScript
// functions by name, and functions of the program offered to the page under a name.
//
// Names are paths from the page's global object: "isSupport", "com.tolvani.TolvaniApi.instance.init".
// Arguments and results travel as JSON. A function that is missing or throws, or a result that is no
// JSON, gives a failed PageCall and the log line "page bridge: <name>: <why>" on channel "runtime"; the
// program goes on.
struct PageCall {
    bool ok = false;
    nlohmann::json result;  // null when the function returned nothing
    std::string error;
};

class PageBridge {
  public:
    using Offered = std::function<void(const nlohmann::json& args)>;

    // Calls the page function at `path` with the elements of `args` (an array) as its arguments. An
    // element made by offeredArgument() arrives as a function that calls the offered function.
    static PageCall call(const std::string& path, const nlohmann::json& args = nlohmann::json::array());
    // The value at `path` (a property such as "com.tolvani.TolvaniApi.instance.facebook").
    static PageCall get(const std::string& path);
    // Whether something other than undefined or null stands at `path`.
    static bool has(const std::string& path);

    // Offers `fn` to the page as the global function `name`, replacing an earlier offer of that name; the
    // page's arguments arrive as one JSON array. An exception thrown by `fn` is logged and goes no further.
    static void offer(const std::string& name, Offered fn);
    // An argument for call() that the page receives as a function calling the offer `name`.
    static nlohmann::json offeredArgument(const std::string& name);

    // Opens `url` in a new browser tab (without a link back to this page); false when the browser refused.
    static bool openInNewTab(const std::string& url);

    // Called by the page for an offered function (the exported entry point).
    static void invokeOffered(const std::string& name, const std::string& argsJson);
};

}  // namespace platform::web
