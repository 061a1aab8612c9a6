// The plainest start-up of the same package, one thing after another on one thread: an offscreen window
// with SDL's software renderer at the design size, every atlas page decoded with SDL_image and uploaded,
// every sound of the sound manifest loaded with SDL_mixer; then, with --idle-frames N, N frames drawn at
// 60 a second. The baseline that bench_startup is timed against (as whole processes). Also prints the
// package's size and its parts: the game binary `trufflebash` and its run-time files (dep/, data/,
// layers/, preroll/), as they lie in the package folder. In the release build that binary is the one that
// ships, stripped at link (cmake/ReleasePackage.cmake); other builds print their own, larger binary.
//
//   bench_startup_bare [--idle-frames N] [--package DIR]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    long idleFrames = 0;
    fs::path package = TB_PACKAGE_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--idle-frames") {
            idleFrames = std::strtol(argv[i + 1], nullptr, 10);
        } else if (option == "--package") {
            package = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: bench_startup_bare [--idle-frames N] [--package DIR]\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bench_startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 768, 1364, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        std::fprintf(stderr, "bench_startup_bare: no audio (%s)\n", Mix_GetError());

    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(package / "dep/png/x2"))
        if (entry.path().extension() == ".png")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    std::vector<SDL_Texture*> textures;
    for (const auto& page : pages) {
        SDL_Surface* surface = IMG_Load(page.string().c_str());
        if (!surface)
            continue;
        textures.push_back(SDL_CreateTextureFromSurface(renderer, surface));
        SDL_FreeSurface(surface);
    }
    std::vector<Mix_Chunk*> sounds;
    std::ifstream manifestFile(package / "dep/snd/media.json");
    const auto manifest = nlohmann::json::parse(manifestFile, nullptr, false);
    if (manifest.is_object()) {
        for (const auto& [name, file] : manifest.items()) {
            if (!file.is_string())
                continue;
            if (Mix_Chunk* chunk =
                    Mix_LoadWAV((package / "dep/snd" / file.get<std::string>()).string().c_str()))
                sounds.push_back(chunk);
        }
    }
    std::printf("%zu pages, %zu sounds\n", textures.size(), sounds.size());
    std::uintmax_t total = 0, binary = 0, pictures = 0, sound = 0;
    std::error_code ec;
    for (const char* part : {"trufflebash", "dep", "data", "layers", "preroll"}) {
        const fs::path root = package / part;
        if (fs::is_regular_file(root, ec)) {
            binary += fs::file_size(root, ec);
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const auto size = it->file_size(ec);
            total += size;
            if (it->path().parent_path() == package / "dep/snd")
                sound += size;
            else if (it->path().extension() == ".png")
                pictures += size;
        }
    }
    total += binary;
    std::printf(
        "package %.1f MB: game binary %.1f, pictures %.1f, sounds %.1f, data %.1f (goal: under 10 MB)\n",
        total / 1e6, binary / 1e6, pictures / 1e6, sound / 1e6, (total - binary - pictures - sound) / 1e6);

    for (long frame = 0; frame < idleFrames; ++frame) {
        const Uint64 start = SDL_GetTicks64();
        SDL_RenderClear(renderer);
        if (!textures.empty())
            SDL_RenderCopy(renderer, textures.front(), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const Uint64 spent = SDL_GetTicks64() - start;
        if (spent < 16)
            SDL_Delay(static_cast<Uint32>(16 - spent));
    }

    for (Mix_Chunk* chunk : sounds) Mix_FreeChunk(chunk);
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
