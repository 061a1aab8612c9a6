#include "platform/runtime/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "platform/base/Log.h"

extern char** environ;

namespace platform {

bool openWithSystem(const std::string& url) {
    // Started without a shell and not waited for. xdg-open hands the address over and exits at once;
    // the children started earlier are reaped here (only ours, never another part's).
    static std::vector<pid_t> children;
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("runtime", std::string("cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    children.push_back(pid);
    return true;
}

}  // namespace platform
