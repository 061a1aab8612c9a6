/*
 * Loads a regular file into one shared byte buffer, sized from the reported length and then
 * corrected to what the stream delivered; each failure sets `why` and returns null.
 */
#include "platform/base/FileBytes.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace fs = std::filesystem;

std::shared_ptr<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "no such file";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open the file";
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    const auto size = fs::file_size(path, ec);
    // Without a usable size, the else branch reads to the end piece by piece.
    if (!ec) {
        bytes->resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
        // A file that shrank gives fewer bytes: with 100 reported and 60 read, gcount() is 60 and
        // the zero-filled tail is cut.
        bytes->resize(static_cast<std::size_t>(in.gcount()));
        // A file that grew while it was read is read to its end.
        if (in)
            bytes->insert(bytes->end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        why = "read error";
        return nullptr;
    }
    return bytes;
}

}  // namespace platform
