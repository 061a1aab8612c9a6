/*
 * Runs the packer as a separate process and judges it by its exit code, its error output and the
 * file it leaves. Success is 0, input that cannot be read or parsed gives 1, and a wrong argument
 * list gives 2. Output is compared both as parsed documents and, for a small sample, as exact
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

ProcessRun pack(const fs::path& from, const fs::path& to) {
    return runProcess(TB_DATAPACK, {from.string(), to.string()});
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the packer is started. Binary mode keeps newlines as given.
void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(DataPack, EveryShippedJsonFileIsPackedToTheSameDocumentInFewerBytes) {
    TempDir out;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TB_DATA_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        // Nothing here creates the "sub" directory, so the packer has to do so itself.
        const fs::path packed = out.path() / "sub" / entry.path().filename();
        const ProcessRun run = pack(entry.path(), packed);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Json source = Json::parse(slurpFile(entry.path()));
        const Json result = Json::parse(slurpFile(packed));
        // Equal as ordered documents: the same keys in the same order, the same values.
        EXPECT_EQ(result, source);
        EXPECT_LE(fs::file_size(packed), fs::file_size(entry.path()));
    }
    // An empty data directory would otherwise let the test pass without packing anything.
    EXPECT_GT(files, 0);
}

TEST(DataPack, KeyOrderNumbersAndTextSurviveExactly) {
    TempDir dir;
    // The keys are out of alphabetical order, so sorting would show. The integer is too large for
    // 32 bits, and 1e-7 may change its spelling to 1e-07 but not its value.
    const std::string text =
        "{\n  \"z\": 1,\n  \"a\": [230.65, -28, 0.1, 1e-7, 12345678901234],\n  \"n\": \"caf\u00e9 "
        "\\\"q\\\"\"\n}\n";
    write(dir.path() / "in.json", text);
    const ProcessRun run = pack(dir.path() / "in.json", dir.path() / "out.json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(slurpFile(dir.path() / "out.json"),
              "{\"z\":1,\"a\":[230.65,-28,0.1,1e-07,12345678901234],\"n\":\"caf\u00e9 \\\"q\\\"\"}\n");
}

TEST(DataPack, AFileThatIsNotJsonIsRefusedAndThePackagedCopyIsLeftAsItWas) {
    TempDir dir;
    // Each refused run below faces this existing output, which must survive unchanged.
    write(dir.path() / "out.json", "{\"kept\":true}\n");
    // The cases are a cut-off object, an empty file, plain words, and a valid document with text
    // after it, which must not be accepted for its first part.
    for (const char* bad : {"{\"a\": 1,", "", "not json", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(bad);
        write(dir.path() / "in.json", bad);
        const ProcessRun run = pack(dir.path() / "in.json", dir.path() / "out.json");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("is not JSON"), std::string::npos) << run.err;
        EXPECT_EQ(slurpFile(dir.path() / "out.json"), "{\"kept\":true}\n");
        // A refusal must not leave a partial file beside the target either.
        EXPECT_FALSE(fs::exists(dir.path() / "out.json.part"));
    }
    const ProcessRun missing = pack(dir.path() / "none.json", dir.path() / "out.json");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    EXPECT_EQ(runProcess(TB_DATAPACK, {"only-one"}).exitCode, 2);
}

}  // namespace
