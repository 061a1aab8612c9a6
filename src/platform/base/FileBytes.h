#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file into memory; null, with `why` ("no such file", "cannot open the file", "read
// error"), when it cannot. A file that grows while it is read is read to its end.
std::shared_ptr<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path, std::string& why);

}  // namespace platform
