/*
 * Drives an asynchronous file loader and checks when, in what order and with what result its
 * callbacks run. A request returns at once, pictures decode on worker threads, and completions
 * reach the main thread through a queue that a frame or drain() empties. Callbacks follow request
 * order even when a later load finishes first, and a failure arrives as null or as an unset flag
 * together with a log line. Further tests close or cancel a loader with decodes running, after
 * which the queue must expect nothing more, and probe the limits on picture size and XML depth.
 */
#include "platform/runtime/Loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"
#include "support/PngFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::Loader;

// Tests run in their source folder.
fs::path fixtures() {
    return fs::absolute("fixtures");
}

// Members are destroyed in reverse order of declaration, and that order matters: the sink goes
// before the logLines it appends to, and the loader and loop go before the queue they refer to.
struct LoaderFixture : ::testing::Test {
    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop{clock, stage, queue};
    Loader loader{queue};
    std::vector<std::string> logLines;
    platform::ScopedLogSink sink{[this](std::string_view channel, std::string_view message) {
        logLines.push_back(std::string(channel) + ": " + std::string(message));
    }};

    LoaderFixture() {
        loader.setPackageDir(fixtures());
        loop.setLoader(&loader);
    }
    // Frames until every load has completed; pictures decode on the loader's workers, so the frames wait
    // on the queue for what they owe (bounded: a lost result fails the test instead of hanging it).
    void settle() {
        // ASSERT_EQ in a helper leaves the helper but not the calling test, so a test goes on
        // after a failed settle() and still has to check its own results.
        for (int i = 0; i < 200 && loader.inFlight() > 0; ++i) {
            queue.waitForTask(100);
            loop.runFrame();
        }
        ASSERT_EQ(loader.inFlight(), 0u);
    }
    // Matches a part of a line, where each line reads "channel: message". A needle may therefore
    // start with "runtime: " or name just the address.
    bool logged(const std::string& needle) const {
        for (const auto& l : logLines) {
            if (l.find(needle) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(LoaderFixture, CompletionNeverRunsInTheRequestingFrame) {
    std::vector<std::string> seen;
    bool calledInsideRequest = false;
    bool returned = false;
    auto connection = loop.onAnimate.connect([&](const platform::FrameInfo& f) {
        // Without this check the second frame would ask again, and inFlight() would not come down
        // to 0.
        if (f.index != 0)
            return;
        loader.loadText("hello.txt", [&](std::shared_ptr<const std::string> text) {
            // returned is set right after loadText() comes back, so a callback run from within the
            // request would still find it false.
            calledInsideRequest = !returned;
            seen.push_back(text ? *text : "null");
        });
        returned = true;
    });
    loop.runFrame();
    EXPECT_TRUE(seen.empty()) << "not in the frame that asked";
    EXPECT_EQ(loader.inFlight(), 1u);
    loop.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"hello package\n"}));
    EXPECT_FALSE(calledInsideRequest);
    EXPECT_EQ(loader.inFlight(), 0u);
}

TEST_F(LoaderFixture, CompletionsKeepRequestOrderAcrossKinds) {
    std::vector<std::string> order;
    // Each callback pushes a different word for success and for null, so one comparison at the end
    // checks the order and the outcome of six loads together.
    loader.loadBytes("hello.txt", [&](auto bytes) { order.push_back(bytes ? "bytes" : "bytes:null"); });
    loader.loadXml("good.xml", [&](auto doc) {
        order.push_back(doc ? std::string("xml:") + doc->document_element().name() : "xml:null");
    });
    loader.loadText("missing.txt", [&](auto text) { order.push_back(text ? "text" : "missing:null"); });
    loader.loadImage("pixels-2x2.png", [&](auto image) { order.push_back(image ? "image" : "image:null"); });
    loader.loadXml("broken.xml", [&](auto doc) { order.push_back(doc ? "broken" : "broken:null"); });
    loader.loadText("app:/hello.txt", [&](auto text) { order.push_back(text ? "text" : "text:null"); });
    // Even the plain files, which need no decoding, must not call back from within the request.
    EXPECT_TRUE(order.empty());
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"bytes", "xml:atlas", "missing:null", "image", "broken:null",
                                               "text"}));
    EXPECT_TRUE(logged("broken.xml"));
}

TEST_F(LoaderFixture, AddressFormsThatReachTheFile) {
    TempDir dir;
    fs::create_directories(dir / "with space");
    std::ofstream(dir / "with space" / "f.txt") << "outside the package";
    const std::string abs = (dir / "with space" / "f.txt").string();
    // The package forms differ in their slashes and dots but name one file;
    // "app:/sub/../hello.txt" steps down and up again and so stays inside. The last three reach a
    // file outside the package by absolute path or file URL, where "%20" has to become the space
    // in the folder's name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello.txt", "hello package\n"},
        {"./hello.txt", "hello package\n"},
        {"app:/hello.txt", "hello package\n"},
        {"app:///hello.txt", "hello package\n"},
        {"app:/sub/../hello.txt", "hello package\n"},
        {abs, "outside the package"},
        {"file://" + dir.path().string() + "/with%20space/f.txt", "outside the package"},
        {"file://localhost" + abs, "outside the package"},
    };
    // The initial text tells a callback that never ran from one that ran with null.
    std::vector<std::string> got(cases.size(), "not called");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        loader.loadText(cases[i].first, [&got, i](auto text) { got[i] = text ? *text : "null"; });
    }
    // One frame is enough for these eight loads, since text needs no worker; tests with pictures
    // call settle() instead.
    loop.runFrame();
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].second) << cases[i].first;
}

TEST_F(LoaderFixture, RefusedOrMissingAddressesCallBackWithNullAndLogTheAddress) {
    // Leaving the package is refused even if the path would lead back:
    // "app:/../fixtures/hello.txt" goes up and returns to an existing file. "sub/../../hello.txt"
    // goes down one folder and up two, which ends one above the package.
    const std::vector<std::string> addresses = {
        "missing.txt",
        "../runtime/fixtures/hello.txt",
        "app:/../fixtures/hello.txt",
        "sub/../../hello.txt",
        "ftp://127.0.0.1/hello.txt",
        "javascript:alert(1)",
        "file://elsewhere/etc/hostname",
        "file:relative",
        ".",  // a folder is not a file
        "app:/",
    };
    for (const auto& address : addresses) {
        int calls = 0;
        bool wasNull = false;
        // The callback refers to locals of this pass, so the frame below has to complete the load
        // before they go out of scope.
        loader.loadBytes(address, [&](auto bytes) {
            ++calls;
            wasNull = bytes == nullptr;
        });
        loop.runFrame();
        EXPECT_EQ(calls, 1) << address;
        EXPECT_TRUE(wasNull) << address;
        // The log has to carry the address as it was asked for, not the path it resolved to.
        EXPECT_TRUE(logged("runtime: load failed: " + address)) << address;
    }
}

TEST_F(LoaderFixture, ImageIsDecodedToStraightRgba) {
    std::shared_ptr<const platform::Bitmap> image;
    loader.loadImage("pixels-2x2.png", [&](auto img) { image = img; });
    settle();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    // pixel() packs red, green, blue and alpha from the high byte down, so 0xFF0000FF is opaque
    // red. The last pixel, 0xFFFFFF80, proves that colour is not multiplied by alpha: white at
    // alpha 0x80 would otherwise read 0x80808080.
    EXPECT_EQ(image->pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image->pixel(1, 0), 0x00FF00FFu);
    EXPECT_EQ(image->pixel(0, 1), 0x0000FFFFu);
    EXPECT_EQ(image->pixel(1, 1), 0xFFFFFF80u);

    // Not a picture: null, and the address is logged.
    std::shared_ptr<const platform::Bitmap> notImage = std::make_shared<platform::Bitmap>();
    // notImage starts out non-null, so finding it null afterwards proves that the callback ran.
    loader.loadImage("good.xml", [&](auto img) { notImage = img; });
    settle();
    EXPECT_FALSE(notImage);
    EXPECT_TRUE(logged("good.xml"));
}

TEST_F(LoaderFixture, CallbacksOfADestroyedLoaderAreNotCalled) {
    bool called = false;
    {
        Loader shortLived(queue);
        shortLived.setPackageDir(fixtures());
        shortLived.loadText("hello.txt", [&](auto) { called = true; });
    }
    // The short-lived loader shared this queue, so a completion it had left behind would show up
    // in this frame.
    loop.runFrame();
    EXPECT_FALSE(called);
}

TEST_F(LoaderFixture, PicturesDecodedSideBySideStillCompleteInRequestOrder) {
    // Large pictures first, small ones and plain files after: the later loads finish first and wait.
    TempDir dir;
    // From here on relative names resolve in the temporary folder instead of the fixtures.
    loader.setPackageDir(dir.path());
    ASSERT_TRUE(writePatternPng(dir.path() / "large.png", 1500, 1500));
    ASSERT_TRUE(writePatternPng(dir.path() / "medium.png", 600, 600));
    ASSERT_TRUE(writePatternPng(dir.path() / "small.png", 3, 2));
    std::ofstream(dir.path() / "note.txt") << "note";
    // The file starts with a PNG signature but holds no header after it, so it fails in decoding
    // rather than for its kind.
    std::ofstream(dir.path() / "broken.png") << "\x89PNG\r\n\x1a\n not really";
    std::vector<std::string> order;
    // The name is captured by value because the callback runs in settle(), long after the string
    // passed to picture() is gone.
    auto picture = [&](const std::string& name) {
        loader.loadImage(name, [&order, name](std::shared_ptr<platform::Bitmap> image) {
            order.push_back(image ? name + ":" + std::to_string(image->width) : name + ":null");
        });
    };
    picture("large.png");
    picture("medium.png");
    picture("broken.png");
    loader.loadText("note.txt", [&](auto text) { order.push_back(text ? *text : "note:null"); });
    picture("small.png");
    picture("missing.png");
    loader.loadText("note.txt", [&](auto text) { order.push_back(text ? *text : "note:null"); });
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"large.png:1500", "medium.png:600", "broken.png:null", "note",
                                               "small.png:3", "missing.png:null", "note"}));
    // Each failure is one line naming its address; nothing else was lost.
    EXPECT_TRUE(logged("load failed: broken.png (not a usable PNG or JPEG picture"));
    EXPECT_TRUE(logged("load failed: missing.png (no such file)"));
    // expected() counts the results still owed to the queue; one left over would keep later waits
    // hoping for a task that never comes.
    EXPECT_EQ(queue.expected(), 0u);
}

TEST_F(LoaderFixture, ALoaderClosedWhileItsPicturesDecodeCallsNoneOfThemAndOwesNothing) {
    TempDir dir;
    ASSERT_TRUE(writePatternPng(dir.path() / "large.png", 1200, 1200));
    int called = 0;
    {
        Loader closing(queue);
        closing.setPackageDir(dir.path());
        // Twelve large decodes make it likely that some are running and others still waiting when
        // the loader closes.
        for (int i = 0; i < 12; ++i) closing.loadImage("large.png", [&](auto) { ++called; });
        closing.loadText("missing.txt", [&](auto) { ++called; });
    }
    // The destructor waited for the running decodes and settled the others.
    EXPECT_EQ(queue.expected(), 0u);
    // Runs whatever was posted before the loader closed; such a task must find its callback
    // dropped.
    queue.drain();
    EXPECT_EQ(called, 0);
}

TEST_F(LoaderFixture, ACancelledLoaderOwesNothingSoItsQueueCanGoFirstAndLaterLoadsAreServed) {
    // A loader that lives to the end of the process (the add-ons service's) outlives the main queue: the
    // game cancels its loads when it ends. Decodes still running then must not post into the gone queue.
    TempDir dir;
    ASSERT_TRUE(writePatternPng(dir.path() / "large.png", 1200, 1200));
    ASSERT_TRUE(writePatternPng(dir.path() / "small.png", 3, 2));
    // Queue and loader are held by pointer so that the test can destroy the queue first, the
    // reverse of the fixture's order.
    auto ownQueue = std::make_unique<platform::MainQueue>();
    auto lasting = std::make_unique<Loader>(*ownQueue);
    lasting->setPackageDir(dir.path());
    int dropped = 0;
    for (int i = 0; i < 12; ++i) lasting->loadImage("large.png", [&](auto) { ++dropped; });
    lasting->loadText("missing.txt", [&](auto) { ++dropped; });
    lasting->cancel();
    // Both counts must be zero as soon as cancel() returns, without a drain, because the caller
    // may free the queue next.
    EXPECT_EQ(ownQueue->expected(), 0u);
    EXPECT_EQ(lasting->inFlight(), 0u);

    std::vector<std::string> served;
    // A cancelled loader stays usable: these two loads must be served, while callbacks of the
    // dropped ones still may not run.
    lasting->loadImage("small.png", [&](auto image) { served.push_back(image ? "small" : "null"); });
    lasting->loadText("missing.txt", [&](auto text) { served.push_back(text ? "text" : "no text"); });
    // No main loop knows this queue, so the test empties it by hand. The 100 rounds keep a lost
    // result from hanging the test.
    for (int i = 0; i < 100 && served.size() < 2; ++i) {
        ownQueue->waitForTask(100);
        ownQueue->drain();
    }
    EXPECT_EQ(served, (std::vector<std::string>{"small", "no text"}));
    EXPECT_EQ(dropped, 0);

    for (int i = 0; i < 6; ++i) lasting->loadImage("large.png", [&](auto) { ++dropped; });
    // The order is what counts here: cancel() has to come before the queue is freed, while decodes
    // may still be running.
    lasting->cancel();
    ownQueue.reset();
    // Anything a worker still did would now touch the freed queue (the sanitiser build reports it).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The loader's destructor now runs with its queue already gone, so it must not use the queue
    // either.
    lasting.reset();
    EXPECT_EQ(dropped, 0);
}

TEST_F(LoaderFixture, ThePictureIsTheCallersOwnToMoveOn) {
    std::shared_ptr<platform::Bitmap> image;
    loader.loadImage("pixels-2x2.png",
                     [&](std::shared_ptr<platform::Bitmap> img) { image = std::move(img); });
    settle();
    ASSERT_TRUE(image);
    // A count of 1 means that neither the loader nor the finished callback kept a share, so moving
    // the pixels out below takes them from nobody.
    EXPECT_EQ(image.use_count(), 1) << "nobody else holds the pixels";
    const platform::Bitmap moved = std::move(*image);
    // Two by two pixels at four bytes each make 16.
    EXPECT_EQ(moved.rgba.size(), 16u);
}

// A PNG of the given stated size with an empty picture: only the header is sound.
Loader::Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::ifstream in(fixtures() / "pixels-2x2.png", std::ios::binary);
    Loader::Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In a PNG the signature takes 8 bytes and the first chunk's length and type 4 each, so the
    // width starts at byte 16 and the height at 20, high byte first. A width of 100000 is
    // 0x000186A0 and is written as 00 01 86 A0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The header's checksum, so that the decoder believes it.
    std::uint32_t crc = 0xFFFFFFFFu;
    // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 bytes, from 12 up
    // to and including 28. It is stored right behind them, at 29.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(LoaderFixture, PicturesLargerThanTheLimitAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        Loader::Bytes bytes;
    };
    const Loader::Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03,
                                0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    // The second case is a single pixel high, which shows that the limit holds for each side and
    // not for the area.
    const std::vector<Case> cases = {
        {"PNG of 100,000 by 100,000", pngClaiming(100000, 100000)},
        {"PNG one pixel too wide", pngClaiming(Loader::kMaxPictureSide + 1, 1)},
        {"JPEG of 60,000 by 60,000", jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case; otherwise the first refusal's line would satisfy the check for
        // the later ones.
        logLines.clear();
        EXPECT_EQ(Loader::decodeImage(c.bytes), nullptr);
        EXPECT_TRUE(logged("is larger than 8192 on a side"));
    }
    EXPECT_EQ(Loader::pictureSize(jpeg).width, 60000);
    // The pixel data behind this header still belongs to a 2 by 2 picture, so the size can come
    // from the header alone.
    EXPECT_EQ(Loader::pictureSize(pngClaiming(3, 7)).height, 7);
    // Three bytes are too few for a signature; the answer is a width of 0, not a read past the
    // end.
    EXPECT_EQ(Loader::pictureSize({0x89, 'P', 'N'}).width, 0);
}

TEST_F(LoaderFixture, XmlNestedDeeperThanTheLimitIsRefused) {
    // nested(2) gives "<a><a></a></a>": well-formed text with as many elements inside one another
    // as asked for, counting the root as one.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<a>";
        for (int i = 0; i < levels; ++i) text += "</a>";
        return Loader::Bytes(text.begin(), text.end());
    };
    EXPECT_EQ(Loader::parseXml(nested(30000)), nullptr);
    EXPECT_TRUE(logged("nested deeper than 64 levels"));
    EXPECT_EQ(Loader::parseXml(nested(Loader::kMaxXmlDepth + 1)), nullptr);
    // The limit is inclusive: exactly kMaxXmlDepth levels parse, and one more, just above, does
    // not.
    auto deepest = Loader::parseXml(nested(Loader::kMaxXmlDepth));
    ASSERT_NE(deepest, nullptr);
    EXPECT_STREQ(deepest->document_element().name(), "a");
}

}  // namespace

namespace {

// Takes a picture's rows as a load hands them on, checking that they come in order after the size, and
// that what it prepared for the picture (off the main thread) is kept until the size has come.
struct RecordedRows : platform::PictureRows {
    // The answer begin() gives; false refuses the picture once its size is known.
    bool accept = true;
    int width = 0, height = 0;
    int next = 0;  // the row the next band must start at
    int bands = 0;
    bool outOfOrder = false;
    std::vector<std::uint8_t> rgba;
    // Taken when the object is made, so it has to be made on the test's own thread for
    // preparedOnMain to mean anything.
    const std::thread::id mainThread = std::this_thread::get_id();
    // Mutable because prepare() is const, and atomic because it runs on a worker while the test
    // reads from the main thread.
    mutable std::atomic<int> prepared{0};
    mutable std::atomic<bool> preparedOnMain{false};
    mutable std::atomic<int> preparedWidth{0};
    mutable std::weak_ptr<void> preparation;  // written before the size is posted
    bool preparationHeldAtBegin = false;

    std::shared_ptr<void> prepare(int w, int) const override {
        ++prepared;
        preparedWidth = w;
        preparedOnMain = std::this_thread::get_id() == mainThread;
        auto made = std::make_shared<int>(w);
        // Keeps just a weak reference, so the test can see when the loader lets go of the
        // preparation without prolonging its life.
        preparation = made;
        return made;
    }
    bool begin(int w, int h) override {
        preparationHeldAtBegin = !preparation.expired();
        // A width already set means that begin() was called a second time for the same picture.
        if (width != 0)
            outOfOrder = true;
        width = w;
        height = h;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        return accept;
    }
    void rows(int y, int count, const std::uint8_t* data) override {
        // Bands must join without gap or overlap: after rows(0, 100, ...) the next call has to
        // start at row 100. Rows before the size, empty bands and rows past the height count as
        // faults too.
        if (width == 0 || y != next || count <= 0 || y + count > height)
            outOfOrder = true;
        // Nothing is copied after a fault, since a band outside the picture would write past the
        // end of rgba.
        if (outOfOrder)
            return;
        std::copy_n(data, static_cast<std::size_t>(count) * width * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
        next += count;
        ++bands;
    }
};

// Tells the three endings apart: the file could not be read, it was read but gave no picture, or
// its rows were delivered.
std::string outcome(const Loader::PictureInRows& result) {
    return !result.read ? "unread" : result.decoded ? "decoded" : "undecoded";
}

}  // namespace

TEST_F(LoaderFixture, APictureInRowsComesBandByBandWithTheSamePixelsAndCompletesInRequestOrder) {
    TempDir dir;
    loader.setPackageDir(dir.path());
    ASSERT_TRUE(writePatternPng(dir.path() / "large.png", 1500, 1500));
    ASSERT_TRUE(writePatternPng(dir.path() / "small.png", 3, 2));
    std::ofstream(dir.path() / "note.txt") << "note";
    std::ofstream(dir.path() / "broken.png") << "\x89PNG\r\n\x1a\n not really";
    std::vector<std::string> order;
    auto inRows = [&](const std::string& name) {
        auto rows = std::make_shared<RecordedRows>();
        loader.loadPictureRows(name, rows, [&order, name](Loader::PictureInRows result) {
            order.push_back(name + ":" + outcome(result));
        });
        return rows;
    };
    const auto large = inRows("large.png");
    const auto broken = inRows("broken.png");
    loader.loadText("note.txt", [&](auto text) { order.push_back(text ? *text : "note:null"); });
    const auto small = inRows("small.png");
    inRows("missing.png");
    // A text file is read without trouble and then fails as a picture, so it ends "undecoded",
    // while the missing file above ends "unread".
    const auto text = inRows("note.txt");
    std::shared_ptr<platform::Bitmap> whole;
    // The same picture loaded whole serves as the reference for the pixels put together from
    // bands. Its callback adds nothing to order, which therefore holds six entries for seven
    // loads.
    loader.loadImage("large.png", [&](auto image) { whole = image; });
    settle();
    EXPECT_EQ(order,
              (std::vector<std::string>{"large.png:decoded", "broken.png:undecoded", "note",
                                        "small.png:decoded", "missing.png:unread", "note.txt:undecoded"}));
    ASSERT_TRUE(whole);
    EXPECT_FALSE(large->outOfOrder);
    EXPECT_EQ(large->width, 1500);
    // next has reached the height, so with no fault recorded each of the 1500 rows came exactly
    // once.
    EXPECT_EQ(large->next, 1500);
    EXPECT_GT(large->bands, 1) << "a large picture comes in several bands";
    EXPECT_EQ(large->rgba, whole->rgba);
    EXPECT_EQ(large->prepared, 1);
    EXPECT_EQ(large->preparedWidth, 1500);
    EXPECT_FALSE(large->preparedOnMain) << "prepared where it decodes";
    EXPECT_TRUE(large->preparationHeldAtBegin);
    EXPECT_TRUE(large->preparation.expired()) << "let go once the size has come";
    EXPECT_EQ(broken->prepared, 0) << "no size, nothing to prepare";
    EXPECT_EQ(small->next, 2);
    EXPECT_EQ(broken->next, 0);
    EXPECT_EQ(text->width, 0) << "a file that is no picture has no size";
    EXPECT_TRUE(logged("load failed: broken.png (not a usable PNG or JPEG picture"));
    EXPECT_TRUE(logged("load failed: missing.png (no such file)"));
    EXPECT_EQ(queue.expected(), 0u);
}

TEST_F(LoaderFixture, APictureInRowsThatItsRowsRefuseIsNotDecodedAndGetsNoRows) {
    auto rows = std::make_shared<RecordedRows>();
    rows->accept = false;
    std::string result;
    loader.loadPictureRows("pixels-2x2.png", rows, [&](Loader::PictureInRows r) { result = outcome(r); });
    settle();
    EXPECT_EQ(result, "undecoded");
    // The width shows that begin() was asked; the refusal came after the size and before the first
    // band.
    EXPECT_EQ(rows->width, 2);
    EXPECT_EQ(rows->bands, 0);
    EXPECT_TRUE(logged("load failed: pixels-2x2.png (the picture was refused"));
}

TEST_F(LoaderFixture, ALoaderClosedWhilePicturesDecodeInRowsHandsOnNoRowAndOwesNothing) {
    TempDir dir;
    ASSERT_TRUE(writePatternPng(dir.path() / "large.png", 1200, 1200));
    int called = 0;
    std::vector<std::shared_ptr<RecordedRows>> sinks;
    {
        Loader closing(queue);
        closing.setPackageDir(dir.path());
        for (int i = 0; i < 8; ++i) {
            sinks.push_back(std::make_shared<RecordedRows>());
            closing.loadPictureRows("large.png", sinks.back(), [&](auto) { ++called; });
        }
    }
    EXPECT_EQ(queue.expected(), 0u);
    // A size or band posted by a worker before the loader closed would be run here and must not
    // reach its rows.
    queue.drain();
    EXPECT_EQ(called, 0);
    // begin() is what sets the width, so 0 means that not even the size was handed on.
    for (const auto& sink : sinks) EXPECT_EQ(sink->width, 0) << "nothing reached a closed loader's rows";
}
