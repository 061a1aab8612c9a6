#pragma once

#include <memory>
#include <vector>

#include "platform/display/Animatable.h"
#include "platform/display/Image.h"

namespace platform::display {

// A picture that steps through its frames at a frame rate while playing, when its animation ticker
// steps it. The clip keeps the size of its first frame. At the end of its last frame it sends
// "complete": a looping clip goes on from the first frame, another one stops on its last frame.
// A clip without frames shows nothing and never completes.
class MovieClip : public Image, public Animatable {
  public:
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int totalFrames() const { return numFrames(); }
    // 0-based; setting it outside the frames clamps into them.
    int currentFrame() const { return current_; }
    void setCurrentFrame(int frame);
    void goToFrame(int frame) { setCurrentFrame(frame); }

    double fps() const { return fps_; }
    void setFps(double fps);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    void play();
    // Stops and rewinds to the first frame.
    void stop();
    // Stops on the current frame.
    void pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // A clip that does not loop and has reached the end of its last frame.
    bool isComplete() const;

    void advanceTime(double seconds) override;

    // Appends a frame (the clip's size stays that of its first frame).
    void addFrame(std::shared_ptr<Texture> frame);

  private:
    void show(int frame);

    std::vector<std::shared_ptr<Texture>> frames_;
    double fps_;
    double time_ = 0;  // seconds into the current pass
    int current_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace platform::display
