#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Button.h"
#include "view/IViewObject.h"

// A registered button of the gameplay (buttons of layouts, known by their display name). It has no id, no
// picture, no touch action and is no physics object; those setters change nothing.
class ButtonGame : public platform::display::Button, public IViewObject {
  public:
    explicit ButtonGame(std::shared_ptr<platform::display::Texture> upState, std::string text = {},
                        std::shared_ptr<platform::display::Texture> downState = nullptr);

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
    // Also enables or disables the button itself.
    void setEnabledElement(bool v) override;
    std::string id() const override { return {}; }
    void setId(std::string) override {}
    bool isDead() const override { return false; }
    void setIsDead(bool) override {}
    void removeFromParent(bool dispose = false) override { DisplayObject::removeFromParent(dispose); }

    // A disabled button keeps full opacity; then it registers with the bus like a text field.
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void destroy(bool removeFromStage = false) override;
    void handleNotification(const INotification&) override {}

  private:
    bool needRegister_ = true;
    bool enabledElement_ = true;
};
