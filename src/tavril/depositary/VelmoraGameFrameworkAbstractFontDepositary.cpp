/*
 * Checks a font file once and maps every given family name onto it in the shared font registry.
 */
#include "tavril/depositary/VelmoraGameFrameworkAbstractFontDepositary.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/display/FontRegistry.h"
#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraGameFrameworkAbstractFontDepositary::VelmoraGameFrameworkAbstractFontDepositary(
    std::vector<std::string> families, std::string ttfPath)
    : families_(std::move(families)), file_(std::move(ttfPath)) {
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing, so a bad path
    // leaves registered_ false and the constructor still finishes.
    if (file_.empty() || !std::filesystem::is_regular_file(file_, error)) {
        VelmoraTraceModule::instance().log({"Error", "Font file is not exist", file_});
        return;
    }
    auto& fonts = platform::display::FontRegistry::shared();
    for (const auto& family : families_) fonts.registerFont(family, file_, file_);
    registered_ = true;
}
