#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"

// The screens' pictures and layout records: the pages "dep/xml/assets_form_<N>.xml" with
// "dep/png/x2/assets_form_<N>.png" (page 1 always, then every further N whose XML is in the package, in
// number order) and the layout table "data/layouts/forms.json".
class GameFormDepositary : public VelmoraGameFrameworkAbstractAtlasDepositary {
  public:
    static constexpr const char* NAME = "depositary_form";
    static constexpr const char* LAYOUT_TABLE = "data/layouts/forms.json";

    GameFormDepositary();

    // The page numbers found in a package folder: 1, then the others present, ascending.
    static std::vector<int> pageNumbers(const std::filesystem::path& packageDir);
};
