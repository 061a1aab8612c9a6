/*
 * Maps elapsed time to a frame index and shows that frame through the Image base. time_ is the
 * source while playing; setting a frame or the rate writes time_ back from the frame, so the two
 * agree. Null frames are dropped, so indices count real frames only.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)), fps_(fps > 0 ? fps : 12) {
    std::erase(frames_, nullptr);
    // The base was built from the first entry, which may have been null; the first real frame then
    // gives the picture and the size.
    if (!frames_.empty() && texture() != frames_.front()) {
        setTexture(frames_.front(), true);
    }
}

void MovieClip::setFps(double fps) {
    if (fps <= 0)
        return;
    fps_ = fps;
    // Restarts the shown frame at the new rate, so the picture does not jump: frame 6 at 24 fps
    // gives 0.25 s.
    time_ = current_ / fps_;
}

void MovieClip::show(int frame) {
    current_ = frame;
    if (!frames_.empty())
        setTexture(frames_[static_cast<std::size_t>(frame)]);
}

void MovieClip::setCurrentFrame(int frame) {
    if (frames_.empty())
        return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    time_ = frame / fps_;
    show(frame);
}

void MovieClip::play() {
    // A finished clip rests at its total time, where advanceTime returns at once, so it has to
    // rewind before it can run.
    if (isComplete())
        setCurrentFrame(0);
    playing_ = true;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const {
    return !loop_ && !frames_.empty() && time_ >= numFrames() / fps_;
}

void MovieClip::addFrame(std::shared_ptr<Texture> frame) {
    if (!frame)
        return;
    frames_.push_back(std::move(frame));
    if (frames_.size() == 1) {
        setTexture(frames_.front(), true);
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || frames_.empty() || seconds <= 0 || isDisposed())
        return;
    const double total = numFrames() / fps_;
    if (!loop_ && time_ >= total)
        return;
    time_ += seconds;
    int completions = 0;
    if (time_ >= total) {
        if (loop_) {
            // With 24 frames at 12 fps the total is 2 s: a time of 6.2 counts 3 passes and leaves
            // about 0.2, frame 2. One event covers all three.
            completions = static_cast<int>(time_ / total);
            time_ = std::fmod(time_, total);
        } else {
            time_ = total;
            completions = 1;
        }
    }
    // The small addend stops a time that rounds just below a frame's start from showing the frame
    // before; the min holds a finished clip on its last frame.
    const int frame = std::min(numFrames() - 1, static_cast<int>(std::floor(time_ * fps_ + 1e-9)));
    if (frame != current_)
        show(frame);
    if (completions > 0) {
        if (!loop_)
            playing_ = false;
        // A listener may drop the last other reference to the clip, so this one holds it until the
        // dispatch returns.
        auto keep = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
    }
}

}  // namespace platform::display
