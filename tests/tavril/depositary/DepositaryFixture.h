#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../FrameworkFixture.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

// A framework with both stores open, a package folder to write files into, and hand-driven frames.
class DepositaryFixture : public FrameworkFixture {
  public:
    void SetUp() override {
        FrameworkFixture::SetUp();
        resetAssets();
        VelmoraGameFrameworkAddons::instance().openStore();
        VelmoraGameFramework::instance().setStoreName("full");
        VelmoraGameFramework::instance().openStore();
    }
    void TearDown() override {
        resetAssets();
        FrameworkFixture::TearDown();
    }

    static void resetAssets() {
        VelmoraGameFrameworkSound::resetForTests();
        VelmoraGameFrameworkMusic::resetForTests();
        VelmoraGameFrameworkDepositaryManager::resetForTests();
    }

    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }
    static VelmoraGameFrameworkDepositaryManager& manager() {
        return VelmoraGameFrameworkDepositaryManager::instance();
    }

    void write(const std::string& rel, const std::string& content) {
        auto path = root_ / "package" / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Copies a file of the fixtures folder into the package.
    void copyFixture(const std::string& fixture, const std::string& rel) {
        auto path = root_ / "package" / rel;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(
            std::filesystem::path(TB_SOURCE_DIR) / "tests/tavril/depositary/fixtures" / fixture, path,
            std::filesystem::copy_options::overwrite_existing);
    }
    // An atlas page XML with regions of 4 by 4 pixels in a row.
    static std::string atlasXml(const std::vector<std::string>& names) {
        std::string xml = "<TextureAtlas imagePath=\"page.png\">";
        int x = 0;
        for (const auto& n : names) {
            xml += "<SubTexture name=\"" + n + "\" x=\"" + std::to_string(x % 16) + "\" y=\"" +
                   std::to_string((x / 16) * 4 % 8) + "\" width=\"4\" height=\"4\"/>";
            x += 4;
        }
        return xml + "</TextureAtlas>";
    }
    // A page in the package: dep/xml/<page>.xml with dep/png/<page>.png copied from a fixture picture.
    void page(const std::string& name, const std::vector<std::string>& regions,
              const std::string& picture = "red16x8.png") {
        write("dep/xml/" + name + ".xml", atlasXml(regions));
        copyFixture(picture, "dep/png/" + name + ".png");
    }

    static void displayFrame() { addons().displayDelays().frame(); }
    static void nativeFrame() { addons().nativeDelays().frame(); }

    // Runs loads and frames (display and native, one each per round) until `done` says so or a bound of
    // rounds is reached; returns whether it was done.
    bool runUntil(const std::function<bool()>& done, int rounds = 200) {
        for (int i = 0; i < rounds; ++i) {
            if (done())
                return true;
            drainLoads();
            displayFrame();
            nativeFrame();
        }
        return done();
    }

    std::size_t count(const std::string& message, const std::string& channel = "system") const {
        std::size_t n = 0;
        for (const auto& m : messages(channel))
            if (m == message)
                ++n;
        return n;
    }
    bool loggedContaining(const std::string& part, const std::string& channel = "system") const {
        for (const auto& m : messages(channel))
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
};
