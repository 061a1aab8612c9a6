/*
 * Checks that an address is http or https and free of blanks and control characters, then hands it
 * to a replaceable opener or, when none is set, to openWithSystem. The opener is a function-local
 * static shared by all callers and guarded by a mutex.
 */
#include "platform/runtime/UrlOpener.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runtime/SystemUrlOpener.h"

namespace platform {

namespace {

std::mutex& openerMutex() {
    static std::mutex m;
    return m;
}

std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest)
        return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f || c == ' ')
            return false;
    }
    return true;
}

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("runtime", "refused to open address: " + url);
        return false;
    }
    // The opener is copied under the lock and called after it is released, so it may call
    // setUrlOpener itself without deadlock.
    std::function<bool(const std::string&)> f;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        f = opener();
    }
    const bool ok = f ? f(url) : openWithSystem(url);
    if (!ok)
        log("runtime", "could not open address: " + url);
    return ok;
}

void setUrlOpener(std::function<bool(const std::string&)> f) {
    std::lock_guard<std::mutex> lock(openerMutex());
    opener() = std::move(f);
}

}  // namespace platform
