#include "platform/runtime/LocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/base/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

LocalStore::WriteHook& hook() {
    static LocalStore::WriteHook h;
    return h;
}

LocalStore::CommitHook& commitHook() {
    static LocalStore::CommitHook h;
    return h;
}

// Store names longer than this are shortened and made unique with a hash of the whole name, so the
// file name stays well below the file system's 255-byte limit.
constexpr std::size_t kMaxEncoded = 160;

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string LocalStore::fileNameFor(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || (c == '.' && i > 0);
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // '%' is otherwise always followed by two hex digits, so an empty name cannot clash.
    if (out.empty())
        out = "%";
    if (out.size() > kMaxEncoded) {
        char tail[24];
        std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(fnv1a(name)));
        out = out.substr(0, kMaxEncoded) + tail;
    }
    return out + ".json";
}

void LocalStore::setCommitHook(CommitHook h) {
    std::lock_guard<std::mutex> lock(hookMutex());
    commitHook() = std::move(h);
}

void LocalStore::committed() const {
    CommitHook h;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        h = commitHook();
    }
    if (h)
        h(dir_);
}

void LocalStore::setWriteHook(WriteHook h) {
    std::lock_guard<std::mutex> lock(hookMutex());
    hook() = std::move(h);
}

LocalStore::LocalStore(fs::path dir, std::string name)
    : dir_(std::move(dir)), file_(dir_ / fileNameFor(name)), name_(std::move(name)) {}

std::shared_ptr<LocalStore> LocalStore::open(const fs::path& dataDir, const std::string& name) {
    std::shared_ptr<LocalStore> store(new LocalStore(dataDir, name));
    store->read();
    return store;
}

void LocalStore::read() {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad() || !fs::is_regular_file(file_, ec)) {
        // Whatever stands in the store's place and cannot be read is kept aside too: starting empty over it
        // would let the next write replace it.
        keepAside("cannot be read");
        return;
    }
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        data_ = std::move(parsed);
        return;
    }
    keepAside("does not parse");
}

void LocalStore::keepAside(const std::string& reason) {
    // Keep the damaged file for inspection under the first free ".corrupt-<n>" name.
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec))
            break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        log("runtime", "store \"" + name_ + "\": " + file_.string() + " " + reason +
                           " and cannot be moved aside (" + ec.message() + "); starting empty");
    } else {
        log("runtime", "store \"" + name_ + "\": " + file_.string() + " " + reason + "; kept as " +
                           aside.string() + "; starting empty");
        committed();
    }
}

std::optional<nlohmann::json> LocalStore::get(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end())
        return std::nullopt;
    return *it;
}

bool LocalStore::has(const std::string& key) const {
    return data_.contains(key);
}

bool LocalStore::set(const std::string& key, nlohmann::json value) {
    data_[key] = std::move(value);
    return write();
}

bool LocalStore::remove(const std::string& key) {
    if (data_.erase(key) == 0)
        return false;
    return write();
}

bool LocalStore::flush() {
    return write();
}

bool LocalStore::write() {
    auto fail = [this](const std::string& what) {
        log("runtime", "store \"" + name_ + "\": write to " + file_.string() + " failed: " + what);
        return false;
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec)
        return fail("cannot create " + dir_.string() + ": " + ec.message());

    // Text that is not valid UTF-8 is written with replacement characters rather than not at all.
    const std::string bytes = data_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    fs::path temp = file_;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(std::string("cannot create ") + temp.string() + ": " + std::strerror(errno));
    const bool written = writeAll(fd, bytes);
    const int writeErr = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        ::unlink(temp.c_str());
        return fail(std::strerror(!written ? writeErr : !synced ? syncErr : errno));
    }
    WriteHook h;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        h = hook();
    }
    if (h && !h(temp)) {
        ::unlink(temp.c_str());
        return fail("interrupted before the replace");
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    }
    syncDirectory(dir_);
    committed();
    return true;
}

}  // namespace platform
