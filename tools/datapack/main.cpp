// datapack: copies a JSON data file into the package without its layout whitespace. The source files
// are laid out for reading and for line-wise merges; the game only parses them. Keys keep their order
// and numbers their exact values (the same document parsed back). A file that is not JSON is refused
// with its parser's message, and nothing is written.
//
//   datapack <source.json> <packaged.json>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: datapack <source.json> <packaged.json>\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path target = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "datapack: cannot read " << source.string() << "\n";
        return 1;
    }
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << "datapack: " << source.string() << " is not JSON: " << e.what() << "\n";
        return 1;
    }
    // Written beside the target first, so that a failed write never leaves a cut file in the package.
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path partial = target.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict) << "\n";
        if (!out.flush()) {
            std::cerr << "datapack: cannot write " << partial.string() << "\n";
            std::filesystem::remove(partial, ec);
            return 1;
        }
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::cerr << "datapack: cannot write " << target.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(partial, ec);
        return 1;
    }
    return 0;
}
