#pragma once

#include <functional>
#include <string>

namespace platform {

// Opens an http or https address in the user's browser: xdg-open is started (posix_spawnp, no shell)
// with the address as its one argument, and not waited for. Any other scheme, an address with control
// characters or a failed start gives false and a log line on channel "runtime".
bool openUrl(const std::string& url);

// Replaces what openUrl does after the address was checked (tests); an empty function restores the
// xdg-open default.
void setUrlOpener(std::function<bool(const std::string&)> opener);

// True for the addresses openUrl accepts.
bool isOpenableUrl(const std::string& url);

}  // namespace platform
