#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "view/IViewObject.h"

// A registered text field of the gameplay (the level label, text fields of layouts). It has no id, no
// picture, no touch action and is no physics object; those setters change nothing.
class TextFieldGame : public platform::display::TextField, public IViewObject {
  public:
    TextFieldGame(int width, int height, std::string text = {}, std::string font = "Verdana", float size = 12,
                  std::uint32_t color = 0, bool bold = false);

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
    void removeFromParent(bool dispose = false) override { DisplayObject::removeFromParent(dispose); }

    // Registers with the bus; the own container is not passed on (created on the stage it goes onto the
    // play field).
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void destroy(bool removeFromStage = false) override;
    void handleNotification(const INotification&) override {}

  private:
    bool needRegister_ = true;
    bool enabledElement_ = true;
};
