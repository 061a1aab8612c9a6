// The store file reader: the input stands in a store's place, the store is opened, written (the compact
// form the program always writes) and opened again.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/LocalStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // One folder for the whole run, removed at its end.
    static const struct Folder {
        fs::path path;
        Folder() {
            std::string pattern = (fs::temp_directory_path() / "trufflebash-fuzz-store-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    const fs::path& dir = folder.path;
    if (dir.empty())
        return 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    {
        std::ofstream out(dir / platform::LocalStore::fileNameFor("store"), std::ios::binary);
        out << fuzz::text(data, size);
    }
    auto store = platform::LocalStore::open(dir, "store");
    (void)store->get("music", platform::StoreValueKind::Boolean);
    (void)store->get("so_stars", platform::StoreValueKind::List);
    store->set("fuzz", true);
    auto again = platform::LocalStore::open(dir, "store");
    // Compared as written: a number too large for a double is written (and read back) as null.
    using json = nlohmann::json;
    if (again->data().dump(-1, ' ', false, json::error_handler_t::replace) !=
        store->data().dump(-1, ' ', false, json::error_handler_t::replace))
        __builtin_trap();  // what was written does not read back
    return 0;
}
