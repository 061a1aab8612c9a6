#include "platform/runtime/LocalStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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

// True when no array or object in the JSON text is nested deeper than `limit`. Brackets inside strings
// do not count; the text need not be valid JSON (the parser judges that afterwards).
bool nestedWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` still names the file open as `fd`.
bool stillNames(const fs::path& path, int fd) {
    struct stat byPath {
    }, byFd{};
    return ::lstat(path.c_str(), &byPath) == 0 && ::fstat(fd, &byFd) == 0 && sameFile(byPath, byFd);
}

// The temporary files of the store file named `fileName`: "<fileName>.tmp" (older versions) and
// "<fileName>.tmp-XXXXXX". Store files always end in ".json", so no store's file is taken for one.
bool isTemporaryOf(const std::string& candidate, const std::string& fileName) {
    const std::string base = fileName + ".tmp";
    if (candidate == base)
        return true;
    if (candidate.size() != base.size() + 7 || candidate.compare(0, base.size(), base) != 0 ||
        candidate[base.size()] != '-')
        return false;
    for (std::size_t i = base.size() + 1; i < candidate.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(candidate[i]);
        if (!std::isalnum(c))
            return false;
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
    removeStaleTemporaries();
    // What stands in the store's place is checked before it is opened: opening a FIFO would wait for a
    // writer for ever. A link to a regular file is followed, as before.
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        if (errno != ENOENT)
            keepAside(std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        // Whatever stands in the store's place and cannot be read is kept aside too: starting empty over it
        // would let the next write replace it.
        keepAside("cannot be read (not a regular file)");
        return;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        keepAside("is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    // Non-blocking, in case something else was put in its place since the check.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        keepAside(std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    }
    std::string text;
    bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[16384];
    while (readable && text.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readable = false;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!readable) {
        keepAside("cannot be read");
        return;
    }
    if (text.size() > kMaxFileBytes) {
        keepAside("is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    if (!nestedWithin(text, kMaxDepth)) {
        keepAside("is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        data_ = std::move(parsed);
        readText_ = std::move(text);
        return;
    }
    keepAside("does not parse");
}

void LocalStore::removeStaleTemporaries() {
    std::error_code ec;
    const std::string fileName = file_.filename().string();
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!isTemporaryOf(candidate.filename().string(), fileName))
            continue;
        // Only a regular file that nobody holds locked is a leftover: a writer keeps its temporary file
        // locked until it has been renamed. Links and other kinds of files are not ours and stay.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillNames(candidate, fd) && ::unlink(candidate.c_str()) == 0) {
            log("runtime",
                "store \"" + name_ + "\": removed the unfinished temporary file " + candidate.string());
        }
        ::close(fd);
    }
}

fs::path LocalStore::asideName() const {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec)))
            return aside;
    }
}

void LocalStore::keepAside(const std::string& reason) {
    // Keep the damaged file for inspection under the first free ".corrupt-<n>" name.
    keptAside_ = true;
    std::error_code ec;
    const fs::path aside = asideName();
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

void LocalStore::keepCopyAside(const std::string& reason) {
    if (keptAside_ || readText_.empty())
        return;
    keptAside_ = true;
    // What was read, not what stands there now: a write may have come first.
    const fs::path aside = asideName();
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && writeAll(fd, readText_);
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        log("runtime", "store \"" + name_ + "\": " + file_.string() + " " + reason +
                           " and cannot be copied aside (" + std::strerror(err) + ")");
    } else {
        log("runtime",
            "store \"" + name_ + "\": " + file_.string() + " " + reason + "; kept as " + aside.string());
    }
}

std::optional<nlohmann::json> LocalStore::get(const std::string& key, StoreValueKind kind) {
    auto it = data_.find(key);
    if (it == data_.end())
        return std::nullopt;
    if (!isOfKind(*it, kind)) {
        keepCopyAside(std::string("holds a value of the wrong kind (") + it->type_name() + ") under \"" +
                      key + "\"");
        return std::nullopt;
    }
    return *it;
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
    const std::string bytes = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // A fresh name for every write, created exclusively: nothing planted under it is followed, and two
    // writers never share a temporary file. It stays locked until renamed, so that opening the store in
    // another process does not take it for a leftover.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        temp = file_.string() + ".tmp-XXXXXX";
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
        // Where the file system has no locks the write goes on unlocked.
        (void)::flock(fd, LOCK_EX);
        if (!stillNames(temp, fd)) {
            // Removed as a leftover by another process between its creation and the lock.
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return fail("cannot keep a temporary file");
    auto discard = [&] {
        ::unlink(temp.c_str());
        ::close(fd);
    };
    const bool written = writeAll(fd, bytes);
    const int writeErr = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncErr = errno;
    if (!written || !synced) {
        discard();
        return fail(std::strerror(!written ? writeErr : syncErr));
    }
    WriteHook h;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        h = hook();
    }
    if (h && !h(temp)) {
        discard();
        return fail("interrupted before the replace");
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        discard();
        return fail(std::strerror(err));
    }
    ::close(fd);
    syncDirectory(dir_);
    committed();
    return true;
}

}  // namespace platform
