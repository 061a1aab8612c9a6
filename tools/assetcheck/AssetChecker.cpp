/*
 * Cross-checks a package's atlas pages against the layout JSON, forms and element XML, code-names
 * list and sound map that refer to pictures and sounds. AssetChecker::run makes a Run, whose go()
 * first loads: pages become sorted region lists, and the data becomes lists of uses, each a name
 * with the file that asks for it. The rule methods then resolve those uses through lookup(),
 * recordNames_ and sounds_. Bad input is recorded as a violation and loading carries on, so one
 * run can report many problems. Loading must be complete before the first rule, because
 * usedWhole() reads pictureUses_ and shapes the frame and prefix rules.
 */
#include "AssetChecker.h"

#include "model/GameElementKinds.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace assetcheck {

namespace {

// The rectangle of one picture in its page image. Once loadPages() has stored it, the name is not
// empty, x and y are at least 0, and width and height at least 1. It may still reach outside the
// image, which is reported but does not drop the region.
struct Region {
    std::string name;
    long x = 0, y = 0, width = 0, height = 0;
};

// Region names are unique within a loaded page, so checkPrefixes() can use them as map keys.
struct Page {
    std::string file;
    std::vector<Region> regions;  // sorted by name
};

// A name the data uses, with the file that uses it.
struct Use {
    std::string name;
    std::string file;
};

// The file's top-level JSON object, whose keys are the record names. It is kept whole so that
// collectRecord() can walk the nested children later.
struct LayoutTable {
    std::string file;
    nlohmann::json records;
};

// A file that cannot be opened gives an empty string, not an error. The JSON parser rejects empty
// text, so the callers report such a file as invalid JSON.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches subfolders too, and compares the extension exactly, with its dot and case. A missing
// folder gives an empty list, so callers need not test for it.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting keeps the page order, and with it the page
    // that lookup() finds first, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// An empty prefix matches any text. The loaders drop empty names, so lookup() is not called with
// one.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// "AssetBomb0012" -> ("AssetBomb", "0012"); no trailing digits -> (name, "").
std::pair<std::string, std::string> splitNumber(const std::string& name) {
    std::size_t end = name.size();
    // Walks back over the digits at the end. "AssetBomb0012" has 13 characters and the loop stops
    // at 9, which splits it there. A name of digits alone gives an empty stem, which the callers
    // rule out.
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
    }
    return {name.substr(0, end), name.substr(end)};
}

// Width and height from a PNG's header, or false when the file is no PNG.
bool pngSize(const fs::path& file, long& width, long& height) {
    std::ifstream in(file, std::ios::binary);
    // These 24 bytes cover the 8-byte signature, the length and type of the first chunk (4 each),
    // then width and height (4 each). A shorter file fails the read, and on any failure width and
    // height stay untouched.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR") {
        return false;
    }
    // PNG stores numbers with the highest byte first, so they are put together by hand whatever
    // the host's byte order. The bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    auto be32 = [&](int at) {
        return (long(header[at]) << 24) | (long(header[at + 1]) << 16) | (long(header[at + 2]) << 8) |
               long(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// Succeeds only if the attribute exists and its whole text is a decimal number: "12px" fails
// because parsing stops at 'p', "1.5" because it stops at '.'. On failure out may already have
// been overwritten, so use it only after a true result.
bool readLong(const pugi::xml_node& node, const char* attribute, long& out) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        return false;
    }
    std::string text = a.value();
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

// The state of one check. The load methods fill the containers; the check methods only read them
// and add to report_. The options are held by reference and must outlive the Run.
class Run {
  public:
    explicit Run(const CheckOptions& options) : options_(options) {}

    // Moves the report out at the end, so a Run serves for one call.
    CheckReport go() {
        loadPages();
        loadData();
        loadCodeNames();
        loadSounds();
        checkFrameNumbers();
        checkPrefixes();
        checkPictures();
        checkTemplates();
        checkCompositeTemplates();
        checkButtons();
        checkSounds();
        // Orders by file first, so the problems of one file stand together whichever rule found
        // them, and the output does not depend on the order of the checks above.
        std::sort(report_.violations.begin(), report_.violations.end(),
                  [](const Violation& a, const Violation& b) {
                      return std::tie(a.file, a.rule, a.name, a.message) <
                             std::tie(b.file, b.rule, b.name, b.message);
                  });
        return std::move(report_);
    }

  private:
    void violation(std::string rule, std::string file, std::string name, std::string message) {
        report_.violations.push_back(
            Violation{std::move(rule), std::move(file), std::move(name), std::move(message)});
    }

    // --- loading ---------------------------------------------------------------------------

    void loadPages() {
        fs::path xmlDir = options_.packageDir / "dep" / "xml";
        for (const fs::path& file : filesUnder(xmlDir, ".xml")) {
            pugi::xml_document doc;
            // Unreadable XML below dep/xml is reported here. loadData() meets the same files again
            // and stays silent about them.
            if (!doc.load_file(file.c_str())) {
                violation("page", file.string(), file.filename().string(), "not a readable XML file");
                continue;
            }
            pugi::xml_node atlas = doc.child("TextureAtlas");
            if (!atlas) {
                continue;  // another kind of data that lives beside the pages
            }
            Page page;
            page.file = file.string();
            std::string imagePath = atlas.attribute("imagePath").value();
            // -1 means the image size is unknown. It switches off the bounds test below, so a
            // missing image gives one violation and not one more for each region.
            long imageWidth = -1;
            long imageHeight = -1;
            fs::path image = options_.packageDir / "dep" / "png" / "x2" / imagePath;
            if (imagePath.empty()) {
                violation("page", page.file, "imagePath", "the page names no image");
            } else if (!pngSize(image, imageWidth, imageHeight)) {
                violation("page", page.file, imagePath,
                          "the page image " + image.string() + " is missing or no PNG");
                imageWidth = imageHeight = -1;
            }
            std::set<std::string> seen;
            for (pugi::xml_node sub : atlas.children("SubTexture")) {
                Region r;
                r.name = sub.attribute("name").value();
                if (r.name.empty()) {
                    violation("page", page.file, "SubTexture", "a region has no name");
                    continue;
                }
                // The conditions run left to right: each readLong() fills its field before the
                // range tests look at it. A region that fails is dropped, so lookups will not find
                // its name.
                if (!readLong(sub, "x", r.x) || !readLong(sub, "y", r.y) ||
                    !readLong(sub, "width", r.width) || !readLong(sub, "height", r.height) || r.x < 0 ||
                    r.y < 0 || r.width <= 0 || r.height <= 0) {
                    violation("page", page.file, r.name, "x, y, width and height must be whole numbers");
                    continue;
                }
                // On an image 512 wide, a region with x 500 and width 20 ends at 520 and is
                // reported. It stays on the page, so uses of its name do not also count as
                // missing.
                if (imageWidth >= 0 && (r.x + r.width > imageWidth || r.y + r.height > imageHeight)) {
                    violation("page", page.file, r.name, "the region reaches outside the page image");
                }
                // The first region of a name is kept and later ones are dropped, which keeps names
                // unique on the page.
                if (!seen.insert(r.name).second) {
                    violation("page", page.file, r.name, "two regions of this name on one page");
                    continue;
                }
                page.regions.push_back(r);
            }
            std::sort(page.regions.begin(), page.regions.end(),
                      [](const Region& a, const Region& b) { return a.name < b.name; });
            pages_.push_back(std::move(page));
        }
        // Reached both when the folder is missing and when none of its files has a TextureAtlas
        // root.
        if (pages_.empty()) {
            violation("page", xmlDir.string(), "dep/xml", "no atlas pages found");
        }
    }

    // The package's own dep folder comes last, so generated tables and forms are read in the same
    // way as the authored ones.
    std::vector<fs::path> dataRoots() const {
        std::vector<fs::path> roots = options_.dataDirs;
        roots.push_back(options_.packageDir / "dep");
        return roots;
    }

    void loadData() {
        // Canonical paths let the sound map be recognised even when a data folder reaches it by
        // another spelling. It is left to loadSounds(), which would otherwise report broken JSON
        // in it a second time.
        fs::path soundMap = fs::weakly_canonical(options_.packageDir / "dep" / "snd" / "media.json");
        for (const fs::path& root : dataRoots()) {
            for (const fs::path& file : filesUnder(root, ".xml")) {
                pugi::xml_document doc;
                if (!doc.load_file(file.c_str())) {
                    // loadPages() has already reported unreadable files in this folder.
                    if (!startsWith(file.string(), (options_.packageDir / "dep" / "xml").string())) {
                        violation("data", file.string(), file.filename().string(), "not a readable XML file");
                    }
                    continue;
                }
                if (doc.child("forms")) {
                    loadForms(file.string(), doc.child("forms"));
                }
                if (doc.child("gameElements")) {
                    loadElementDefinitions(file.string(), doc.child("gameElements"));
                }
            }
            for (const fs::path& file : filesUnder(root, ".json")) {
                if (fs::weakly_canonical(file) == soundMap) {
                    continue;
                }
                nlohmann::json json;
                try {
                    json = nlohmann::json::parse(readFile(file));
                } catch (const nlohmann::json::exception&) {
                    violation("data", file.string(), file.filename().string(), "not valid JSON");
                    continue;
                }
                if (isLayoutTable(json)) {
                    // The keys must be copied before the move below, which takes the contents out
                    // of json.
                    for (const auto& [key, record] : json.items()) {
                        recordNames_.insert(key);
                    }
                    tables_.push_back(LayoutTable{file.string(), std::move(json)});
                }
            }
        }
        for (const LayoutTable& table : tables_) {
            for (const auto& [key, record] : table.records.items()) {
                collectRecord(table.file, key, record);
            }
        }
    }

    // Decides by shape, not by file name: each top-level value must be an object with "cl" or "t".
    // A single other entry makes the whole file count as different data, which is skipped without
    // a violation.
    static bool isLayoutTable(const nlohmann::json& json) {
        if (!json.is_object() || json.empty()) {
            return false;
        }
        for (const auto& [key, value] : json.items()) {
            if (!value.is_object() || !(value.contains("cl") || value.contains("t"))) {
                return false;
            }
        }
        return true;
    }

    // Collects the picture uses of a record and, recursively, of its children. The path serves
    // messages only; a child "door" of record "AssetHouse_1" appears as "AssetHouse_1/door".
    void collectRecord(const std::string& file, const std::string& path, const nlohmann::json& record) {
        if (!record.is_object()) {
            violation("data", file, path, "a layout record must be an object");
            return;
        }
        // A missing or non-numeric "t" counts as kind 0, so such a record may have children.
        int kind = record.contains("t") && record["t"].is_number() ? record["t"].get<int>() : 0;
        std::string cls =
            record.contains("cl") && record["cl"].is_string() ? record["cl"].get<std::string>() : "";
        // A record with "t" 1 and "cl" "AssetPlay" lands in both lists: checkPictures() tests that
        // its pictures exist, and checkButtons() tests how many there are. Kind 2 and classes
        // without the "Asset" start ask for no picture.
        if (kind != 2 && startsWith(cls, "Asset")) {
            pictureUses_.push_back(Use{cls, file});
            if (kind == 1) {
                buttonUses_.push_back(Use{cls, file});
            }
        }
        // Only kind 0 is searched for children. A child without a string "n" is shown as "?" in
        // the path but is still collected.
        if (kind == 0 && record.contains("ch") && record["ch"].is_array()) {
            for (const auto& child : record["ch"]) {
                std::string name = child.is_object() && child.contains("n") && child["n"].is_string()
                                       ? child["n"].get<std::string>()
                                       : "?";
                collectRecord(file, path + "/" + name, child);
            }
        }
    }

    void loadForms(const std::string& file, const pugi::xml_node& forms) {
        for (pugi::xml_node form : forms.children("form")) {
            // pugixml gives an empty string for a child that is absent, so the empty tests here
            // cover both a missing and an empty element.
            std::string asset = form.child_value("asset");
            if (!asset.empty()) {
                templateUses_.push_back(Use{asset, file});
            }
            std::string music = form.child_value("music");
            if (!music.empty()) {
                soundUses_.push_back(Use{music, file});
            }
            for (pugi::xml_node item : form.child("structure").children("item")) {
                std::string sound = item.child_value("sound");
                if (!sound.empty()) {
                    soundUses_.push_back(Use{sound, file});
                }
            }
        }
    }

    // Every element class that the definitions name has its pictures ("Asset" + the class name); a
    // composite is built from the layout template of that name instead.
    void loadElementDefinitions(const std::string& file, const pugi::xml_node& definitions) {
        for (pugi::xml_node record : definitions.children()) {
            if (record.type() != pugi::node_element) {
                continue;
            }
            std::string id = record.child_value("id");
            // Trims white space at both ends. If the id holds nothing else, the first erase
            // already clears it, and the range test below reports it.
            id.erase(0, id.find_first_not_of(" \t\r\n"));
            id.erase(id.find_last_not_of(" \t\r\n") + 1);
            unsigned long n = 0;
            // n stays 0 unless the id is "el_" and one to nine digits; that length limit keeps
            // std::stoul within range. The numbers start at 1, so "el_7" takes kNames[6].
            if (startsWith(id, "el_") && id.size() > 3 && id.size() <= 12 &&
                id.find_first_not_of("0123456789", 3) == std::string::npos) {
                n = std::stoul(id.substr(3));
            }
            if (n < 1 || n > game_element_kinds::kNames.size()) {
                violation("data", file, id,
                          "names no element kind (\"el_\" and a number of GameElementKinds.h)");
                continue;
            }
            const std::string name = "Asset" + std::string(game_element_kinds::kNames[n - 1]);
            if (startsWith(name, "AssetComposite")) {
                compositeUses_.push_back(Use{name, file});
            } else {
                pictureUses_.push_back(Use{name, file});
            }
        }
    }

    void loadCodeNames() {
        if (options_.codeNamesFile.empty()) {
            return;
        }
        std::ifstream in(options_.codeNamesFile);
        const std::string file = options_.codeNamesFile.string();
        if (!in) {
            violation("data", file, "code names", "cannot read the list of names the code uses");
            return;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines count too, so the reported position matches the line in the
            // file.
            ++number;
            // Without a '#', find() gives npos and substr() keeps the whole line.
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string kind, name, extra;
            if (!(words >> kind)) {
                continue;
            }
            words >> name;
            const std::string where = file + ":" + std::to_string(number);
            if (name.empty()) {
                violation("data", where, kind, "a name is missing");
                continue;
            }
            if (kind == "picture") {
                // Added before the count is read, so a bad count does not stop the check that the
                // picture exists.
                pictureUses_.push_back(Use{name, where});
                if (words >> extra) {
                    char* end = nullptr;
                    long count = std::strtol(extra.c_str(), &end, 10);
                    if (*end != '\0' || count < 1) {
                        violation("data", where, name, "the picture count must be a whole number above 0");
                    } else {
                        countUses_.push_back({Use{name, where}, count});
                    }
                }
            } else if (kind == "button") {
                // A button is also a picture use, because checkButtons() skips names without
                // pictures and relies on checkPictures() to report them.
                pictureUses_.push_back(Use{name, where});
                buttonUses_.push_back(Use{name, where});
            } else if (kind == "sound") {
                soundUses_.push_back(Use{name, where});
            } else {
                violation("data", where, kind, "unknown kind (picture, button or sound)");
            }
        }
    }

    void loadSounds() {
        fs::path file = options_.packageDir / "dep" / "snd" / "media.json";
        if (!fs::exists(file)) {
            return;
        }
        // Set as soon as the file exists, even if it proves unreadable, so checkSounds() leaves
        // its "not checked" note for a map that is absent.
        haveSounds_ = true;
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(readFile(file));
        } catch (const nlohmann::json::exception&) {
            violation("sound", file.string(), "media.json", "not valid JSON");
            return;
        }
        if (!json.is_object()) {
            violation("sound", file.string(), "media.json", "must map linkage names to files");
            return;
        }
        for (const auto& [name, value] : json.items()) {
            if (!value.is_string() || value.get<std::string>().empty()) {
                violation("sound", file.string(), name, "the sound's file must be a file name");
                continue;
            }
            fs::path sound = file.parent_path() / value.get<std::string>();
            if (!fs::is_regular_file(sound)) {
                violation("sound", file.string(), name, "the file " + sound.string() + " does not exist");
            }
            // The name is kept even when its file is missing. That fault is already reported, and
            // checkSounds() should not add that the name is unknown.
            sounds_.insert(name);
        }
    }

    // --- lookups ---------------------------------------------------------------------------

    // The regions a lookup by class name gives: those of the first page holding any region whose
    // name begins with it, in name order.
    std::pair<const Page*, std::vector<std::string>> lookup(const std::string& name) const {
        // The first page with a match wins outright: matches on later pages are neither added nor
        // counted. The returned pointer stays valid because pages_ does not change after
        // loadPages().
        for (const Page& page : pages_) {
            std::vector<std::string> found;
            for (const Region& r : page.regions) {
                if (startsWith(r.name, name)) {
                    found.push_back(r.name);
                }
            }
            if (!found.empty()) {
                return {&page, found};
            }
        }
        return {nullptr, {}};
    }

    // Compares the full name, unlike lookup(), which takes prefixes. It searches uses from
    // layouts, element definitions and the code list alike.
    bool usedWhole(const std::string& name) const {
        return std::any_of(pictureUses_.begin(), pictureUses_.end(),
                           [&](const Use& u) { return u.name == name; });
    }

    // --- rules -----------------------------------------------------------------------------

    void checkFrameNumbers() {
        for (const Page& page : pages_) {
            std::map<std::string, std::vector<std::string>> byStem;
            for (const Region& r : page.regions) {
                auto [stem, digits] = splitNumber(r.name);
                if (!digits.empty() && !stem.empty()) {
                    byStem[stem].push_back(r.name);
                }
            }
            for (const auto& [stem, names] : byStem) {
                // AssetBomb2 and AssetBomb10 have number lengths 1 and 2. By name, AssetBomb10
                // sorts before AssetBomb2, so playing them in name order would swap the frames.
                std::set<std::size_t> lengths;
                for (const std::string& n : names) {
                    lengths.insert(splitNumber(n).second.size());
                }
                // If the data asks for each of these pictures by its full name, they are separate
                // pictures and not frames, so their order does not matter.
                bool separate = std::all_of(names.begin(), names.end(),
                                            [&](const std::string& n) { return usedWhole(n); });
                if (lengths.size() > 1 && !separate) {
                    std::string list;
                    for (const std::string& n : names) {
                        list += (list.empty() ? "" : ", ") + n;
                    }
                    violation("frames", page.file, stem,
                              "frame numbers are not zero-padded to one length, so name order is not frame "
                              "order: " +
                                  list);
                }
            }
        }
    }

    // The class a picture belongs to: its clip (the name without its frame number) when it is a
    // numbered frame (four digits, or a number shared with other pictures of the same stem), else
    // the picture's own name. A name the data uses whole is always its own class.
    std::string classOf(const Page& page, const std::string& name) const {
        // This test must come first: a name such as AssetBomb0012 that the data uses whole would
        // otherwise be cut to AssetBomb.
        if (usedWhole(name)) {
            return name;
        }
        auto [stem, digits] = splitNumber(name);
        if (digits.empty() || stem.empty()) {
            return name;
        }
        if (digits.size() >= 4) {
            return stem;
        }
        // Counts the picture itself as well, so two means at least one other shares the stem.
        // AssetDoor1 alone stays AssetDoor1; with AssetDoor2 on the page, both belong to AssetDoor
        // unless used whole.
        int numbered = 0;
        for (const Region& r : page.regions) {
            auto [s, d] = splitNumber(r.name);
            if (s == stem && !d.empty()) {
                ++numbered;
            }
        }
        return numbered >= 2 ? stem : name;
    }

    void checkPrefixes() {
        for (const Page& page : pages_) {
            std::map<std::string, std::string> classOfRegion;
            std::set<std::string> classes;
            for (const Region& r : page.regions) {
                std::string c = classOf(page, r.name);
                classOfRegion[r.name] = c;
                classes.insert(c);
            }
            for (const std::string& c : classes) {
                // A set, so each pair of classes is reported once however many pictures collide.
                // With AssetBomb0001 and AssetBombBig0001 on a page, class AssetBomb catches
                // AssetBombBig, but not the reverse.
                std::set<std::string> caught;
                for (const Region& r : page.regions) {
                    const std::string& other = classOfRegion[r.name];
                    if (other != c && startsWith(r.name, c)) {
                        caught.insert(other);
                    }
                }
                for (const std::string& other : caught) {
                    violation("prefix", page.file, c,
                              "is the start of the class '" + other +
                                  "' on the same page, so a lookup of it also takes the other's pictures");
                }
            }
        }
    }

    void checkPictures() {
        std::set<std::pair<std::string, std::string>> reported;
        for (const Use& use : pictureUses_) {
            // A name that is itself a layout record needs no picture of its own.
            if (recordNames_.count(use.name) != 0 || !lookup(use.name).second.empty()) {
                continue;
            }
            if (reported.insert({use.file, use.name}).second) {
                violation("picture", use.file, use.name, "no atlas page holds a picture of this name");
            }
        }
        // Names without any picture are left to the loop above. The count is that of lookup(), so
        // it includes pictures of longer class names that share the prefix on that page.
        for (const auto& [use, count] : countUses_) {
            auto found = lookup(use.name).second;
            if (!found.empty() && static_cast<long>(found.size()) != count) {
                violation("picture", use.file, use.name,
                          "has " + std::to_string(found.size()) + " picture(s), the code needs " +
                              std::to_string(count));
            }
        }
    }

    void checkTemplates() {
        if (templateUses_.empty()) {
            return;
        }
        if (tables_.empty()) {
            report_.notes.push_back("no layout table found: the forms' screen templates are not checked");
            return;
        }
        for (const Use& use : templateUses_) {
            // A form's template may be a layout record or plain pictures; only a name that is
            // neither is reported.
            if (recordNames_.count(use.name) == 0 && lookup(use.name).second.empty()) {
                violation("template", use.file, use.name, "no layout table holds this screen template");
            }
        }
    }

    // The composites' templates live in the level layout table (its keys begin "AssetHouse_").
    void checkCompositeTemplates() {
        if (compositeUses_.empty()) {
            return;
        }
        // Other layout tables may be loaded while the level table is absent. Without this test
        // each composite would be reported as missing, where a note is enough.
        const bool haveLevels =
            std::any_of(recordNames_.begin(), recordNames_.end(),
                        [](const std::string& n) { return startsWith(n, "AssetHouse_"); });
        if (!haveLevels) {
            report_.notes.push_back("no level layout table found: the composites' templates are not checked");
            return;
        }
        for (const Use& use : compositeUses_) {
            if (recordNames_.count(use.name) == 0) {
                violation("template", use.file, use.name, "no layout table holds this composite's template");
            }
        }
    }

    void checkButtons() {
        std::set<std::pair<std::string, std::string>> reported;
        for (const Use& use : buttonUses_) {
            auto [page, found] = lookup(use.name);
            // The empty test comes first, so page is not null below, and only names that have
            // pictures enter the reported set.
            if (found.empty() || !reported.insert({use.file, use.name}).second) {
                continue;
            }
            if (found.size() != 2) {
                violation("button", use.file, use.name,
                          "a button needs exactly two pictures (up, then down); found " +
                              std::to_string(found.size()) + " on " + page->file);
            }
        }
    }

    void checkSounds() {
        if (soundUses_.empty()) {
            return;
        }
        if (!haveSounds_) {
            report_.notes.push_back("no dep/snd/media.json: sound names are not checked");
            return;
        }
        // Several forms in one file may use the same sound; it is reported once for each file.
        std::set<std::pair<std::string, std::string>> reported;
        for (const Use& use : soundUses_) {
            if (sounds_.count(use.name) == 0 && reported.insert({use.file, use.name}).second) {
                violation("sound", use.file, use.name, "dep/snd/media.json has no sound of this name");
            }
        }
    }

    const CheckOptions& options_;
    CheckReport report_;
    std::vector<Page> pages_;
    std::vector<LayoutTable> tables_;
    // Top-level keys of the layout tables only; nested children are not included.
    std::set<std::string> recordNames_;
    // Also decides, through usedWhole(), which numbered pictures count as frames, so a new source
    // of uses can change the frame and prefix results.
    std::vector<Use> pictureUses_;
    std::vector<Use> buttonUses_;
    std::vector<Use> templateUses_;
    std::vector<Use> compositeUses_;
    std::vector<Use> soundUses_;
    // The picture uses from the code list that state a count; each is in pictureUses_ as well.
    std::vector<std::pair<Use, long>> countUses_;
    std::set<std::string> sounds_;
    bool haveSounds_ = false;
};

}  // namespace

// The Run is a temporary that ends with this statement, so its reference to options does not
// outlast the call.
CheckReport AssetChecker::run(const CheckOptions& options) {
    return Run(options).go();
}

}  // namespace assetcheck
