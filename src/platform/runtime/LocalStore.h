#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// One named persistent store of key -> value (number, text, boolean, array, object or null), kept as
// one JSON object in one file of the data folder. Every change is written through at once by an atomic
// replace: a temporary file beside the target is written, fsync'ed, then renamed over it, so a crash
// leaves either the old or the new content, never a mix.
//
// The store name is mapped to a safe file name inside the data folder (no separators, no "..", no
// control characters; distinct names give distinct files). A file that does not parse is moved aside
// as "<file>.corrupt-<n>", logged, and the store starts empty. A failed write is logged on channel
// "runtime" and reported to the caller as false; the value stays set in memory.
class LocalStore {
  public:
    // Opens (and reads) the store `name` in `dataDir`; the folder is created by the first write.
    // Never null: a missing file gives an empty store.
    static std::shared_ptr<LocalStore> open(const std::filesystem::path& dataDir, const std::string& name);

    std::optional<nlohmann::json> get(const std::string& key) const;
    bool has(const std::string& key) const;
    // Sets the value and writes the store; false when the write failed.
    bool set(const std::string& key, nlohmann::json value);
    // Removes the key and writes the store; false when the key was absent or the write failed.
    bool remove(const std::string& key);
    // Writes the whole store again; false on failure.
    bool flush();

    const nlohmann::json& data() const { return data_; }
    std::filesystem::path file() const { return file_; }
    const std::string& name() const { return name_; }

    // The file name a store name maps to (without folder): letters, digits, '-', '_' and '.' (except
    // a leading one) are kept, every other byte is written as "%XX", and ".json" is appended. Very long
    // names are shortened and end in a hash of the whole name.
    static std::string fileNameFor(const std::string& name);

    // Test hook: called before the temporary file is renamed over the store file; returning false
    // makes the write fail there, as a crash or full disk would. Empty = no hook.
    using WriteHook = std::function<bool(const std::filesystem::path& tempFile)>;
    static void setWriteHook(WriteHook hook);
    // Called after each change of the data folder's files has landed (a store replaced, a bad file moved
    // aside): the web build flushes the browser's persistent storage there. Empty = nothing to do.
    using CommitHook = std::function<void(const std::filesystem::path& dataDir)>;
    static void setCommitHook(CommitHook hook);

    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

  private:
    LocalStore(std::filesystem::path dir, std::string name);
    void read();
    // Moves whatever stands in the store's place to its first free ".corrupt-<n>" name, with a log line.
    void keepAside(const std::string& reason);
    bool write();
    void committed() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::string name_;
    nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace platform
