/*
 * Starts asynchronous loads from a temporary package folder and checks what the callbacks receive
 * and what is logged. A test writes its files, starts the loads, lets drainLoads deliver the
 * results and then looks at them. Failure reaches a callback as a null pointer, whether the file
 * is absent, malformed or refused. The callbacks capture locals by reference, so the draining has
 * to happen before the test body ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>

#include "FrameworkFixture.h"

namespace {

class Loaders : public FrameworkFixture {
  protected:
    void write(const std::string& rel, const std::string& content) {
        auto path = root_ / "package" / rel;
        // Opening an output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the content is written
        // before a load can start; binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Fetched on each use and not stored, because a reset in the middle of a test replaces the
    // object.
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }
};

TEST_F(Loaders, PathsResolveIntoThePackageOnThePhoneRoadAndWebAddressesPassUnchanged) {
    struct Case {
        const char* playerType;
        const char* path;
        const char* address;
    };
    // The same relative path appears with both player types: Desktop puts "app:/" in front, PlugIn
    // leaves it alone. On Desktop, text that already has a scheme or a drive letter stays as it
    // is, query included.
    for (const Case& c :
         {Case{"Desktop", "dep/xml/assets_game_1.xml", "app:/dep/xml/assets_game_1.xml"},
          Case{"Desktop", "https://example.org/promo.xml", "https://example.org/promo.xml"},
          Case{"Desktop", "http://example.org/games.xml?0.5", "http://example.org/games.xml?0.5"},
          Case{"Desktop", "C:\\games\\a.xml", "C:\\games\\a.xml"},
          Case{"PlugIn", "dep/xml/assets_game_1.xml", "dep/xml/assets_game_1.xml"}}) {
        // Without this, the object built for the previous row would resolve the path with that
        // row's player type.
        resetFramework();
        auto p = desktop();
        p.playerType = c.playerType;
        install(p);
        EXPECT_EQ(addons().resolveLoadPath(c.path), c.address) << c.playerType << " " << c.path;
    }
}

TEST_F(Loaders, XmlArrivesLaterWithItsLogLinesAndMalformedTextGivesNull) {
    write("data/good.xml", "<forms><form name=\"intro\"/></forms>");
    write("data/bad.xml", "<forms><form></forms>");
    std::vector<std::string> results;
    // Folds an outcome into one string, such as "good:forms" for a document whose root element is
    // forms, or "bad:null".
    auto record = [&](const char* name) {
        return [&results, name](std::shared_ptr<const pugi::xml_document> doc) {
            results.push_back(std::string(name) +
                              (doc ? ":" + std::string(doc->document_element().name()) : ":null"));
        };
    };
    addons().asynLoadXML("data/good.xml", record("good"));
    addons().asynLoadXML("data/bad.xml", record("bad"));
    addons().asynLoadXML("data/missing.xml", record("missing"));
    EXPECT_TRUE(results.empty());  // never inside the call
    drainLoads();
    EXPECT_EQ(results, (std::vector<std::string>{"good:forms", "bad:null", "missing:null"}));
    EXPECT_TRUE(logged("asynLoadXML app:/data/good.xml"));
    EXPECT_TRUE(logged("asynLoadXML loaded app:/data/bad.xml"));  // a loaded file, then null
    EXPECT_TRUE(logged("asynLoadXML error loading app:/data/missing.xml"));
}

TEST_F(Loaders, ThrowingXmlCallbackIsReportedAndTheLoaderGoesOn) {
    write("a.xml", "<a/>");
    int later = 0;
    // The throwing callback is registered first, so the second one can only count if the loader
    // survives the exception.
    addons().asynLoadXML("a.xml", [](auto) { throw std::runtime_error("bad handler"); });
    addons().asynLoadXML("a.xml", [&](auto doc) { later += doc ? 1 : 0; });
    drainLoads();
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(logged("asynLoadXML error bad handler", "debug"));
}

TEST_F(Loaders, BytesAndPictures) {
    write("raw.bin", std::string("\x01\x02\x03", 3));
    write("not-a-picture.png", "text");
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    int nullPictures = 0, nullBytes = 0;
    addons().asyncLoadBytes("raw.bin", [&](auto b) { bytes = b; });
    addons().asyncLoadBytes("nothing.bin", [&](auto b) { nullBytes += b ? 0 : 1; });
    addons().asyncLoadAtf("nothing.atf", [&](auto b) { nullBytes += b ? 0 : 1; });
    addons().asyncLoadImage("nothing.png", [&](auto p) { nullPictures += p ? 0 : 1; });
    // This file exists but holds plain text, so the failure comes from decoding and must still
    // arrive as null.
    addons().asyncLoadImage("not-a-picture.png", [&](auto p) { nullPictures += p ? 0 : 1; });
    drainLoads();
    // Stops the test here on a null result, since the next line dereferences it.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // One from the bytes call and one from the ATF call; a callback that never ran would leave the
    // count short.
    EXPECT_EQ(nullBytes, 2);
    EXPECT_EQ(nullPictures, 2);
    EXPECT_TRUE(logged("asyncLoadBytes raw.bin"));
    EXPECT_TRUE(logged("Error, asyncLoadBytes. File is not existe app:/nothing.bin"));
    EXPECT_TRUE(logged("Error, asyncLoadAtf. File is not existe app:/nothing.atf"));
    EXPECT_TRUE(logged("Error asyncLoadImage. loaded bytes is null"));
}

TEST_F(Loaders, PathsThatLeaveThePackageAreRefused) {
    // The folder lies beside the package and the file really exists, so a null result cannot be
    // explained by a missing file.
    std::filesystem::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "secret.xml") << "<secret/>";
    // Tracked separately because the document pointer starts out null and alone would not show
    // that the callback ran.
    bool called = false;
    std::shared_ptr<const pugi::xml_document> got;
    addons().asynLoadXML("../outside/secret.xml", [&](auto doc) {
        called = true;
        got = doc;
    });
    drainLoads();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
}

TEST_F(Loaders, FirstOfSeveralPathsThatLoads) {
    write("second.xml", "<second/>");
    std::vector<std::string> got;
    // The first path is absent, so the second is delivered, and the callback runs once for the
    // whole list.
    addons().asynLoadXMLByPathes({"first.xml", "second.xml", "third.xml"}, [&](auto doc) {
        got.push_back(doc ? doc->document_element().name() : "null");
    });
    addons().asynLoadXMLByPathes({"none.xml"}, [&](auto doc) { got.push_back(doc ? "doc" : "null"); });
    // A list without paths still gets its callback, with null and not before the call has
    // returned.
    addons().asynLoadXMLByPathes({}, [&](auto doc) { got.push_back(doc ? "doc" : "empty"); });
    EXPECT_TRUE(got.empty());
    drainLoads();
    // The three requests need different numbers of steps, so the order in which they finish is not
    // part of what is checked.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"empty", "null", "second"}));
}

}  // namespace
