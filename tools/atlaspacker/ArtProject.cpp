/*
 * Turns a folder of SVG art into PNG pictures and atlas pages. ArtProject::scan checks the folder
 * tree and records one page per subfolder, with its settings and its sources in name order.
 * ArtProject::build then parses the sources, draws the pictures on several threads, groups them by
 * page and writes each page as an atlas (PNG and XML) or as single PNG files. Problems are thrown
 * as exceptions, most naming the file or folder at fault. Threads write only to slots set aside
 * for their index, so results keep a fixed order whatever the timing.
 */
#include "ArtProject.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "AtlasPage.h"
#include "Raster.h"
#include "SvgTemplate.h"

namespace fs = std::filesystem;

namespace atlaspacker {

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. A file that could not be opened is caught by the test after the
// write, since a failed stream ignores output.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write");
    }
}

// Changes only the settings that page.json names; the others keep the values the caller put in
// page. An unknown key is an error, so a misspelt setting is not silently ignored.
void readPageConfig(const fs::path& file, ArtPage& page) {
    nlohmann::json config;
    try {
        config = nlohmann::json::parse(readFile(file));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
    if (!config.is_object()) {
        throw std::runtime_error(file.string() + ": must hold one JSON object");
    }
    for (const auto& [key, value] : config.items()) {
        if (key == "kind") {
            // A value that is not a string compares unequal to both words and ends in the throw.
            if (value == "atlas") {
                page.kind = ArtPage::Kind::Atlas;
            } else if (value == "pictures") {
                page.kind = ArtPage::Kind::Pictures;
            } else {
                throw std::runtime_error(file.string() + ": \"kind\" must be \"atlas\" or \"pictures\"");
            }
        } else if (key == "scale") {
            if (!value.is_number() || !(value.get<double>() > 0.0)) {
                throw std::runtime_error(file.string() + ": \"scale\" must be a positive number");
            }
            page.scale = value.get<double>();
        } else if (key == "dir") {
            // Accepts "ui" or "ui/icons", but not an empty text, a leading or trailing slash, or
            // "..", so the folder stays a plain path below the package.
            static const std::regex safeDir(R"([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)");
            if (!value.is_string() || !std::regex_match(value.get<std::string>(), safeDir)) {
                throw std::runtime_error(file.string() +
                                         ": \"dir\" must be a relative folder of letters, digits and _");
            }
            page.dir = value.get<std::string>();
        } else {
            throw std::runtime_error(file.string() + ": unknown key \"" + key + "\"");
        }
    }
}

// Runs work(i) for i in [0, count) on up to `jobs` threads and rethrows the failure of the lowest i.
template <typename Work>
void parallelFor(std::size_t count, unsigned jobs, Work work) {
    // One slot per index, written only by the thread that took that index, so no lock is needed.
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto worker = [&]() {
        // The atomic increment hands each index to exactly one thread. A failure does not stop the
        // loop; the remaining work still runs.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    // The calling thread works too, so the pool gets one thread fewer: 8 jobs for 3 items give 3
    // threads, 2 of them in the pool. With jobs or count at 0, the caller works alone.
    unsigned threads = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(count)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
    // Looking through the slots in index order makes the reported error independent of which
    // thread failed first.
    for (const std::exception_ptr& e : errors) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
}

}  // namespace

// Reads only folder contents and page.json; the SVG files are not opened until build(). The first
// problem found ends the scan with an exception.
ArtProject ArtProject::scan(const fs::path& artRoot) {
    if (!fs::is_directory(artRoot)) {
        throw std::runtime_error(artRoot.string() + ": not a folder");
    }
    static const std::regex validName(R"([A-Za-z0-9_]+)");
    ArtProject project;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(artRoot)) {
        if (entry.is_directory()) {
            // A loose SVG would belong to no page, so it is an error; other loose files are
            // ignored.
            folders.push_back(entry.path());
        } else if (entry.path().extension() == ".svg") {
            throw std::runtime_error(entry.path().string() + ": pictures belong in a page folder");
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        ArtPage page;
        page.name = folder.filename().string();
        if (!std::regex_match(page.name, validName)) {
            throw std::runtime_error(folder.string() + ": page names are letters, digits and _");
        }
        // The default must be set before page.json is read, so that its "dir" can replace it.
        page.dir = page.name;
        if (fs::exists(folder / "page.json")) {
            readPageConfig(folder / "page.json", page);
        }
        // Subfolders do not become part of a picture's name, so the same name in two of them
        // collides. The map finds that and also puts the sources in name order.
        std::map<std::string, fs::path> byName;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".svg") {
                continue;
            }
            std::string name = entry.path().stem().string();
            if (!std::regex_match(name, validName)) {
                throw std::runtime_error(entry.path().string() + ": picture names are letters, digits and _");
            }
            auto [it, fresh] = byName.emplace(name, entry.path());
            if (!fresh) {
                throw std::runtime_error(entry.path().string() + ": the page already has '" + name + "' in " +
                                         it->second.string());
            }
        }
        if (byName.empty()) {
            throw std::runtime_error(folder.string() + ": the page has no SVG pictures");
        }
        for (auto& [name, file] : byName) {
            page.sources.push_back(ArtSource{name, file});
        }
        project.pages_.push_back(std::move(page));
    }
    return project;
}

// Works in stages: parse and list the pictures, draw them in parallel, group them by page, then
// write the pages in parallel. Drawing is finished before the first file is written, so a picture
// that fails to draw leaves the package untouched.
std::vector<fs::path> ArtProject::build(const fs::path& packageDir, unsigned jobs) const {
    // Every picture to draw: a plain source gives one, a template one per frame.
    struct Job {
        std::size_t page;
        // Points into pages_, which this const method leaves unchanged.
        const ArtSource* source;
        // The frames of one animation share a single parsed template. Several threads may call
        // expand() on it at once, so expand() must not change shared state without a guard.
        std::shared_ptr<SvgTemplate> svg;
        int frame;
        std::string name;
    };
    std::vector<Job> work;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        for (const ArtSource& source : pages_[p].sources) {
            std::shared_ptr<SvgTemplate> svg;
            try {
                svg = std::make_shared<SvgTemplate>(readFile(source.file));
            } catch (const std::exception& e) {
                throw std::runtime_error(source.file.string() + ": " + e.what());
            }
            if (!svg->isAnimation()) {
                work.push_back(Job{p, &source, svg, 0, source.name});
            } else {
                // Frames count from 0 here, while the error text below adds 1: job frame 0 is
                // reported as "frame 1".
                for (int f = 0; f < svg->frames(); ++f) {
                    work.push_back(Job{p, &source, svg, f, SvgTemplate::frameName(source.name, f)});
                }
            }
        }
    }

    // Sized in full beforehand, so the threads fill separate elements and the vector does not grow
    // under them.
    std::vector<Raster> rasters(work.size());
    parallelFor(work.size(), jobs, [&](std::size_t i) {
        const Job& job = work[i];
        try {
            rasters[i] = Raster::fromSvg(job.svg->expand(job.frame), pages_[job.page].scale);
        } catch (const std::exception& e) {
            std::string frame =
                job.svg->isAnimation() ? " (frame " + std::to_string(job.frame + 1) + ")" : "";
            throw std::runtime_error(job.source->file.string() + frame + ": " + e.what());
        }
    });

    std::vector<std::vector<NamedPicture>> perPage(pages_.size());
    // Runs on one thread in job order, so each page gets its pictures by source name, with the
    // frames of an animation in ascending order. The rasters are moved out and are empty of use
    // afterwards.
    for (std::size_t i = 0; i < work.size(); ++i) {
        perPage[work[i].page].push_back(NamedPicture{work[i].name, std::move(rasters[i])});
    }

    fs::create_directories(packageDir / "dep" / "xml");
    fs::create_directories(packageDir / "dep" / "png" / "x2");
    std::vector<std::vector<fs::path>> written(pages_.size());
    parallelFor(pages_.size(), jobs, [&](std::size_t p) {
        const ArtPage& page = pages_[p];
        // Single pictures go to the page's own folder: with dir "ui/icons", the picture "Coin"
        // becomes ui/icons/Coin.png. The atlas branch below uses the page name and ignores dir.
        if (page.kind == ArtPage::Kind::Pictures) {
            fs::path dir = packageDir / page.dir;
            fs::create_directories(dir);
            for (const NamedPicture& picture : perPage[p]) {
                fs::path file = dir / (picture.name + ".png");
                picture.raster.writePng(file.string());
                written[p].push_back(file);
            }
            return;
        }
        // Takes over this page's pictures. No other call touches perPage[p], so the move needs no
        // lock.
        AtlasPage atlas = AtlasPage::pack(page.name + ".png", std::move(perPage[p]));
        fs::path png = packageDir / "dep" / "png" / "x2" / (page.name + ".png");
        fs::path xml = packageDir / "dep" / "xml" / (page.name + ".xml");
        atlas.image().writePng(png.string());
        writeFile(xml, atlas.xml());
        written[p].push_back(png);
        written[p].push_back(xml);
    });
    std::vector<fs::path> all;
    for (auto& files : written) {
        all.insert(all.end(), files.begin(), files.end());
    }
    // Returns the paths in one sorted order, not grouped by page.
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace atlaspacker
