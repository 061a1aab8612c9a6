#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetcheck {

// One broken rule: the file at fault, the name it concerns and what is wrong.
struct Violation {
    std::string rule;  // "page", "frames", "prefix", "button", "picture", "template", "sound", "data"
    std::string file;
    std::string name;
    std::string message;

    std::string text() const { return file + ": '" + name + "': " + message; }
};

struct CheckOptions {
    // The package folder; its dep/ holds the atlas pages (dep/xml, dep/png/x2), the sound map
    // dep/snd/media.json and any generated data.
    std::filesystem::path packageDir;
    // Authored data folders (forms XML, layout JSON), read recursively.
    std::vector<std::filesystem::path> dataDirs;
    // Optional list of the names the code asks for: lines "picture NAME [COUNT]", "button NAME",
    // "sound NAME"; '#' starts a comment.
    std::filesystem::path codeNamesFile;
};

struct CheckReport {
    std::vector<Violation> violations;
    // What could not be checked because its data does not exist yet.
    std::vector<std::string> notes;
};

// Checks the generated atlas pages and every data file that exists against the naming rules:
// - page: every page's image exists and every region lies inside it;
// - frames: pictures that differ only in a trailing number carry numbers of one length, so that
//   name order is frame order (AssetBomb0002 < AssetBomb0010);
// - prefix: on one page no class name is the start of another class's picture name, since a
//   lookup by class name takes every picture whose name begins with it;
// - button: a button (a layout record of kind 1, or "button" in the code-names list) has exactly
//   two pictures, up then down;
// - picture / template: every class name a layout record or the code names has its pictures (or
//   is itself a layout record), and every forms-XML template is a layout record;
// - sound: every sound a forms XML or the code names use is in dep/snd/media.json and its file exists.
class AssetChecker {
  public:
    static CheckReport run(const CheckOptions& options);
};

}  // namespace assetcheck
