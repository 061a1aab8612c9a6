#include "platform/runtime/LocalStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runtime/StoreDirectory.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using platform::LocalStore;
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

struct CapturedLog {
    std::vector<std::string> lines;
    platform::ScopedLogSink sink{[this](std::string_view channel, std::string_view message) {
        lines.push_back(std::string(channel) + ": " + std::string(message));
    }};
    bool contains(const std::string& needle) const {
        for (const auto& l : lines) {
            if (l.find(needle) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Resets the write hook whatever the test does.
struct HookGuard {
    ~HookGuard() { LocalStore::setWriteHook({}); }
};

TEST(LocalStore, EveryValueTypeReadsBackUnchangedFromDisk) {
    TempDir dir;
    const std::vector<std::pair<std::string, json>> cases = {
        {"int", 42},
        {"negative", -7},
        {"real", 0.1},
        {"big", 9007199254740993ull},
        {"text", "Вибух \"quoted\"\n\ttab"},
        {"empty text", ""},
        {"true", true},
        {"false", false},
        {"null", nullptr},
        {"array", json::array({1, "two", false, json::array({3.5}), json::object({{"k", "v"}})})},
        {"object", json::object({{"level_1", {{"stars", 3}, {"time", 12345}}}, {"seen", json::array()}})},
    };
    {
        auto store = LocalStore::open(dir.path(), "progress");
        for (const auto& [key, value] : cases) ASSERT_TRUE(store->set(key, value)) << key;
    }
    auto reopened = LocalStore::open(dir.path(), "progress");
    for (const auto& [key, value] : cases) {
        auto got = reopened->get(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_EQ(*got, value) << key;
        EXPECT_EQ(got->type_name(), value.type_name()) << key;
        EXPECT_EQ(got->is_number_float(), value.is_number_float()) << key;
    }
    EXPECT_FALSE(reopened->get("never written").has_value());
    EXPECT_FALSE(reopened->has("never written"));

    ASSERT_TRUE(reopened->remove("text"));
    EXPECT_FALSE(reopened->remove("text"));
    EXPECT_FALSE(LocalStore::open(dir.path(), "progress")->has("text"));
}

TEST(LocalStore, WriteInterruptedBeforeTheReplaceKeepsThePreviousContent) {
    TempDir dir;
    HookGuard guard;
    CapturedLog log;
    auto store = LocalStore::open(dir.path(), "full_gameframework_v1.0");
    ASSERT_TRUE(store->set("music", true));

    fs::path seenTemp;
    LocalStore::setWriteHook([&](const fs::path& temp) {
        seenTemp = temp;
        return false;  // the process "dies" before the rename
    });
    EXPECT_FALSE(store->set("music", false));
    EXPECT_EQ(store->get("music"), json(false)) << "the value stays set in memory";
    EXPECT_EQ(seenTemp.parent_path(), dir.path()) << "the temporary file sits beside the store";
    EXPECT_TRUE(log.contains("runtime: store \"full_gameframework_v1.0\""));
    LocalStore::setWriteHook({});

    // A half-written temporary file left behind by a crash changes nothing either.
    fs::path stale = store->file();
    stale += ".tmp";
    writeFile(stale, "{\"music\": fal");
    auto reopened = LocalStore::open(dir.path(), "full_gameframework_v1.0");
    EXPECT_EQ(reopened->get("music"), json(true));

    // The next successful write replaces both.
    ASSERT_TRUE(reopened->set("music", false));
    EXPECT_EQ(LocalStore::open(dir.path(), "full_gameframework_v1.0")->get("music"), json(false));
    EXPECT_FALSE(fs::exists(stale));
}

TEST(LocalStore, FileThatDoesNotParseIsSetAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> damaged = {"{\"a\": 1,", "not json at all", "[1, 2, 3]", "42", ""};
    for (const auto& text : damaged) {
        SCOPED_TRACE("content: " + text);
        TempDir dir;
        CapturedLog log;
        const fs::path file = dir / LocalStore::fileNameFor("store");
        writeFile(file, text);
        fs::path firstAside = file;
        firstAside += ".corrupt-1";
        writeFile(firstAside, "an older damaged copy");

        auto store = LocalStore::open(dir.path(), "store");
        EXPECT_TRUE(store->data().empty());
        EXPECT_TRUE(store->data().is_object());
        fs::path aside = file;
        aside += ".corrupt-2";
        ASSERT_TRUE(fs::exists(aside)) << "kept under the next free name";
        EXPECT_EQ(readFile(aside), text);
        EXPECT_EQ(readFile(firstAside), "an older damaged copy");
        EXPECT_TRUE(log.contains("corrupt-2"));

        ASSERT_TRUE(store->set("fresh", 1));
        EXPECT_EQ(LocalStore::open(dir.path(), "store")->get("fresh"), json(1));
    }
}

TEST(LocalStore, WhatCannotBeReadInTheStoresPlaceIsKeptAsideNotOverwritten) {
    // A folder where the store's file should be cannot be read as a store; it must survive the next write.
    TempDir dir;
    CapturedLog log;
    const fs::path file = dir / LocalStore::fileNameFor("store");
    fs::create_directories(file);
    writeFile(file / "inside.txt", "keep me");

    auto store = LocalStore::open(dir.path(), "store");
    EXPECT_TRUE(store->data().empty());
    fs::path aside = file;
    aside += ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside / "inside.txt"));
    EXPECT_EQ(readFile(aside / "inside.txt"), "keep me");
    EXPECT_TRUE(log.contains("cannot be read"));

    ASSERT_TRUE(store->set("fresh", true));
    EXPECT_EQ(LocalStore::open(dir.path(), "store")->get("fresh"), json(true));
}

TEST(LocalStore, HostileNamesStayInsideTheDataFolderAndStayDistinct) {
    TempDir root;
    const fs::path dataDir = root / "data";
    const std::vector<std::string> names = {"../x",
                                            "a/b",
                                            "a%2Fb",
                                            "..",
                                            ".",
                                            "/etc/passwd",
                                            "a\\b",
                                            "line\nbreak",
                                            std::string("nul\0byte", 8),
                                            "\x01\x7f",
                                            "",
                                            ".hidden",
                                            "com.tolvani.trufflebash_extensions_v0.4",
                                            std::string(600, 'n'),
                                            std::string(599, 'n') + "m"};
    std::set<fs::path> files;
    for (const auto& name : names) {
        auto store = LocalStore::open(dataDir, name);
        ASSERT_TRUE(store->set("name", name));
        EXPECT_EQ(store->file().parent_path(), dataDir) << name;
        const std::string fileName = store->file().filename().string();
        EXPECT_LT(fileName.size(), 255u);
        for (unsigned char c : fileName) {
            EXPECT_TRUE(c >= 0x20 && c != 0x7f && c != '/' && c != '\\') << name;
        }
        EXPECT_NE(fileName[0], '.') << name;
        files.insert(store->file());
        EXPECT_EQ(LocalStore::open(dataDir, name)->get("name"), json(name));
    }
    EXPECT_EQ(files.size(), names.size()) << "distinct names map to distinct files";
    // Nothing was written outside the data folder.
    for (const auto& entry : fs::directory_iterator(root.path())) EXPECT_EQ(entry.path(), dataDir);
    EXPECT_EQ(LocalStore::fileNameFor("com.tolvani.trufflebash"), "com.tolvani.trufflebash.json");
}

TEST(LocalStore, FailedWriteIsReportedAndLogged) {
    TempDir dir;
    CapturedLog log;
    // A data folder below a regular file cannot be created, whoever runs the test.
    writeFile(dir / "file", "x");
    auto store = LocalStore::open(dir / "file" / "data", "s");
    EXPECT_FALSE(store->set("k", 1));
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->get("k"), json(1));
    EXPECT_TRUE(log.contains("write to"));
}

TEST(StoreDirectory, GivesOneInstancePerName) {
    TempDir dir;
    platform::StoreDirectory stores(dir.path());
    auto a = stores.open("a");
    ASSERT_TRUE(a->set("k", 1));
    EXPECT_EQ(stores.open("a"), a);
    EXPECT_NE(stores.open("b"), a);
    EXPECT_EQ(stores.open("a")->get("k"), json(1));
}

}  // namespace
