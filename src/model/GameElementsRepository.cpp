/*
 * Turns the element definitions document into one constant template per class name and hands out
 * copies of them. Construction loads the document and passes it to read, which translates each
 * record's id, skips unusable or repeated ones and fills a model through its setters. The text
 * helpers at the top accept missing or malformed values and fall back to 0, NaN or an empty list,
 * so a bad tag never stops the reading. After construction the map is only read.
 */
#include "model/GameElementsRepository.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "model/GameIDs.h"
#include "model/LevelElementModel.h"
#include "platform/base/NumberChars.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/ElementModelSource.h"
#include "utils/XMLassets.h"

namespace {

void log(const std::string& message) {
    VelmoraGameFramework::instance().log({message});
}

// Gives the index of the first character that is no white space, which equals the size for a blank
// text, so callers test the bound before they read. The cast to unsigned char is needed because
// isspace is undefined for negative values.
std::size_t skipSpace(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The whole number that the text begins with (after white space, with an optional sign); 0 when it
// begins with no digit. Values beyond the 32-bit range are cut to it.
int wholeNumber(const std::string& text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        any = true;
        // Growth stops once the value has passed 2147483648, so long long cannot overflow however
        // many digits follow; the rest are only stepped over. "99999999999" stops at 9999999999
        // and is then cut to 2147483647. The limit lies one above INT_MAX because INT_MIN has that
        // magnitude.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The decimal number that the text begins with (digits with an optional sign, point and exponent); NaN
// when it begins with none. Names such as "inf" or "nan" are not numbers here.
double decimalNumber(const std::string& text) {
    const std::size_t start = skipSpace(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "-" and "." give NaN.
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only when at least one digit follows the letter and its optional sign;
    // otherwise the number ends before the letter, so "2e+" reads as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    // Only the scanned part is converted, which keeps names and trailing text away from the
    // parser. A leading plus is removed first, since from_chars style parsing takes only a minus.
    std::string number = text.substr(start, i - start);
    if (!number.empty() && number[0] == '+')
        number.erase(0, 1);
    // Starting from NaN means that a conversion that writes nothing reads as not given; an
    // infinite result is turned into NaN as well.
    double value = std::numeric_limits<double>::quiet_NaN();
    platform::fromChars(number.data(), number.data() + number.size(), value);
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// Splits at each semicolon without trimming. Empty pieces are kept, so "a;;b" gives three names
// and "a;" gives "a" and an empty one; an empty text gives no names at all.
std::vector<std::string> reactions(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty())
        return names;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find(';', from);
        names.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return names;
}

// The groups of every container `containerTag` directly under the record, in document order; only
// groups `groupTag` directly under a container count.
std::vector<ElementGroup> groups(const pugi::xml_node& record, const char* containerTag,
                                 const char* groupTag) {
    std::vector<ElementGroup> out;
    for (auto container : record.children(containerTag)) {
        for (auto group : container.children(groupTag))
            out.push_back({wholeNumber(group.child_value("id")), reactions(group.child_value("reaction"))});
    }
    return out;
}

}  // namespace

GameElementsRepository::GameElementsRepository(Token) {
    // The templates hold their own copies of the texts, so the document is needed only until read
    // returns.
    auto document = XMLassets::getGameElementsXML();
    templates_ = read(*document);
}

GameElementsRepository::Templates GameElementsRepository::read(const pugi::xml_document& document) {
    Templates templates;
    const auto root = document.document_element();
    if (std::string(root.name()) != "gameElements") {
        log("Error. GameElementsRepository: the element definitions have no root 'gameElements'; no element "
            "has a definition");
        return templates;
    }
    // Counts skipped and repeated records too, so the number in a warning is the record's place
    // among the root's child elements, starting at 1.
    int index = 0;
    for (auto record : root.children()) {
        // Comments and text between the records are nodes as well and must not be counted or read.
        if (record.type() != pugi::node_element)
            continue;
        ++index;
        const std::string fileId = record.child_value("id");
        const std::string id = GameIDs::getCorrectId(fileId);
        if (id.empty()) {
            log("Warning. GameElementsRepository: record " + std::to_string(index) + " has no usable id ('" +
                fileId + "'); it is skipped");
            continue;
        }
        // Repeats are found by the translated name, so "el_1" and "LevelElementBall" are the same
        // record kind; the log gives the file's own spelling too.
        if (templates.count(id)) {
            log("Warning. GameElementsRepository: a second definition of '" + id + "' ('" + fileId +
                "') is dropped");
            continue;
        }
        auto model = std::make_shared<LevelElementModel>();
        model->setId(id);
        model->setPhType(GameIDs::getCorrectPhType(wholeNumber(record.child_value("phType"))));
        model->setForm(record.child_value("form"));
        const std::string material = record.child_value("material");
        // A missing material is normal and gets the default silently; only a name that is given
        // but unknown is logged.
        if (!material.empty() && !GameIDs::isMaterialName(material))
            log("Warning. GameElementsRepository: '" + id + "' names the unknown material '" + material +
                "'; it gets the default material");
        model->setMaterial(GameIDs::getMaterialByName(material));
        // Any whole number other than 0 switches the flag on. A word such as "true" begins with no
        // digit, reads as 0 and leaves it off.
        model->setAlignNeed(wholeNumber(record.child_value("align")) != 0);
        model->setCorrectPos(wholeNumber(record.child_value("correctPos")) != 0);
        model->setForceType(record.child_value("forceType"));
        model->setJointSide(record.child_value("joint"));
        model->setAcross(wholeNumber(record.child_value("across")));
        model->setConnectToChain(wholeNumber(record.child_value("connectToChain")));
        // A missing or unreadable distance becomes NaN rather than 0, which keeps it apart from a
        // distance of 0 in the file.
        model->setExpDist(decimalNumber(record.child_value("expDist")));
        model->setArrFilterCollisionGroups(groups(record, "collisionGroups", "collisionGroup"));
        model->setArrFilterSensorGroups(groups(record, "sensorGroups", "sensorGroup"));
        // A safe without a blast distance could never be opened, and its level never won.
        if (id.find("Safe") != std::string::npos && std::isnan(model->expDist()))
            log("Warning. GameElementsRepository: the safe '" + id + "' has no expDist; no blast opens it");
        // The map stores pointers to const, so the model can no longer be changed through the map
        // once it is filed.
        templates.emplace(id, std::move(model));
    }
    return templates;
}

std::shared_ptr<ILevelElementModel> GameElementsRepository::getNewGameElementModelById(
    const std::string& id) const {
    const auto it = templates_.find(id);
    if (it == templates_.end()) {
        log("Warning. GameElementsRepository: no element definition for '" + id + "'");
        return nullptr;
    }
    // The caller gets a record of its own, because placing an element writes position, scale and
    // reaction lists that must not reach the template.
    auto copy = std::make_shared<LevelElementModel>();
    copy->copy(it->second.get());
    return copy;
}

std::vector<std::string> GameElementsRepository::definitionNames() const {
    std::vector<std::string> names;
    names.reserve(templates_.size());
    for (const auto& [name, _] : templates_) names.push_back(name);
    return names;
}

void GameElementsRepository::installSource() {
    // The first function only makes sure that the instance exists, which loads the definitions on
    // first use; the second looks up a class name and returns null for an unknown one.
    ElementModelSource::install([] { getInstance(); },
                                [](const std::string& className) -> std::shared_ptr<ILevelElementModel> {
                                    return getInstance().getNewGameElementModelById(className);
                                });
}
