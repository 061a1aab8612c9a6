#pragma once

#include <memory>
#include <string>

#include "platform/base/Lifetime.h"
#include "platform/extensions/RatePromptExtension.h"

class VelmoraRateBoxSprite;

// The desktop build's rate prompt: the box is our own screen (VelmoraRateBoxSprite) on top of the GPU
// layer's stage, with the texts the prompt was configured with. "Rate Now" opens the store page given
// to it; every answer is reported on `answers`. It never prompts by itself: the game asks for the box.
class VelmoraRateBoxPrompt : public platform::RatePromptExtension {
  public:
    explicit VelmoraRateBoxPrompt(std::string storeUrl);
    ~VelmoraRateBoxPrompt() override;

    void start() override {}
    void configure(const Settings& settings) override { settings_ = settings; }
    void monitor() override {}
    // Shows the box; nothing while one is up.
    void showNow() override;

    // The box while it is shown.
    const std::shared_ptr<VelmoraRateBoxSprite>& box() const { return box_; }

  private:
    std::string storeUrl_;
    Settings settings_;
    std::shared_ptr<VelmoraRateBoxSprite> box_;
    platform::Lifetime life_;
};
