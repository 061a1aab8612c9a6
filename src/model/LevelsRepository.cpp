/*
 * Reads the Levels XML into a map of models and hands out copies, so a caller that changes its
 * model leaves the stored one as it was. The constructor passes each entry's texts through the two
 * helpers, while a lookup uses its id exactly as given.
 */
#include "model/LevelsRepository.h"

#include <pugixml.hpp>

#include <cctype>
#include <regex>

#include "model/LevelModel.h"
#include "utils/XMLassets.h"

LevelsRepository::LevelsRepository(Token) {
    auto xml = XMLassets::getGameLevelsXML();
    for (auto level : xml->document_element().children("level")) {
        std::string id = getCorrectId(level.child_value("id"));
        if (id.empty() || levels_.count(id))
            continue;
        auto model = std::make_shared<LevelModel>();
        model->setId(id);
        model->setHelpPage(helpPageOf(level.child_value("helpPage")));
        levels_.emplace(id, std::move(model));
    }
}

std::string LevelsRepository::getCorrectId(const std::string& id) {
    static const std::regex pattern(R"(^\s*h(\d+)_lvl_(\d+)\s*$)");
    std::smatch m;
    if (std::regex_match(id, m, pattern))
        return "House_" + m[1].str() + "_Level_" + m[2].str();
    return id;
}

int LevelsRepository::helpPageOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    long page = 0;
    std::size_t digits = 0;
    // Six digits at most keep the number within int: "12abc" gives 12, and "1234567" gives 123456.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 6) {
        page = page * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    return page >= 1 ? static_cast<int>(page) : 0;
}

std::shared_ptr<ILevelModel> LevelsRepository::getNewLevelModelById(const std::string& id) const {
    auto copy = std::make_shared<LevelModel>();
    auto it = levels_.find(id);
    // An unknown id is no error: the caller gets a blank model, never null.
    if (it != levels_.end())
        copy->copy(it->second.get());
    return copy;
}
