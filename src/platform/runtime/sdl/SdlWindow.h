#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// Thrown when SDL, the window or the renderer cannot be created; the message says what failed.
class SdlError : public std::runtime_error {
  public:
    enum class Kind { NoDisplay, NoWindow, NoRenderer };
    SdlError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

struct SdlWindowOptions {
    std::string title = "Trufflebash";
    // SDL's offscreen video driver and a software renderer: no display needed.
    bool headless = false;
    // Fraction of the usable display height the window takes (portrait, design aspect 768:1364).
    double fitHeight = 0.9;
};

// The program's window and its SDL renderer. The window is resizable and portrait, sized to the design
// aspect 768:1364 and fitted to the usable display area. The renderer is accelerated when available,
// with vsync where it offers it (a real window's present then waits for the display's refresh), and
// software otherwise (always software when headless, where the window keeps the design size 768x1364
// since there is no screen to fit). Initialises SDL's video subsystem for its
// lifetime. The constructor throws SdlError when there is no display or no renderer can be made.
class SdlWindow {
  public:
    explicit SdlWindow(const SdlWindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // Window size in pixels (the renderer's output size).
    int width() const;
    int height() const;
    bool headless() const { return headless_; }
    bool softwareRenderer() const { return software_; }
    // The refresh rate that present() waits for (vsync), or 0 when it does not wait (headless, or no
    // vsync offered).
    double presentRefreshHz() const;

    // The SDL id of the window (events carry it).
    std::uint32_t windowId() const;

    // Fills the whole window with one colour; present() shows what was drawn.
    void clear(unsigned char r, unsigned char g, unsigned char b);
    void present();

    // The window size for a usable display area: the largest portrait 768:1364 rectangle that fits
    // fitHeight of the area's height and the area's width, at least 1x1.
    static void fitSize(int usableW, int usableH, double fitHeight, int& w, int& h);

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool headless_ = false;
    bool software_ = false;
};

}  // namespace platform
