/*
 * Turns a manifest of sound files into playable sounds found by linkage name. Construction starts
 * the manifest read, whose callback parses the text and asks the sound system for each listed
 * file; the last sound to arrive fills the lookup map and sends the completion event. Entries that
 * fail are logged and still count towards completion. The sound system sits in one process-wide
 * slot that the depositaries share, and each takes it from there when its manifest arrives.
 */
#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSystem.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

void trace(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(values);
}

// The process's sound system with the clock it reads (kept alive beside it).
struct SystemSlot {
    // Declared before the system, so when the slot is destroyed the system goes first and the
    // clock it reads is still there.
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::SoundSystem> system;
};
SystemSlot& systemSlot() {
    static SystemSlot slot;
    return slot;
}

// The manifest's folder joined with a file name from it, as a package path.
std::string besideManifest(const std::string& manifest, const std::string& file) {
    // For example, "dep/snd/media.json" and "a.mp3" give "dep/snd/a.mp3"; a manifest path without
    // a slash leaves the file name as it is.
    const auto slash = manifest.rfind('/');
    return slash == std::string::npos ? file : manifest.substr(0, slash + 1) + file;
}

// A file name of the manifest stays inside the sound folder: no absolute paths, no way up.
bool safeFileName(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos)
        return false;
    // Comparing whole path parts refuses "../a.mp3" and "x/../a.mp3" but lets "a..b.mp3" through,
    // which a plain text search for two dots would not.
    for (const auto& part : std::filesystem::path(file))
        if (part == "..")
            return false;
    return true;
}

}  // namespace

VelmoraGameFrameworkAbstractMediaDepositary::VelmoraGameFrameworkAbstractMediaDepositary(
    std::string name, std::string manifestPath)
    : name_(std::move(name)), manifestPath_(std::move(manifestPath)) {
    ini();
}

VelmoraGameFrameworkAbstractMediaDepositary::~VelmoraGameFrameworkAbstractMediaDepositary() = default;

std::shared_ptr<platform::SoundSystem> VelmoraGameFrameworkAbstractMediaDepositary::soundSystem() {
    auto& slot = systemSlot();
    if (!slot.system) {
        const auto& env = VelmoraEnvironment::current();
        slot.clock = env.clock;
        slot.system = std::make_shared<platform::SoundSystem>(*slot.clock, *env.queue);
    }
    return slot.system;
}

void VelmoraGameFrameworkAbstractMediaDepositary::setSoundSystem(
    std::shared_ptr<platform::SoundSystem> system) {
    auto& slot = systemSlot();
    // The assignment comes first: if the slot was the last owner of the old system, that system is
    // gone before its clock is released. A null argument makes the next soundSystem() call open a
    // new one.
    slot.system = std::move(system);
    slot.clock.reset();
}

void VelmoraGameFrameworkAbstractMediaDepositary::ini() {
    if (started_)
        return;
    started_ = true;
    if (manifestPath_.empty()) {
        // When the constructor gets here, the event goes out before a caller can have added a
        // listener, so callers must check completed() before waiting for it.
        complete();
        return;
    }
    VelmoraGameFrameworkAddons::instance().asyncLoadBytes(
        manifestPath_,
        platform::guarded(life_, [this](std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
            if (!bytes) {
                trace({name_, "Error", "Sound library is not loaded", manifestPath_});
                complete();
                return;
            }
            manifestLoaded(std::string(bytes->begin(), bytes->end()));
        }));
}

std::optional<VelmoraGameFrameworkAbstractMediaDepositary::ManifestEntries>
VelmoraGameFrameworkAbstractMediaDepositary::readManifest(const std::string& text,
                                                          const std::string& manifestPath,
                                                          const std::string& depositary) {
    auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        trace({depositary, "Error", "Sound library is not a JSON object", manifestPath});
        return std::nullopt;
    }
    ManifestEntries entries;
    for (const auto& [linkage, file] : manifest.items()) {
        if (!file.is_string() || !safeFileName(file.get<std::string>())) {
            trace({depositary, "Error", "Sound file name is not usable", linkage});
            continue;
        }
        entries.emplace_back(linkage, besideManifest(manifestPath, file.get<std::string>()));
    }
    return entries;
}

void VelmoraGameFrameworkAbstractMediaDepositary::manifestLoaded(const std::string& text) {
    auto entries = readManifest(text, manifestPath_, name_);
    if (!entries) {
        complete();
        return;
    }
    loaded_ = true;
    system_ = soundSystem();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    // The sounds decode side by side; they are taken in the manifest's order once all are in.
    auto results = std::make_shared<std::vector<std::shared_ptr<const platform::Sound>>>(entries->size());
    // Counts the callbacks still due. It and the results are shared without a lock, so the
    // callbacks must not run at the same time.
    auto left = std::make_shared<std::size_t>(entries->size());
    auto names = std::make_shared<ManifestEntries>(std::move(*entries));
    // With no sounds to load no callback would ever run, so an empty manifest has to complete
    // here.
    if (names->empty()) {
        complete();
        return;
    }
    for (std::size_t i = 0; i < names->size(); ++i) {
        const std::string path = (addons.loader().packageDir() / (*names)[i].second).string();
        system_->loadLater(path, platform::guarded(life_, [this, results, left, names,
                                                           i](std::shared_ptr<const platform::Sound> sound) {
                               (*results)[i] = std::move(sound);
                               // With three sounds the first two callbacks stop here, in whatever
                               // order they come, and the third brings the count to 0 and stores
                               // them all. A failed sound counts too.
                               if (--*left > 0)
                                   return;
                               for (std::size_t k = 0; k < names->size(); ++k) {
                                   const auto& [linkage, file] = (*names)[k];
                                   if (!(*results)[k]) {
                                       trace({name_, "Error", "Sound is not loaded", file});
                                       continue;
                                   }
                                   sounds_[linkage] = std::move((*results)[k]);
                               }
                               complete();
                           }));
    }
}

void VelmoraGameFrameworkAbstractMediaDepositary::complete() {
    if (completed_)
        return;
    // Set before the dispatch, so a listener that asks completed() already gets true.
    completed_ = true;
    dispatchEventWith(COMPLETE);
}

std::shared_ptr<VelmoraMedia> VelmoraGameFrameworkAbstractMediaDepositary::getMedia(
    const std::string& linkageName) const {
    // True as soon as the manifest is read, while sounds_ stays empty until the last sound is in;
    // a lookup in between finds nothing and logs both lines.
    if (loaded_) {
        auto it = sounds_.find(linkageName);
        if (it != sounds_.end())
            return std::make_shared<VelmoraMedia>(linkageName, it->second, system_);
        trace({"Error: Sound '" + linkageName +
               "' class is not exist in loaded depositary. Check Linkage Name In Library"});
    }
    // The program has no sounds of its own besides the library.
    trace({"Error: Sound '" + linkageName +
           "' class is not exist in embeded depositray. Check Linkage Name In Library"});
    return nullptr;
}
