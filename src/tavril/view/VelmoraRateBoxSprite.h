#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Connection.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/extensions/RatePromptExtension.h"

// The rate prompt's box: the design space dimmed, and in its middle a rounded card with the title, the
// message and three stacked buttons (rate, not now, don't ask again). A press on a button removes the
// box and reports the answer once.
class VelmoraRateBoxSprite : public platform::display::Sprite {
  public:
    using Answer = platform::RatePromptExtension::Answer;
    static constexpr float CARD_WIDTH = 600;

    // A box for that design space with the settings' texts; `onAnswer` gets the player's answer.
    static std::shared_ptr<VelmoraRateBoxSprite> create(const platform::RatePromptExtension::Settings& texts,
                                                        float designWidth, float designHeight,
                                                        std::function<void(Answer)> onAnswer);
    VelmoraRateBoxSprite() = default;

    const std::shared_ptr<platform::display::TextField>& title() const { return title_; }
    const std::shared_ptr<platform::display::TextField>& message() const { return message_; }
    // The button of an answer.
    const std::shared_ptr<platform::display::Button>& button(Answer answer) const;

    // What a press on that button does.
    void answer(Answer answer);
    void dispose() override;

  private:
    void build(const platform::RatePromptExtension::Settings& texts, float designWidth, float designHeight);

    std::shared_ptr<platform::display::Quad> dim_;
    std::shared_ptr<platform::display::TextField> title_;
    std::shared_ptr<platform::display::TextField> message_;
    std::shared_ptr<platform::display::Button> rate_;
    std::shared_ptr<platform::display::Button> remind_;
    std::shared_ptr<platform::display::Button> decline_;
    std::function<void(Answer)> onAnswer_;
    std::vector<platform::Connection> listeners_;
    bool answered_ = false;
};
