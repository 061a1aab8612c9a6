#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/StoreValueKind.h"

namespace platform {

// One named persistent store of key -> value (number, text, boolean, array, object or null), kept as
// one compact JSON object in one file of the data folder. Every change is written through at once by an
// atomic replace: a temporary file with a unique name is created exclusively beside the target (a link
// planted there is never followed), written, fsync'ed, then renamed over it, so a crash leaves either
// the old or the new content, never a mix, and two processes writing one store never mix their bytes.
// Temporary files left by a killed process are removed when the store is opened; one that another
// process is still writing is locked and left alone.
//
// The store name is mapped to a safe file name inside the data folder (no separators, no "..", no
// control characters; distinct names give distinct files). What stands in the store's place and is not
// a sound store (not a regular file, larger than kMaxFileBytes, nested deeper than kMaxDepth, not a
// JSON object) is moved aside as "<file>.corrupt-<n>", logged, and the store starts empty; nothing is
// opened before it is known to be a regular file, and the open never blocks. A failed write is logged
// on channel "runtime" and reported to the caller as false; the value stays set in memory.
class LocalStore {
  public:
    // Opens (and reads) the store `name` in `dataDir`; the folder is created by the first write.
    // Never null: a missing file gives an empty store.
    static std::shared_ptr<LocalStore> open(const std::filesystem::path& dataDir, const std::string& name);

    // A store file larger than this, or with arrays and objects nested deeper than this, is corrupt.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    std::optional<nlohmann::json> get(const std::string& key) const;
    // The value under `key` when it is of `kind`. A value of another kind cannot be used: nothing is
    // given (the caller applies its default) and the file is kept aside as damaged before a write
    // replaces it.
    std::optional<nlohmann::json> get(const std::string& key, StoreValueKind kind);
    // Keeps a copy of the file as it was read when the store was opened as "<file>.corrupt-<n>", with a
    // log line naming `reason`; for readers that found a stored value they cannot use. Once per opened
    // store; nothing when no file was read.
    void keepCopyAside(const std::string& reason);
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
    void removeStaleTemporaries();
    // The first free "<file>.corrupt-<n>" name.
    std::filesystem::path asideName() const;
    // Moves whatever stands in the store's place to its first free ".corrupt-<n>" name, with a log line.
    void keepAside(const std::string& reason);
    bool write();
    void committed() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::string name_;
    nlohmann::json data_ = nlohmann::json::object();
    std::string readText_;  // the file as read by open(), for keepCopyAside
    bool keptAside_ = false;
};

}  // namespace platform
