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
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "trufflebash-fuzz-store-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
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
    if (again->data() != store->data())
        __builtin_trap();  // what was written does not read back
    return 0;
}
