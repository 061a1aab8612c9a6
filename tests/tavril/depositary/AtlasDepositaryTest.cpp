/*
 * Drives an atlas depositary from its constructor to its "complete" event and checks what it then
 * holds. A test first writes XML and pictures into the package folder, then constructs the
 * depositary, and then advances loads and frames by hand, so nothing finishes between two lines
 * unless the test asks for it. Listeners are attached after construction, which works because
 * completion comes with a later frame. Results are read back as pages, textures and log lines. The
 * package folder and the captured log are shared by everything in one test, so a test that builds
 * several depositaries in turn has to clear both.
 */
#include <gtest/gtest.h>

#include "DepositaryFixture.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "support/PngFile.h"
#include "tavril/depositary/AddonsDepositary.h"

namespace {

using Atlas = VelmoraGameFrameworkAbstractAtlasDepositary;

// The class name becomes the test suite's name; the type under test is the alias Atlas above.
class AtlasDepositary : public DepositaryFixture {
  protected:
    // Counts the depositary's "complete" events.
    platform::Connection countCompletes(Atlas& depositary, int& completes) {
        // The listener keeps a reference to the caller's counter, so declare the counter before
        // the connection that is returned: it must outlive it.
        return depositary.addEventListener(Atlas::COMPLETE,
                                           [&completes](const VelmoraGameFrameworkEvent&) { ++completes; });
    }
    // Works by pointer identity: it expects a page to return the same texture pointer whenever it
    // is asked for the same name. The result follows the order of the textures passed in, so
    // comparing it also checks their order. A texture that no page holds adds nothing, which shows
    // up as a list that is too short.
    static std::vector<std::string> names(const Atlas& depositary,
                                          const std::vector<Atlas::TexturePtr>& textures) {
        // Region names of the textures, found back through the pages.
        std::vector<std::string> out;
        for (const auto& t : textures)
            for (const auto& page : depositary.getAtlases())
                for (const auto& n : page->getNames())
                    if (page->getTexture(n) == t)
                        out.push_back(n);
        return out;
    }
};

TEST_F(AtlasDepositary, LoadsPagesInOrderAndCompletesOnceOneRuntimeFrameAfterTheLastLoad) {
    page("one", {"AssetBomb0001", "AssetBomb0002"});
    page("two", {"AssetStar0001"}, "blue16x8.png");
    Atlas depositary("game", {"dep/xml/one.xml", "dep/xml/two.xml"}, {"dep/png/one.png", "dep/png/two.png"});
    int completes = 0;
    auto c = countCompletes(depositary, completes);
    EXPECT_FALSE(depositary.completed());
    // Finishes the loads without running a native frame, which separates "both pages are made"
    // from "completion is announced".
    drainLoads();
    EXPECT_EQ(completes, 0) << "completion waits for a runtime frame";
    EXPECT_EQ(depositary.getAtlases().size(), 2u);
    nativeFrame();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(depositary.completed());
    // Further frames and an empty load queue must not raise the event a second time.
    for (int i = 0; i < 3; ++i) nativeFrame();
    drainLoads();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(logged("Complete"));
    auto star = depositary.getTexture("AssetStar0001");
    ASSERT_NE(star, nullptr);
    // Page order follows the path lists: the star region is in the second XML, so its texture must
    // share the picture of atlas 1.
    EXPECT_EQ(star->page(), depositary.getAtlases()[1]->page()->page());
    // The width is that of the 4 pixel region, not of the whole picture.
    EXPECT_EQ(star->width(), 4);
}

TEST_F(AtlasDepositary, ClassLookupsTakeTheNameOrTheNameWithFrameDigitsFromTheFirstPageThatHasAny) {
    // Frame 0002 is listed before 0001 on purpose: the expected order below then shows that frames
    // are sorted by name and not returned in XML order.
    page("one", {"AssetSafe0002", "AssetSafe0001", "AssetSafeTwo0001", "AssetFragile96x96",
                 "AssetFragile96x96Circle", "AssetFrame0001"});
    page("two", {"AssetFrame0002", "AssetFrame0003", "AssetSafe0003", "AssetOnlyHere0001"}, "blue16x8.png");
    Atlas depositary("game", {"dep/xml/one.xml", "dep/xml/two.xml"}, {"dep/png/one.png", "dep/png/two.png"});
    ASSERT_TRUE(runUntil([&] { return depositary.completed(); }));
    struct Case {
        const char* prefix;
        std::vector<std::string> expected;
    };
    // A prefix matches a region when nothing, or only frame digits, follows it. "AssetSafe" takes
    // AssetSafe0001, but in AssetSafeTwo0001 the rest is "Two0001", so that one is refused;
    // "AssetSaf" leaves "e0001" and finds nothing. The search ends at the first page with a match,
    // so AssetSafe0003 on page two is not added.
    const Case cases[] = {
        {"AssetSafe", {"AssetSafe0001", "AssetSafe0002"}},  // not AssetSafeTwo, not page two's frame
        {"AssetSafeTwo", {"AssetSafeTwo0001"}},
        {"AssetFragile96x96", {"AssetFragile96x96"}},  // not ...Circle
        {"AssetFragile96x96Circle", {"AssetFragile96x96Circle"}},
        {"AssetFrame", {"AssetFrame0001"}},  // frames split over two pages: the first page's only
        {"AssetOnlyHere", {"AssetOnlyHere0001"}},
        {"AssetSaf", {}},
        {"AssetNothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(depositary, depositary.getTextures(c.prefix)), c.expected) << c.prefix;
    // The display object lookup accepts a qualified class name and searches by the part after the
    // last dot.
    EXPECT_EQ(names(depositary, depositary.getTexturesByDisplayObject("a.b.AssetSafe")),
              (std::vector<std::string>{"AssetSafe0001", "AssetSafe0002"}));
    EXPECT_EQ(depositary.getTexture("AssetSafe"), nullptr) << "an exact lookup takes no frames";
}

TEST_F(AtlasDepositary, FailuresAreLoggedAndTheDepositaryStillCompletesExactlyOnce) {
    // One row per failure: the files to write, the three path lists given to the constructor, and
    // the number of pages, rebuild flag and log line expected once the depositary has completed.
    struct Case {
        const char* what;
        // Receives the fixture as an argument, so the lambdas in the table need no capture.
        std::function<void(AtlasDepositary&)> files;
        std::vector<std::string> xml, high, low;
        std::size_t pages;
        bool rebuilt;
        const char* logged;
    };
    // A rebuild is expected just for the two rows whose picture fails to load. A missing XML, a
    // picture type without a loader and lists of unequal length are logged and passed over within
    // the first build.
    const Case cases[] = {
        {"nothing at all", [](AtlasDepositary&) {}, {}, {}, {}, 0, false, "Complete"},
        {"a missing picture, no low list: one rebuild, then left out",
         [](AtlasDepositary& t) {
             t.page("one", {"A0001"});
             // Writes the XML alone, so the pair is complete in the lists but its picture cannot
             // be found.
             t.write("dep/xml/two.xml", atlasXml({"B0001"}));
         },
         {"dep/xml/one.xml", "dep/xml/two.xml"},
         {"dep/png/one.png", "dep/png/two.png"},
         {},
         1,
         true,
         "game Error Page picture is not loaded dep/png/two.png"},
        {"a broken picture rebuilds from the low list",
         [](AtlasDepositary& t) {
             // The high picture exists but does not decode, so the one page expected at the end
             // can come only from the low picture copied next.
             t.page("one", {"A0001"}, "broken.png");
             t.copyFixture("blue16x8.png", "dep/png/low/one.png");
         },
         {"dep/xml/one.xml"},
         {"dep/png/one.png"},
         {"dep/png/low/one.png"},
         1,
         true,
         "Complete"},
        {"a missing XML gives a page without regions",
         [](AtlasDepositary& t) { t.copyFixture("red16x8.png", "dep/png/one.png"); },
         {"dep/xml/one.xml"},
         {"dep/png/one.png"},
         {},
         1,
         false,
         "asynLoadXML error loading app:/dep/xml/one.xml"},
        {"a compressed texture has no loader",
         [](AtlasDepositary& t) { t.write("dep/xml/one.xml", atlasXml({"A0001"})); },
         {"dep/xml/one.xml"},
         {"dep/png/one.atf"},
         {},
         0,
         false,
         "game Error Unsupported page picture dep/png/one.atf"},
        {"more XML than pictures: only complete pairs",
         [](AtlasDepositary& t) { t.page("one", {"A0001"}); },
         {"dep/xml/one.xml", "dep/xml/two.xml"},
         {"dep/png/one.png"},
         {},
         1,
         false,
         "game Warrning. Depositary game  don't have equival amount of XML & PNG"},
    };
    for (const Case& c : cases) {
        // Files of the previous row must go, or a picture meant to be missing could still be
        // found.
        std::filesystem::remove_all(root_ / "package");
        // Without this, a "Complete" logged by an earlier row would satisfy a later one.
        lines.clear();
        c.files(*this);
        // A new depositary for each row. The connection is declared after it and after the
        // counter, so it is destroyed before both.
        auto depositary = std::make_unique<Atlas>("game", c.xml, c.high, c.low);
        int completes = 0;
        auto conn = countCompletes(*depositary, completes);
        // Waits for the event and not for completed(), so the row with empty lists also proves
        // that completion is not raised inside the constructor, before anyone can listen.
        EXPECT_TRUE(runUntil([&] { return completes > 0; })) << c.what;
        // Five more rounds after the first event give a second one the chance to appear.
        for (int i = 0; i < 5; ++i) {
            drainLoads();
            nativeFrame();
        }
        EXPECT_EQ(completes, 1) << c.what;
        EXPECT_EQ(depositary->getAtlases().size(), c.pages) << c.what;
        EXPECT_EQ(depositary->isRebuild(), c.rebuilt) << c.what;
        EXPECT_TRUE(logged(c.logged)) << c.what << " expected: " << c.logged;
    }
}

TEST_F(AtlasDepositary, DeeplyNestedAtlasXmlIsRefusedOnceParsedAndThePageStillLoads) {
    // 30,000 nested elements: the page is read from the loader's one parse, which refuses the depth.
    std::string xml = "<TextureAtlas>";
    for (int i = 0; i < 30000; ++i) xml += "<b>";
    for (int i = 0; i < 30000; ++i) xml += "</b>";
    // The region stands after all the nested elements are closed, directly under the root. It
    // would be found if just the deep part were skipped, so the empty page below shows that the
    // whole document is refused.
    xml += R"(<SubTexture name="A0001" x="0" y="0" width="4" height="4"/></TextureAtlas>)";
    write("dep/xml/one.xml", xml);
    copyFixture("red16x8.png", "dep/png/one.png");
    page("two", {"B0001"});
    Atlas depositary("game", {"dep/xml/one.xml", "dep/xml/two.xml"}, {"dep/png/one.png", "dep/png/two.png"},
                     {});
    int completes = 0;
    auto conn = countCompletes(depositary, completes);
    ASSERT_TRUE(runUntil([&] { return completes > 0; }));
    // Must stop the test on failure, because the next line indexes the first page.
    ASSERT_EQ(depositary.getAtlases().size(), 2u);
    EXPECT_TRUE(depositary.getAtlases()[0]->empty());
    EXPECT_NE(depositary.getTexture("B0001"), nullptr) << "the next page is not affected";
    EXPECT_TRUE(loggedContaining("nested deeper than 64 levels", "runtime"));
}

// The "@" in the picture path is replaced by "x2": dep/png/@/one.png is read from
// dep/png/x2/one.png. No other picture exists here, so finding the texture proves the replacement.
TEST_F(AtlasDepositary, APathWithTheResolutionPlaceholderLoadsFromTheHighResolutionFolder) {
    write("dep/xml/one.xml", atlasXml({"A0001"}));
    copyFixture("red16x8.png", "dep/png/x2/one.png");
    Atlas depositary("game", {"dep/xml/one.xml"}, {"dep/png/@/one.png"});
    ASSERT_TRUE(runUntil([&] { return depositary.completed(); }));
    EXPECT_NE(depositary.getTexture("A0001"), nullptr);
}

TEST_F(AtlasDepositary, PagesDecodedSideBySideAreMadeInTheirOrderAlsoWhenOneFails) {
    // The first page is large (its decode finishes last), the third is broken: the pages still come in
    // their order, the broken one is left out after the one rebuild, and "Complete" comes once.
    ASSERT_TRUE(writePatternPng(root_ / "package/dep/png/one.png", 1400, 1400));
    // Written separately because page() would copy a small fixture picture over the large one made
    // above.
    write("dep/xml/one.xml", atlasXml({"AssetOne0001"}));
    page("two", {"AssetTwo0001"}, "blue16x8.png");
    page("three", {"AssetThree0001"}, "broken.png");
    page("four", {"AssetFour0001"});
    Atlas depositary("game", {"dep/xml/one.xml", "dep/xml/two.xml", "dep/xml/three.xml", "dep/xml/four.xml"},
                     {"dep/png/one.png", "dep/png/two.png", "dep/png/three.png", "dep/png/four.png"});
    int completes = 0;
    auto c = countCompletes(depositary, completes);
    ASSERT_TRUE(runUntil([&] { return depositary.completed(); }));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(depositary.isRebuild());
    std::vector<std::string> first;
    // Each page has exactly one region, so its first name identifies the page. front() needs a
    // page with regions, which holds as all the XML files here are well formed.
    for (const auto& atlas : depositary.getAtlases()) first.push_back(atlas->getNames().front());
    EXPECT_EQ(first, (std::vector<std::string>{"AssetOne0001", "AssetTwo0001", "AssetFour0001"}));
    EXPECT_EQ(depositary.getAtlases()[0]->page()->page()->width(), 1400);
    EXPECT_EQ(count("Complete"), 1u);
    // Without a low list the rebuild tries the same picture paths again, so the broken one is
    // reported in both builds, while "Complete" is logged for the final result alone.
    EXPECT_EQ(count("game Error Page picture is not loaded dep/png/three.png"), 2u) << "once per build";
}

TEST_F(AtlasDepositary, TexturesHandedOutStayValidAcrossARebuild) {
    page("one", {"AssetKept0001"});
    write("dep/xml/two.xml", atlasXml({"B0001"}));  // its picture is missing: a rebuild follows
    // The texture is taken when the second page's failure is logged: page one of the first build is made
    // by then, and the rebuild has not yet released it.
    Atlas::TexturePtr kept;
    // Starts as true so that the check below can pass only if the sink really ran before the
    // rebuild.
    bool rebuiltWhenTaken = true;
    // Stays null while the constructor runs, so a message logged during construction cannot reach
    // a half-built object.
    const Atlas* watched = nullptr;
    // Declared before the depositary and therefore destroyed after it.
    platform::ScopedLogSink grab([&](std::string_view, std::string_view message) {
        // The rebuild logs the same failure again; the test for an empty "kept" makes sure the
        // texture of the first build is not replaced.
        if (!kept && watched && message.find("Page picture is not loaded") != std::string_view::npos) {
            kept = watched->getTexture("AssetKept0001");
            rebuiltWhenTaken = watched->isRebuild();
        }
    });
    Atlas depositary("game", {"dep/xml/one.xml", "dep/xml/two.xml"}, {"dep/png/one.png", "dep/png/two.png"});
    watched = &depositary;
    ASSERT_TRUE(runUntil([&] { return kept != nullptr; }));
    ASSERT_FALSE(rebuiltWhenTaken);
    // A weak pointer observes the old page without adding a holder, so its expiry tells exactly
    // when the last one let go.
    std::weak_ptr<platform::display::Texture::Page> page = kept->page();
    ASSERT_TRUE(runUntil([&] { return depositary.completed(); }));
    ASSERT_TRUE(depositary.isRebuild());
    // Both textures are alive during this comparison, so different pointers really mean different
    // objects and not a reused address.
    EXPECT_NE(depositary.getTexture("AssetKept0001"), kept) << "the rebuild made the page again";
    ASSERT_FALSE(page.expired()) << "the old page lives on with its holder";
    EXPECT_EQ(kept->page()->width(), 16);
    EXPECT_EQ(kept->width(), 4);
    // The depositary is still alive here with its rebuilt page, so the old page's expiry also
    // shows that the depositary kept no hold on it.
    kept.reset();
    EXPECT_TRUE(page.expired()) << "and goes with its last holder";
}

TEST_F(AtlasDepositary, LayoutRecordsComeFromTheTableSharedAndAMissingTableIsLoggedOnce) {
    // "Bad" has a number where a record object is expected; looking it up must give null, just
    // like a name that is absent.
    write(
        "data/layouts/forms.json",
        R"({"AssetFormIntro":{"t":0,"cl":"AssetFormIntro","ch":[{"n":"form","ch":[{"n":"play"}]}]},"Bad":3})");
    // With no pages at all, these two depositaries have just a layout table to load before they
    // complete. The table for the second is never written.
    Atlas withTable("form", {}, {}, {}, "data/layouts/forms.json");
    Atlas missing("game", {}, {}, {}, "data/layouts/levels.json");
    ASSERT_TRUE(runUntil([&] { return withTable.completed() && missing.completed(); }));

    auto intro = withTable.getVirtualDisplayObjectByName("com.quorvex.AssetFormIntro");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->getChildrenByName("form"), nullptr);
    EXPECT_NE(intro->getChildrenByName("form")->getChildrenByName("play"), nullptr);
    // Compares addresses of the stored data, not the wrappers: a qualified and a plain name must
    // lead to one record, not to equal copies.
    EXPECT_EQ(&withTable.getVirtualDisplayObjectByName("AssetFormIntro")->object(), &intro->object())
        << "every lookup wraps the same stored record";
    EXPECT_EQ(withTable.getVirtualDisplayObjectByName("AssetFormOutro"), nullptr);
    EXPECT_EQ(withTable.getVirtualDisplayObjectByName("Bad"), nullptr);

    EXPECT_FALSE(missing.hasLayoutTable());
    EXPECT_EQ(missing.getVirtualDisplayObjectByName("AssetHouse_1_Level_1"), nullptr);
    EXPECT_EQ(missing.getVirtualDisplayObjectByName("AssetHouse_1_Level_2"), nullptr);
    // Two failed lookups came before this, so a count of one shows that the load reports the
    // missing table and lookups do not.
    EXPECT_EQ(count("game Error Layout table is not loaded data/layouts/levels.json"), 1u);
}

TEST_F(AtlasDepositary, TheAddOnsDepositaryLoadsItsOwnPage) {
    // The constructor takes no paths, so the files have to be placed where the class itself looks
    // for them: the XML in dep/xml and the picture in the x2 folder.
    write("dep/xml/addon_atlas.xml", atlasXml({"AssetFirstPreroll", "AssetPrerollBegun", "AssetPreloader"}));
    copyFixture("red16x8.png", "dep/png/x2/addon_atlas.png");
    AddonsDepositary addonsAtlas;
    ASSERT_TRUE(runUntil([&] { return addonsAtlas.completed(); }));
    EXPECT_EQ(addonsAtlas.name(), "addon_atlas");
    EXPECT_EQ(addonsAtlas.getTexturesByDisplayObject("AssetPreloader").size(), 1u);
    EXPECT_EQ(addonsAtlas.getTextures("AssetFirstPreroll").size(), 1u);
}

}  // namespace
