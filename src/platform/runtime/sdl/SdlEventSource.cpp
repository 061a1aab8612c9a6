/*
 * Turns SDL's event queue into calls on the stage and the main loop. pump() first brings the
 * screen saver in line with the stage, then drains the queue through handle(), while wait() only
 * sleeps until something is queued. handle() keeps the button, last position, focus and minimised
 * state between events, so that each Began is followed by one Ended before the next Began, even
 * when SDL never delivers the release.
 */
#include "platform/runtime/sdl/SdlEventSource.h"

#include <SDL.h>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"

namespace platform {

void SdlEventSource::pump(NativeStage& stage, MainLoop& loop) {
    const int awake = stage.keepAwake() ? 1 : 0;
    // `awakeApplied_` starts at -1, which equals neither 0 nor 1, so the first pump sets the
    // screen saver either way; later ones call SDL only on a change.
    if (awake != awakeApplied_) {
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
        awakeApplied_ = awake;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, stage, loop);
}

void SdlEventSource::wait(double maxMs) {
    // With a null event SDL leaves what arrived in the queue for the next pump(). Fractions are
    // cut, so 0.9 ms returns at once like 0, as do negative values.
    SDL_WaitEventTimeout(nullptr, maxMs > 0 ? static_cast<int>(maxMs) : 0);
}

void SdlEventSource::handle(const SDL_Event& event, NativeStage& stage, MainLoop& loop) {
    // A `windowId_` of 0 accepts events of any window.
    auto ours = [this](Uint32 id) { return windowId_ == 0 || id == windowId_; };
    auto pointer = [&stage](PointerEvent::Phase phase, int x, int y) {
        stage.onPointer.emit(PointerEvent{phase, static_cast<float>(x), static_cast<float>(y)});
    };
    switch (event.type) {
        case SDL_QUIT:
            loop.requestQuit(0);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            stage.onSuspend.emit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!ours(event.button.windowID) || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (buttonDown_) {
                // The release of the previous press never arrived: that touch ends before this one.
                pointer(PointerEvent::Phase::Ended, lastX_, lastY_);
            }
            buttonDown_ = true;
            lastX_ = event.button.x;
            lastY_ = event.button.y;
            pointer(PointerEvent::Phase::Began, lastX_, lastY_);
            break;
        case SDL_MOUSEMOTION:
            // Hover is not a touch: only moves with the button held count.
            if (!ours(event.motion.windowID) || !buttonDown_)
                break;
            if (!(event.motion.state & SDL_BUTTON_LMASK)) {
                // Released where we did not see it: the touch ended there, this is hover again.
                buttonDown_ = false;
                // Ends at the last position seen while the button was held, not at the position of
                // this hover event.
                pointer(PointerEvent::Phase::Ended, lastX_, lastY_);
                break;
            }
            lastX_ = event.motion.x;
            lastY_ = event.motion.y;
            pointer(PointerEvent::Phase::Moved, lastX_, lastY_);
            break;
        case SDL_MOUSEBUTTONUP:
            // Window id 0: the button went up outside the window after SDL dropped the mouse focus; it
            // still ends our touch.
            if ((event.button.windowID != 0 && !ours(event.button.windowID)) ||
                event.button.button != SDL_BUTTON_LEFT || !buttonDown_)
                break;
            // Cleared only for a press that was reported, so a release without a Began emits
            // nothing.
            buttonDown_ = false;
            lastX_ = event.button.x;
            lastY_ = event.button.y;
            pointer(PointerEvent::Phase::Ended, lastX_, lastY_);
            break;
        case SDL_WINDOWEVENT: {
            if (!ours(event.window.windowID))
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // `data1` and `data2` are the new width and height.
                    stage.setSize(event.window.data1, event.window.data2);
                    loop.requestRepaint();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    loop.requestRepaint();
                    break;
                default:
                    break;
            }
            // Both conditions count: a window that was minimised and lost the focus stays inactive
            // after RESTORED until FOCUS_GAINED arrives too.
            const bool active = focused_ && !minimised_;
            if (!active && buttonDown_) {
                // The release may never reach a window that lost the focus: end the touch here.
                buttonDown_ = false;
                pointer(PointerEvent::Phase::Ended, lastX_, lastY_);
            }
            // Runs after any event of our window, including those that changed neither flag, and
            // after the touch was ended above.
            stage.setActive(active);
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
