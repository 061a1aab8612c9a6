/*
 * Each test writes a small package of JSON manifests and generated WAV files, builds a Media over
 * it and checks what lookups return and what is logged. A manifest maps linkage names to sound
 * file names, and loading it takes several frames, so the tests pump frames until the depositary
 * is complete before they ask for a sound. The first two tests look at one depositary, including
 * how bad input still leads to completion. The others put depositaries into the manager and check
 * its ready event and the order in which it searches them.
 */
#include <gtest/gtest.h>

#include "DepositaryFixture.h"
#include "WavFile.h"
#include "platform/sound/SoundSystem.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

using Media = VelmoraGameFrameworkAbstractMediaDepositary;

class MediaDepositary : public DepositaryFixture {};

TEST_F(MediaDepositary, SoundsComeByLinkageNameFromTheManifestAndEveryFailureStillCompletesOnce) {
    struct Case {
        const char* what;
        const char* manifest;  // null: no manifest file
        std::vector<std::string> found;
        std::vector<std::string> missing;
        std::vector<std::string> logs;
    };
    // AssetSoundclick differs from a listed name only in the case of one letter, so expecting null
    // for it pins lookups as case sensitive. AssetOdd holds a number and AssetRooted an absolute
    // path; both are refused by name like the path that climbs out of the folder.
    const Case cases[] = {
        {"a manifest with good, missing and unusable entries",
         R"({"AssetSoundClick":"click.wav","AssetSoundGone":"gone.wav","AssetEvil":"../../secret.wav",
             "AssetOdd":3,"AssetRooted":"/tmp/x.wav"})",
         {"AssetSoundClick"},
         {"AssetSoundGone", "AssetEvil", "AssetOdd", "AssetRooted", "AssetSoundclick"},
         {"snd Error Sound is not loaded dep/snd/gone.wav",
          "snd Error Sound file name is not usable AssetEvil",
          "snd Error Sound file name is not usable AssetOdd",
          "snd Error Sound file name is not usable AssetRooted",
          "Error: Sound 'AssetSoundGone' class is not exist in loaded depositary. Check Linkage Name In "
          "Library",
          "Error: Sound 'AssetSoundGone' class is not exist in embeded depositray. Check Linkage Name In "
          "Library"}},
        {"no manifest",
         nullptr,
         {},
         {"AssetSoundClick"},
         {"snd Error Sound library is not loaded dep/snd/media.json",
          "Error: Sound 'AssetSoundClick' class is not exist in embeded depositray. Check Linkage Name In "
          "Library"}},
        {"a manifest that is not an object",
         "[1,2]",
         {},
         {"AssetSoundClick"},
         {"snd Error Sound library is not a JSON object dep/snd/media.json"}},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty package. Without this the "no manifest" case would still
        // find the media.json of the case before it. The log is cleared for the same reason: an
        // old line could satisfy a later expectation.
        std::filesystem::remove_all(root_ / "package");
        lines.clear();
        write("dep/snd/click.wav", wavFile(40));
        // From dep/snd the entry "../../secret.wav" leads to this file. As it exists, a null
        // result for AssetEvil must come from the name being refused and not from a file that
        // could not be found.
        write("secret.wav", wavFile(40));
        if (c.manifest)
            write("dep/snd/media.json", c.manifest);
        Media depositary("snd", "dep/snd/media.json");
        int completes = 0;
        auto conn = depositary.addEventListener(Media::COMPLETE,
                                                [&](const VelmoraGameFrameworkEvent&) { ++completes; });
        // With a library to load, completion must not happen inside the constructor, so a listener
        // added right after it still gets the event.
        EXPECT_FALSE(depositary.completed()) << c.what;
        ASSERT_TRUE(runUntil([&] { return depositary.completed(); })) << c.what;
        // Loads that are still running are finished before the count is read, so a second COMPLETE
        // that comes late would be noticed.
        drainLoads();
        EXPECT_EQ(completes, 1) << c.what;
        for (const auto& name : c.found) {
            auto sound = depositary.getMedia(name);
            ASSERT_NE(sound, nullptr) << c.what << " " << name;
            EXPECT_EQ(sound->className(), name);
            EXPECT_NE(sound, depositary.getMedia(name)) << "every lookup gives a new sound object";
            // The length can be checked only where the sound system is available. At 22050 Hz
            // wavFile(40) writes 22050 * 40 / 1000 = 882 samples, which is 40 ms; the tolerance
            // allows for rounding.
            if (Media::soundSystem()->available()) {
                EXPECT_NEAR(sound->durationMs(), 40, 1);
            }
        }
        for (const auto& name : c.missing)
            EXPECT_EQ(depositary.getMedia(name), nullptr) << c.what << " " << name;
        // Checked after the lookups, because the "is not exist" lines are caused by getMedia calls
        // and not by loading alone.
        for (const auto& line : c.logs) EXPECT_TRUE(logged(line)) << c.what << " expected: " << line;
    }
}

TEST_F(MediaDepositary, WithoutALibraryItCompletesInsideItsConstructorAndTheManagerGoesOnAtOnce) {
    Media depositary("plain");
    // No frame has run yet, so completion here can only have come from the constructor. A listener
    // could not have been attached in time; callers have to ask completed().
    EXPECT_TRUE(depositary.completed());
    EXPECT_EQ(depositary.getMedia("AssetSoundClick"), nullptr);

    // The manager takes a type and makes the object itself, so the constructor arguments are fixed
    // in a small local subclass.
    struct Quiet : Media {
        Quiet() : Media("quiet") {}
    };
    std::vector<std::string> events;
    auto c = manager().addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                        [&](const VelmoraGameFrameworkEvent&) { events.push_back("ready"); });
    manager().add(VelmoraDepositaryType::of<Quiet>("Quiet"));
    // A single frame must be enough. The manager has to notice that the new depositary is already
    // complete instead of waiting for an event that has passed.
    displayFrame();
    EXPECT_EQ(events, std::vector<std::string>{"ready"}) << "within the one frame";
    ASSERT_NE(manager().mediaDepositary("quiet"), nullptr);
}

TEST_F(MediaDepositary, TheManagerFindsSoundsInTheNamedLibraryFirstThenInAnyOther) {
    // The three lengths tell the sources apart: whatever comes from lib_a lasts 20 ms and whatever
    // comes from lib_b lasts 60 ms, even under the shared name.
    write("dep/a/media.json", R"({"AssetShared":"s.wav","AssetOnlyA":"s.wav"})");
    write("dep/a/s.wav", wavFile(20));
    write("dep/b/media.json", R"({"AssetShared":"t.wav"})");
    write("dep/b/t.wav", wavFile(60));
    struct A : Media {
        A() : Media("lib_a", "dep/a/media.json") {}
    };
    struct B : Media {
        B() : Media("lib_b", "dep/b/media.json") {}
    };
    bool ready = false;
    auto c = manager().addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                        [&](const VelmoraGameFrameworkEvent&) { ready = true; });
    manager().add(VelmoraDepositaryType::of<A>("A"));
    manager().add(VelmoraDepositaryType::of<B>("B"));
    ASSERT_TRUE(runUntil([&] { return ready; }));
    if (!Media::soundSystem()->available())
        GTEST_SKIP() << "no audio device to decode with";
    // The named library wins although lib_a was added earlier. With no library named, the first
    // one added that has the sound answers, hence 20 ms.
    EXPECT_NEAR(manager().getMedia("lib_b", "AssetShared")->durationMs(), 60, 1);
    EXPECT_NEAR(manager().getMedia({}, "AssetShared")->durationMs(), 20, 1);
    // lib_b lacks AssetOnlyA, so the search goes on to lib_a. An unknown library name is logged as
    // an error but does not stop that wider search.
    EXPECT_NEAR(manager().getMedia("lib_b", "AssetOnlyA")->durationMs(), 20, 1);
    EXPECT_NEAR(manager().getMedia("lib_x", "AssetOnlyA")->durationMs(), 20, 1);
    EXPECT_TRUE(logged("Error: depositary 'lib_x' is not exist"));
}

}  // namespace
