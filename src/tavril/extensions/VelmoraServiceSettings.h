#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The settings of the online services, from the package's "data/services.json":
//
//   { "api":  { "domain": "https://host/api", "connectTimeoutMs": 10000, "timeoutMs": 15000,
//               "maxReplyBytes": 65536 },
//     "push": { "appHashId": "<32 lower-case hex digits>", "senderAndroid": "<12 digits>",
//               "senderIos": "<12 digits>" },
//     "rate": { "storeUrl": "https://..." } }
//
// A missing or unreadable file, a value of the wrong type or out of its range leaves that setting at its
// default (empty texts, the default limits), with one "Warning" line under "system" naming the file or
// the key; nothing else fails.
struct VelmoraServiceSettings {
    static constexpr const char* FILE = "data/services.json";

    std::string apiDomain;
    long apiConnectTimeoutMs = 10000;
    long apiTimeoutMs = 15000;
    std::size_t apiMaxReplyBytes = 64 * 1024;
    std::string pushAppHashId;
    std::string pushSenderAndroid;
    std::string pushSenderIos;
    std::string rateStoreUrl;

    // The settings in that file.
    static VelmoraServiceSettings read(const std::filesystem::path& file);
    // The settings in the installed environment's package folder.
    static VelmoraServiceSettings fromPackage();
    // The settings of a JSON text (the file's contents); `source` names it in warnings.
    static VelmoraServiceSettings parse(const std::string& text, const std::string& source);
};
