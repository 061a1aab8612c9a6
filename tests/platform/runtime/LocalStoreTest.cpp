/*
 * Exercises a key-value store that keeps one JSON object per name in a file of its own. set()
 * changes the value in memory and then writes a temporary file beside the store, which replaces
 * the old file in one step, so a failed write leaves the previous content on disk. open() reads
 * the file back; what it cannot use it moves to a ".corrupt-N" name and starts empty. Tests
 * therefore reopen a store to see what reached the disk, and look at the folder for copies set
 * aside and temporary files left over. StoreDirectory adds a shared instance per name.
 */
#include "platform/runtime/LocalStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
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

// A missing file reads as an empty string, like an empty one, so callers that need the difference
// check fs::exists() first.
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

// lines is declared before the sink, so the sink is taken down first and cannot append to a vector
// that is gone.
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
    // The hook is static and shared by all stores. Left in place after a failed ASSERT returned
    // early, it would still refer to that test's dead locals and stop the writes of later tests.
    ~HookGuard() { LocalStore::setWriteHook({}); }
};

TEST(LocalStore, EveryValueTypeReadsBackUnchangedFromDisk) {
    TempDir dir;
    // The values are picked for what a careless round trip loses: 9007199254740993 is 2^53 + 1,
    // which a double would turn into ...992, and the text mixes Cyrillic letters, quotes and
    // control characters.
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
        // The inner scope ends the first store before the second opens, so the values below can
        // come from the file alone.
        auto store = LocalStore::open(dir.path(), "progress");
        for (const auto& [key, value] : cases) ASSERT_TRUE(store->set(key, value)) << key;
    }
    auto reopened = LocalStore::open(dir.path(), "progress");
    for (const auto& [key, value] : cases) {
        auto got = reopened->get(key);
        // A stored null has to come back as a value; an empty optional is kept for keys that were
        // never written.
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_EQ(*got, value) << key;
        EXPECT_EQ(got->type_name(), value.type_name()) << key;
        // type_name() says "number" for integers and reals alike, and 1 equals 1.0 in a
        // comparison, so the kind of number needs a check of its own.
        EXPECT_EQ(got->is_number_float(), value.is_number_float()) << key;
    }
    EXPECT_FALSE(reopened->get("never written").has_value());
    EXPECT_FALSE(reopened->has("never written"));

    ASSERT_TRUE(reopened->remove("text"));
    // The second removal finds nothing and says so; the reopened store below shows that the first
    // one reached the disk.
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
    // The hook runs with the temporary file's path when that file is written but has not yet
    // replaced the store; returning false stops the write there.
    LocalStore::setWriteHook([&](const fs::path& temp) {
        seenTemp = temp;
        return false;  // the process "dies" before the rename
    });
    // false reports that the disk was not updated, although the value in memory did change.
    EXPECT_FALSE(store->set("music", false));
    EXPECT_EQ(store->get("music"), json(false)) << "the value stays set in memory";
    EXPECT_EQ(seenTemp.parent_path(), dir.path()) << "the temporary file sits beside the store";
    EXPECT_TRUE(log.contains("runtime: store \"full_gameframework_v1.0\""));
    // Taken out here and not left to the guard, because the writes further down have to succeed.
    LocalStore::setWriteHook({});

    // A half-written temporary file left behind by a crash changes nothing either.
    fs::path stale = store->file();
    stale += ".tmp";
    writeFile(stale, "{\"music\": fal");
    auto reopened = LocalStore::open(dir.path(), "full_gameframework_v1.0");
    // The reopened store sees true, the last value that was completely written, and neither the
    // false held by the first store nor the half-written file.
    EXPECT_EQ(reopened->get("music"), json(true));

    // The next successful write replaces both.
    ASSERT_TRUE(reopened->set("music", false));
    EXPECT_EQ(LocalStore::open(dir.path(), "full_gameframework_v1.0")->get("music"), json(false));
    EXPECT_FALSE(fs::exists(stale));
}

TEST(LocalStore, FileThatDoesNotParseIsSetAsideAndTheStoreStartsEmpty) {
    // Two of these are valid JSON, the array and the number, but a store must be an object, so
    // they are treated like text that does not parse. The empty file counts as damaged too.
    const std::vector<std::string> damaged = {"{\"a\": 1,", "not json at all", "[1, 2, 3]", "42", ""};
    for (const auto& text : damaged) {
        SCOPED_TRACE("content: " + text);
        TempDir dir;
        CapturedLog log;
        const fs::path file = dir / LocalStore::fileNameFor("store");
        writeFile(file, text);
        fs::path firstAside = file;
        firstAside += ".corrupt-1";
        // With ".corrupt-1" taken, the new copy must move on to ".corrupt-2" instead of
        // overwriting the older one.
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

        // The damaged file no longer stands in the way, so the empty store can be written and read
        // again.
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
    // The folder is moved as a whole, with its content still inside.
    ASSERT_TRUE(fs::exists(aside / "inside.txt"));
    EXPECT_EQ(readFile(aside / "inside.txt"), "keep me");
    EXPECT_TRUE(log.contains("cannot be read"));

    // A file cannot be renamed over a folder, so this write succeeds just because the folder was
    // moved away first.
    ASSERT_TRUE(store->set("fresh", true));
    EXPECT_EQ(LocalStore::open(dir.path(), "store")->get("fresh"), json(true));
}

TEST(LocalStore, HostileNamesStayInsideTheDataFolderAndStayDistinct) {
    TempDir root;
    const fs::path dataDir = root / "data";
    // Some names are paired to catch collisions: escaping "/" alone would map "a/b" onto "a%2Fb",
    // and cutting long names short would merge the last two, which differ in their final letter.
    // The name with a NUL gives its length, 8, since a plain literal would end at "nul".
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
        // Storing the name as the value lets the reopened store show that it found its own file
        // and not that of another name.
        ASSERT_TRUE(store->set("name", name));
        EXPECT_EQ(store->file().parent_path(), dataDir) << name;
        const std::string fileName = store->file().filename().string();
        // Common file systems allow 255 bytes in a file name, so a name of 600 letters has to be
        // shortened and still stay distinct.
        EXPECT_LT(fileName.size(), 255u);
        for (unsigned char c : fileName) {
            EXPECT_TRUE(c >= 0x20 && c != 0x7f && c != '/' && c != '\\') << name;
        }
        // A leading dot would hide the file, and it is also how "." and ".." begin.
        EXPECT_NE(fileName[0], '.') << name;
        // The set drops duplicates, so its size equals the number of names only if no two share a
        // file.
        files.insert(store->file());
        EXPECT_EQ(LocalStore::open(dataDir, name)->get("name"), json(name));
    }
    EXPECT_EQ(files.size(), names.size()) << "distinct names map to distinct files";
    // Nothing was written outside the data folder.
    for (const auto& entry : fs::directory_iterator(root.path())) EXPECT_EQ(entry.path(), dataDir);
    // A harmless name is kept readable and merely gets ".json" added.
    EXPECT_EQ(LocalStore::fileNameFor("com.tolvani.trufflebash"), "com.tolvani.trufflebash.json");
}

TEST(LocalStore, FailedWriteIsReportedAndLogged) {
    TempDir dir;
    CapturedLog log;
    // A data folder below a regular file cannot be created, whoever runs the test.
    writeFile(dir / "file", "x");
    // open() gives a usable store even where the folder cannot be made; the failure shows when
    // something is written.
    auto store = LocalStore::open(dir / "file" / "data", "s");
    EXPECT_FALSE(store->set("k", 1));
    // flush() tries the same impossible write and has to report it as well.
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->get("k"), json(1));
    EXPECT_TRUE(log.contains("write to"));
}

TEST(LocalStore, TooDeepOrTooLargeFileIsKeptAsideAndStoresAreWrittenCompactly) {
    struct Case {
        std::string what;
        std::string text;
    };
    // The outer object counts as a level, so kMaxDepth brackets inside it make kMaxDepth + 1. In
    // the last case the text around the filler adds 8 bytes to kMaxFileBytes.
    const std::vector<Case> cases = {
        {"100,000 nested brackets", "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"one level past the limit",
         "{\"k\":" + std::string(LocalStore::kMaxDepth, '[') + std::string(LocalStore::kMaxDepth, ']') + "}"},
        {"larger than the limit", "{\"k\":\"" + std::string(LocalStore::kMaxFileBytes, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        CapturedLog log;
        const fs::path file = dir / LocalStore::fileNameFor("full_gameframework_v1.0");
        writeFile(file, c.text);
        auto store = LocalStore::open(dir.path(), "full_gameframework_v1.0");
        EXPECT_TRUE(store->data().empty());
        fs::path aside = file;
        aside += ".corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), c.text) << "kept as it was";
        EXPECT_TRUE(log.contains("kept as"));

        ASSERT_TRUE(store->set("music", true));
        ASSERT_TRUE(store->set("language", "ENG"));
        // The keys come out sorted, not in the order they were set: "language" was set last and
        // stands first. No spaces are written, and a line break ends the file.
        EXPECT_EQ(readFile(file), "{\"language\":\"ENG\",\"music\":true}\n");
    }
    // Nesting up to the limit is a sound store.
    TempDir dir;
    // One bracket fewer than in the refused case: with the outer object this is exactly kMaxDepth
    // levels.
    const std::string deepest = "{\"k\":" + std::string(LocalStore::kMaxDepth - 1, '[') +
                                std::string(LocalStore::kMaxDepth - 1, ']') + "}";
    writeFile(dir / LocalStore::fileNameFor("s"), deepest);
    EXPECT_TRUE(LocalStore::open(dir.path(), "s")->has("k"));
}

TEST(LocalStore, FifoInTheStoresPlaceIsKeptAsideWithoutWaiting) {
    TempDir dir;
    CapturedLog log;
    const fs::path file = dir / LocalStore::fileNameFor("full_gameframework_v1.0");
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer comes. The open runs on another
    // thread so that such a wait shows as a failure after ten seconds instead of hanging the run.
    auto opening = std::async(std::launch::async,
                              [&] { return LocalStore::open(dir.path(), "full_gameframework_v1.0"); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "opening the store waits for a writer of the FIFO";
        // Release the reader so that the test can end.
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        // O_NONBLOCK makes the open fail when nobody reads, where it would otherwise block.
        // Closing the descriptor gives a waiting reader its end of file, so that get() below can
        // return.
        if (fd >= 0)
            ::close(fd);
    }
    auto store = opening.get();
    EXPECT_TRUE(store->data().empty());
    fs::path aside = file;
    aside += ".corrupt-1";
    // The FIFO itself was renamed; its content was not copied, which would have meant waiting for
    // a writer.
    EXPECT_TRUE(fs::is_fifo(aside));
    EXPECT_TRUE(log.contains("not a regular file"));
    ASSERT_TRUE(store->set("music", false));
    EXPECT_EQ(LocalStore::open(dir.path(), "full_gameframework_v1.0")->get("music"), json(false));
}

TEST(LocalStore, LinkPlantedAtATemporaryNameIsNeverFollowed) {
    TempDir dir;
    const fs::path victim = dir / "victim.txt";
    writeFile(victim, "precious");
    const fs::path file = dir / LocalStore::fileNameFor("store");
    // One fixed name and two of the form with six characters after ".tmp-". An ordinary open for
    // writing would go through such a link and overwrite the victim.
    for (const std::string suffix : {".tmp", ".tmp-AAAAAA", ".tmp-zz9999"}) {
        fs::path planted = file;
        planted += suffix;
        fs::create_symlink(victim, planted);
    }
    auto store = LocalStore::open(dir.path(), "store");
    // Twenty writes give a temporary name many chances to meet a planted link, and each write must
    // succeed nevertheless.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store->set("k", i));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(LocalStore::open(dir.path(), "store")->get("k"), json(19));
}

TEST(LocalStore, TemporaryFileLeftByAKillIsRemovedButOneInUseIsNot) {
    TempDir dir;
    CapturedLog log;
    const fs::path file = dir / LocalStore::fileNameFor("store");
    // The three names differ in what protects them: nothing for the stale one, a lock for the busy
    // one, and for the other its seven characters after ".tmp-" where the store uses six.
    fs::path stale = file, busy = file, other = file;
    stale += ".tmp-Stale1";
    busy += ".tmp-Busy22";
    other += ".tmp-notours";  // not a name the store makes
    writeFile(stale, "{\"half\":");
    writeFile(busy, "{\"being\":\"written\"");
    writeFile(other, "keep");
    // Another process writing its temporary file holds it locked.
    const int fd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock belongs to the opened file and not to the process, so the store's own attempt to
    // lock the busy file fails even though both happen in this process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    auto store = LocalStore::open(dir.path(), "store");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(log.contains("removed the unfinished temporary file"));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(other));
    ::close(fd);

    ASSERT_TRUE(store->set("k", 1));
    // The two that remain are the busy and the other file. The busy one is no longer locked by
    // now, so its survival shows that set() does not clear leftovers; open() does.
    std::size_t temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(temporaries, 2u) << "a write leaves no temporary file of its own";
}

TEST(LocalStore, TwoProcessesWritingOneStoreLeaveEveryReadAWholeFile) {
    TempDir dir;
    const fs::path file = dir / LocalStore::fileNameFor("full_gameframework_v1.0");
    constexpr int kWrites = 400;
    // Large enough values that a write takes more than one system call's worth of bytes.
    const std::string filler(20000, 'f');
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit(): returning would run the rest of the tests a second
        // time, and the TempDir destructor would delete the folder the others are using.
        if (pid == 0) {
            auto store = LocalStore::open(dir.path(), "full_gameframework_v1.0");
            bool ok = true;
            // set() stands before "&& ok", so the writes go on after a failure and the exit code
            // still reports it.
            for (int i = 0; i < kWrites; ++i)
                ok = store->set("writer", json::object({{"id", w}, {"n", i}, {"filler", filler}})) && ok;
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    std::size_t reads = 0, partial = 0;
    // -1 marks a writer that has not been collected yet; waitpid() with WNOHANG returns at once,
    // so the reads go on while both are writing.
    std::vector<int> status(writers.size(), -1);
    bool anyRunning = true;
    // The pass that collects the last writer still reads the file once more, so at least one read
    // happens even if the writers finish very quickly.
    while (anyRunning) {
        anyRunning = false;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            if (status[i] != -1)
                continue;
            int st = 0;
            if (::waitpid(writers[i], &st, WNOHANG) == writers[i])
                status[i] = st;
            else
                anyRunning = true;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;  // before the first write
        std::ostringstream text;
        text << in.rdbuf();
        ++reads;
        // Parsing without exceptions gives a discarded value for a torn file. Comparing the filler
        // as well catches a file that parses but does not hold the whole value.
        auto parsed = json::parse(text.str(), nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("writer") || parsed["writer"]["filler"] != filler)
            ++partial;
    }
    for (int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "every write succeeded";
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(partial, 0u) << "of " << reads << " reads";
    auto last = LocalStore::open(dir.path(), "full_gameframework_v1.0")->get("writer");
    ASSERT_TRUE(last.has_value());
    // Either writer may have come last, so the id is left open, but both end with n = 399.
    EXPECT_EQ((*last)["n"], json(kWrites - 1));
    // No temporary file may remain from 800 writes, nor a copy set aside because one process read
    // the other's half-written store.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path(), file) << "nothing else is left in the folder";
}

TEST(LocalStore, ValueOfTheWrongKindKeepsTheFileAsideOnceBeforeItIsReplaced) {
    TempDir dir;
    CapturedLog log;
    const fs::path file = dir / LocalStore::fileNameFor("full_gameframework_v1.0");
    // "music" is text and "sound" a number where the reader wants a boolean; "language" is right
    // and has to stay readable beside them.
    const std::string original = "{\"music\":\"on\",\"sound\":3,\"language\":\"DEU\"}";
    writeFile(file, original);
    auto store = LocalStore::open(dir.path(), "full_gameframework_v1.0");
    EXPECT_FALSE(store->get("music", platform::StoreValueKind::Boolean).has_value());
    // A second wrong value in the same opened store makes no second copy, as the check for
    // ".corrupt-2" shows.
    EXPECT_FALSE(store->get("sound", platform::StoreValueKind::Boolean).has_value());
    EXPECT_EQ(store->get("language", platform::StoreValueKind::Text), json("DEU"));
    EXPECT_FALSE(store->get("absent", platform::StoreValueKind::Number).has_value());
    fs::path aside = file, second = file;
    aside += ".corrupt-1";
    second += ".corrupt-2";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readFile(aside), original);
    EXPECT_FALSE(fs::exists(second)) << "one copy per opened store";
    EXPECT_TRUE(log.contains("wrong kind"));
    // Unlike a file that cannot be parsed, this one is copied and not moved, because its other
    // values are still in use.
    EXPECT_EQ(readFile(file), original) << "the file itself stays until a write replaces it";

    ASSERT_TRUE(store->set("music", true));
    // Replacing the wrong value rewrites the whole file, and the values that were right have to
    // survive that.
    EXPECT_EQ(LocalStore::open(dir.path(), "full_gameframework_v1.0")->get("language"), json("DEU"));

    // A write before the reader found the wrong kind: the copy still holds what was read.
    TempDir later;
    const fs::path laterFile = later / LocalStore::fileNameFor("s");
    writeFile(laterFile, original);
    auto written = LocalStore::open(later.path(), "s");
    // This write has already replaced the file when the wrong kind is noticed, so the copy cannot
    // simply be taken from the disk at that point.
    ASSERT_TRUE(written->set("language", "ENG"));
    EXPECT_FALSE(written->get("music", platform::StoreValueKind::Boolean).has_value());
    fs::path laterAside = laterFile;
    laterAside += ".corrupt-1";
    EXPECT_EQ(readFile(laterAside), original);
}

TEST(StoreDirectory, GivesOneInstancePerName) {
    TempDir dir;
    platform::StoreDirectory stores(dir.path());
    auto a = stores.open("a");
    ASSERT_TRUE(a->set("k", 1));
    // Compares the instances and not their content. Two instances for one name would each hold
    // their own values in memory, and a write by one could undo the other's.
    EXPECT_EQ(stores.open("a"), a);
    EXPECT_NE(stores.open("b"), a);
    EXPECT_EQ(stores.open("a")->get("k"), json(1));
}

}  // namespace
