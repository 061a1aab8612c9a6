// assetcheck: checks the generated atlas pages and the game's data files against the naming
// rules (see AssetChecker.h). Prints one line per violation; exits 1 when there is any.
#include <iostream>
#include <string>

#include "AssetChecker.h"

int main(int argc, char** argv) {
    assetcheck::CheckOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--package") {
            options.packageDir = argv[i + 1];
        } else if (arg == "--data") {
            options.dataDirs.emplace_back(argv[i + 1]);
        } else if (arg == "--code-names") {
            options.codeNamesFile = argv[i + 1];
        } else {
            options.packageDir.clear();
            break;
        }
    }
    if (options.packageDir.empty() || argc % 2 == 0) {
        std::cerr
            << "usage: assetcheck --package <package folder> [--data <folder>]... [--code-names <file>]\n";
        return 2;
    }
    assetcheck::CheckReport report = assetcheck::AssetChecker::run(options);
    for (const std::string& note : report.notes) {
        std::cout << "assetcheck: note: " << note << "\n";
    }
    for (const assetcheck::Violation& v : report.violations) {
        std::cout << v.text() << "\n";
    }
    std::cout << "assetcheck: " << report.violations.size() << " violation(s)\n";
    return report.violations.empty() ? 0 : 1;
}
