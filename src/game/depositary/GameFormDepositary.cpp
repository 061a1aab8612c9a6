#include "game/depositary/GameFormDepositary.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "tavril/VelmoraEnvironment.h"

namespace {

std::vector<std::string> pagePaths(const char* folder, const char* extension) {
    std::vector<std::string> paths;
    for (int n : GameFormDepositary::pageNumbers(VelmoraEnvironment::current().packageDir))
        paths.push_back(std::string(folder) + "assets_form_" + std::to_string(n) + extension);
    return paths;
}

}  // namespace

GameFormDepositary::GameFormDepositary()
    : VelmoraGameFrameworkAbstractAtlasDepositary(NAME, pagePaths("dep/xml/", ".xml"),
                                                  pagePaths("dep/png/x2/", ".png"), {}, LAYOUT_TABLE) {}

std::vector<int> GameFormDepositary::pageNumbers(const std::filesystem::path& packageDir) {
    std::vector<int> numbers{1};
    static const std::regex page("assets_form_([1-9][0-9]{0,3})\\.xml");
    std::error_code error;
    std::filesystem::directory_iterator it(packageDir / "dep" / "xml", error);
    if (error)
        return numbers;
    for (const auto& entry : it) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, match, page)) {
            const int n = std::stoi(match[1].str());
            if (n != 1)
                numbers.push_back(n);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
