#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraEventBus.h"

class VelmoraMedia;
namespace platform {
class Sound;
class SoundSystem;
}  // namespace platform

// A sound library: sounds by linkage name. The library is a sound folder with its manifest, a JSON object
// from linkage name to file name (files relative to the manifest's folder), e.g. "dep/snd/media.json".
//
// Loading starts in the constructor (ini): the manifest through the add-ons' loader, then every sound it
// names is loaded (side by side on the sound system's workers, SoundSystem::loadLater: an effect is kept
// compressed until its first play, a music track streamed). Then, once all
// are in, `completed` is set and "complete" is sent, exactly once, also when the manifest
// or a sound cannot be loaded (logged with "Error" and the file). Without a manifest path the depositary
// completes inside its constructor.
//
// Sounds are decoded by the process's sound system (soundSystem()): the one the application hands over
// with setSoundSystem, or else one opened on first use with the environment's clock and main queue.
class VelmoraGameFrameworkAbstractMediaDepositary : public VelmoraEventBus {
  public:
    static constexpr const char* COMPLETE = "complete";

    explicit VelmoraGameFrameworkAbstractMediaDepositary(std::string name, std::string manifestPath = {});
    ~VelmoraGameFrameworkAbstractMediaDepositary() override;

    // Starts loading (the constructor calls it; later calls do nothing).
    void ini();

    const std::string& name() const { return name_; }
    bool completed() const { return completed_; }

    // A new sound object of exactly that linkage name, or null with the "Error: Sound '...'" lines.
    virtual std::shared_ptr<VelmoraMedia> getMedia(const std::string& linkageName) const;

    // The sounds a manifest names: (linkage name, package path beside the manifest) for each entry whose
    // file name is usable (the others are logged and skipped); nothing when the text is not a JSON object
    // (logged too). `depositary` names the depositary in the log lines.
    using ManifestEntries = std::vector<std::pair<std::string, std::string>>;
    static std::optional<ManifestEntries> readManifest(const std::string& text,
                                                       const std::string& manifestPath,
                                                       const std::string& depositary);

    // The sound system that decodes and plays every sound of the game.
    static std::shared_ptr<platform::SoundSystem> soundSystem();
    static void setSoundSystem(std::shared_ptr<platform::SoundSystem> system);

  private:
    void manifestLoaded(const std::string& text);
    void complete();

    std::string name_;
    std::string manifestPath_;
    bool started_ = false;
    bool loaded_ = false;  // the manifest was read
    bool completed_ = false;
    std::map<std::string, std::shared_ptr<const platform::Sound>> sounds_;
    std::shared_ptr<platform::SoundSystem> system_;
    platform::Lifetime life_;
};
