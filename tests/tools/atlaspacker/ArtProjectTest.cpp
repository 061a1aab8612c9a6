/*
 * Tests the atlas packer from SVG sources on disk to the files it writes. Each test fills an art
 * folder under its own temporary root, scans it into an ArtProject and builds that into an output
 * folder. Folder layout, names and page settings are judged by the scan, the contents of the SVGs
 * by the build, and both report a fault by throwing.
 */
#include "ArtProject.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using atlaspacker::ArtProject;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    // Binary mode keeps the bytes as they are, which the PNG header and the byte-for-byte
    // comparison need.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtlasPackerArt : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder name so that tests do not share files; remove_all
        // clears what an interrupted run left behind.
        root_ =
            fs::path(::testing::TempDir()) /
            ("atlaspacker_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const fs::path& relative, const std::string& text) {
        fs::path file = root_ / "art" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A page with a plain picture in a sub-folder and a 3-frame clip, and a folder of whole pictures.
    void writeSampleArt() {
        write(
            "page_a/parts/AssetPlain.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect x="5" y="5" width="20" height="10" fill="#00f"/></svg>)");
        // The frame number f counts from 0, so the column stands at x 0, 8 and 16 in the three
        // frames.
        write(
            "page_a/AssetClip.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" data-frames="3"><rect x="${f * 8}" y="0" width="8" height="32" fill="#0f0"/></svg>)");
        // A folder without a page.json, such as page_a, is packed into an atlas; this one has its
        // pictures written singly into the folder given by dir.
        write("shots/page.json", R"({ "kind": "pictures", "dir": "title/pics" })");
        write(
            "shots/Splash.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="24"><rect x="0" y="0" width="4" height="4" fill="#f00"/></svg>)");
    }

    fs::path root_;
};

TEST_F(AtlasPackerArt, BuildsEveryPictureOfEveryPage) {
    writeSampleArt();
    ArtProject project = ArtProject::scan(root_ / "art");
    auto files = project.build(root_ / "out", 4);
    const fs::path xml = root_ / "out/dep/xml/page_a.xml";
    const fs::path png = root_ / "out/dep/png/x2/page_a.png";
    const fs::path splash = root_ / "out/title/pics/Splash.png";
    EXPECT_EQ(std::set<fs::path>(files.begin(), files.end()), (std::set<fs::path>{xml, png, splash}));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str()));
    pugi::xml_node atlas = doc.child("TextureAtlas");
    EXPECT_STREQ(atlas.attribute("imagePath").value(), "page_a.png");
    std::map<std::string, pugi::xml_node> regions;
    for (pugi::xml_node sub : atlas.children("SubTexture")) {
        regions[sub.attribute("name").value()] = sub;
    }
    // One plain picture and three clip frames make 4. The sub-folder "parts" leaves no trace in
    // the region's name.
    ASSERT_EQ(regions.size(), 4u);
    for (const char* name : {"AssetPlain", "AssetClip0001", "AssetClip0002", "AssetClip0003"}) {
        EXPECT_EQ(regions.count(name), 1u) << name;
    }
    // Frame 3 of the clip is an 8-pixel column at x 16 of a 32 x 32 frame.
    pugi::xml_node third = regions["AssetClip0003"];
    EXPECT_EQ(third.attribute("width").as_int(), 8);
    // The region is trimmed to what is drawn, and frameX is minus the margin cut off on the left:
    // the column starts at 2 * 8 = 16, so -16.
    EXPECT_EQ(third.attribute("frameX").as_int(), -16);
    EXPECT_EQ(third.attribute("frameWidth").as_int(), 32);
    // A picture folder keeps the picture whole: its PNG has the SVG's size, 48 x 24.
    std::string header = readAll(splash).substr(16, 8);
    ASSERT_EQ(header.size(), 8u);
    // Reads four bytes, highest first. The cast to unsigned char comes before the widening,
    // because a signed char holding 0x80 or more would spread its sign over the upper bits. A
    // width of 48 is stored as 0, 0, 0, 48.
    auto be32 = [&](int at) {
        return (unsigned(static_cast<unsigned char>(header[at])) << 24) |
               (unsigned(static_cast<unsigned char>(header[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(header[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(header[at + 3]));
    };
    EXPECT_EQ(be32(0), 48u);
    EXPECT_EQ(be32(4), 24u);
}

TEST_F(AtlasPackerArt, OutputIsTheSameWhateverTheThreads) {
    writeSampleArt();
    ArtProject project = ArtProject::scan(root_ / "art");
    project.build(root_ / "one", 1);
    project.build(root_ / "many", 8);
    for (const char* file : {"dep/xml/page_a.xml", "dep/png/x2/page_a.png", "title/pics/Splash.png"}) {
        EXPECT_EQ(readAll(root_ / "one" / file), readAll(root_ / "many" / file)) << file;
    }
}

TEST_F(AtlasPackerArt, ReportsTheFileAtFault) {
    const std::string ok = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* blamed;  // part of the error message
        bool atScan;
    };
    // Sub-folders do not count in a picture's name, so p/A.svg and p/sub/A.svg clash. In the last
    // case q is not a name the placeholder can use, and the error has to give the frame as well as
    // the file.
    const Case cases[] = {
        {"picture outside a page", {{"Loose.svg", ok}}, "Loose.svg", true},
        {"unknown page setting", {{"p/page.json", R"({"scael": 2})"}, {"p/A.svg", ok}}, "page.json", true},
        {"unsafe output folder",
         {{"p/page.json", R"({"kind": "pictures", "dir": "../up"})"}, {"p/A.svg", ok}},
         "page.json",
         true},
        {"bad picture name", {{"p/Bad-Name.svg", ok}}, "Bad-Name.svg", true},
        {"same name twice", {{"p/A.svg", ok}, {"p/sub/A.svg", ok}}, "A.svg", true},
        {"not an SVG", {{"p/Broken.svg", "<svg"}}, "Broken.svg", false},
        {"SVG without size",
         {{"p/NoSize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"}},
         "NoSize.svg",
         false},
        {"bad placeholder",
         {{"p/Anim.svg",
           R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" data-frames="2"><rect width="${q}"/></svg>)"}},
         "Anim.svg (frame 1)",
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, or the fault of the one before could be reported
        // again.
        fs::remove_all(root_ / "art");
        fs::create_directories(root_ / "art");
        for (const auto& [path, text] : c.files) {
            write(path, text);
        }
        try {
            ArtProject project = ArtProject::scan(root_ / "art");
            // Reached only when the scan did not throw, which is right just for the faults that
            // show up in the build.
            ASSERT_FALSE(c.atScan) << c.what << ": the scan should have failed";
            project.build(root_ / "out", 2);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.blamed), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
