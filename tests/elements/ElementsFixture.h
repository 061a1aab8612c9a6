#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/GameElementsRepository.h"
#include "tavril/FrameworkFixture.h"
#include "utils/ElementModelSource.h"
#include "utils/XMLassets.h"

namespace elements_test {

// A fresh framework (log captured) and a fresh definitions store, reading from the test's package folder.
class ElementsFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameElementsRepository::resetForTests();
    }
    void TearDown() override {
        GameElementsRepository::resetForTests();
        ElementModelSource::install(nullptr, nullptr);
        FrameworkFixture::TearDown();
    }

    // Writes the package's GameElements XML.
    void writeDefinitions(const std::string& text) {
        const auto file = root_ / "package" / XMLassets::GAME_ELEMENTS_XML;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Whether some "system" line begins with the text.
    bool loggedStart(const std::string& start) const {
        for (const auto& m : messages())
            if (m.rfind(start, 0) == 0)
                return true;
        return false;
    }
};

}  // namespace elements_test
