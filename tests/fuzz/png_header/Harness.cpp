// Pictures as the loader decodes them: the size check of the header, then the decoder.
#include "fuzz/FuzzInput.h"
#include "platform/runtime/Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const platform::Loader::Bytes bytes(data, data + size);
    auto image = platform::Loader::decodeImage(bytes);
    if (image && (image->width > platform::Loader::kMaxPictureSide ||
                  image->height > platform::Loader::kMaxPictureSide ||
                  image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4))
        __builtin_trap();  // a decoded picture beyond the limit, or pixels that do not match its size
    return 0;
}
