#pragma once

#include <cstdint>

#include "platform/display/Quad.h"
#include "view/IViewObject.h"

// One drawn piece of a rope: a small coloured square on the play field, registered as a view so that a
// level clear takes it away with the other views that are not physics objects. It has no touch action,
// no picture and no id, is never dead and ignores every notification.
//
// Its opacity is kept as a 64-bit value (the fade takes 0.2 away per tick and counts on the exact
// remainder); the display alpha follows it. Drawn with a thin outline along both long sides, so that
// pieces laid side by side read as one outlined cord.
class RopePeace : public platform::display::Quad, public IViewObject {
  public:
    static constexpr std::uint32_t OUTLINE_COLOUR = 0x3b2415;

    RopePeace(float width, float height, std::uint32_t colour);

    // Registers it (onto the play field, or `ownContainer`, with addToStage) and centres its pivot.
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    // Unregisters it; with removeFromStage it also leaves the display, disposed.
    void destroy(bool removeFromStage = false) override;
    void removeFromParent(bool dispose = false) override { DisplayObject::removeFromParent(dispose); }
    void handleNotification(const INotification&) override {}
    unsigned hearing() const override { return HEARS_NOTHING; }

    double opacity() const { return opacity_; }
    // Kept within 0 and 1.
    void setOpacity(double value);

    // --- IViewObject ---
    platform::display::DisplayObject& display() override { return *this; }
    std::string touchAction() const override { return {}; }
    void setTouchAction(std::string) override {}
    bool isPhysicsObject() const override { return false; }
    void setIsPhysicsObject(bool) override {}
    std::shared_ptr<platform::display::MovieClip> content() const override { return nullptr; }
    void setContent(std::shared_ptr<platform::display::MovieClip>) override {}
    bool needRegister() const override { return needRegister_; }
    void setNeedRegister(bool v) override { needRegister_ = v; }
    bool enabledElement() const override { return enabledElement_; }
    void setEnabledElement(bool v) override { enabledElement_ = v; }
    std::string id() const override { return {}; }
    void setId(std::string) override {}
    bool isDead() const override { return false; }
    void setIsDead(bool) override {}

    platform::display::Rectangle localBounds() const override;

  protected:
    void render(platform::display::Renderer& renderer, const platform::display::Matrix& matrix,
                float alpha) override;

  private:
    double opacity_ = 1;
    bool needRegister_ = true;
    bool enabledElement_ = true;
};
