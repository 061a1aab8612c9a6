// atlaspacker: rasterises the SVG art under an art folder and writes the game's atlas pages and
// whole pictures into the package folder. See assets/README.md for the conventions.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "ArtProject.h"

// Under LeakSanitizer: fontconfig (reached through librsvg's text) keeps its configuration for the
// life of the process and never frees it; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

int usage() {
    std::cerr << "usage: atlaspacker --art <art folder> --out <package folder> [--jobs N] [--stamp <file>]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path art;
    std::filesystem::path out;
    std::filesystem::path stamp;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        if (arg == "--art") {
            art = argv[++i];
        } else if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--stamp") {
            stamp = argv[++i];
        } else if (arg == "--jobs") {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > 256) {
                return usage();
            }
            jobs = static_cast<unsigned>(n);
        } else {
            return usage();
        }
    }
    if (art.empty() || out.empty()) {
        return usage();
    }
    try {
        auto project = atlaspacker::ArtProject::scan(art);
        auto files = project.build(out, jobs);
        std::cout << "atlaspacker: " << project.pages().size() << " page(s), " << files.size()
                  << " file(s) under " << out.string() << "\n";
        if (!stamp.empty()) {
            std::ofstream s(stamp, std::ios::trunc);
            for (const auto& f : files) {
                s << f.string() << "\n";
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "atlaspacker: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
