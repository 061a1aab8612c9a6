#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/IAppValue.h"
#include "model/NotificationBody.h"
#include "platform/base/Connection.h"
#include "platform/display/Sprite.h"

class ApplicationFacade;

namespace platform::display {
class Event;
class MovieClip;
}  // namespace platform::display

// The base of every game object: a display container that owns the object's picture and an inner
// container, and registers the object with the bus once it is on the stage.
//
// Contract for subclasses:
// - construct with std::make_shared; the object registers itself by shared_from_this;
// - being added to the stage runs onInit, which runs create(); classes created only by explicit calls
//   override onInit with nothing; an override of create() that replaces the base's keeps its steps;
// - pictures are not put on the display layer's animation ticker: the view registry's per-tick update
//   sets their frames.
class AbstractGameObject : public platform::display::Sprite, public virtual IAppValue {
  public:
    // Free per-object values (`isSafeBlown`, `lastCreatedEl`, ...).
    using Params = std::map<std::string, NotificationBody>;

    AbstractGameObject();
    ~AbstractGameObject() override;

    // 1. createContent(); 2. the inner container, made once and added on top; 3. when needRegister, the
    // bus's registerObject(this, addToStage, ownContainer).
    virtual void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr);
    // The bus's removeObject(this, removeFromStage).
    virtual void destroy(bool removeFromStage = false);
    void handleNotification(const INotification&) override {}

    const std::string& gameId() const { return id_; }
    void setGameId(std::string id) { id_ = std::move(id); }
    // The explicitly set class name, else defaultClassName().
    std::string gameClassName() const { return className_.empty() ? defaultClassName() : className_; }
    void setGameClassName(std::string name) { className_ = std::move(name); }
    const std::shared_ptr<platform::display::MovieClip>& gameContent() const { return content_; }
    void setGameContent(std::shared_ptr<platform::display::MovieClip> clip) { content_ = std::move(clip); }
    bool gameNeedRegister() const { return needRegister_; }
    void setGameNeedRegister(bool v) { needRegister_ = v; }

    double frameStep() const { return frameStep_; }
    void setFrameStep(double v) { frameStep_ = v; }
    const std::string& animationClassName() const { return animationClassName_; }
    void setAnimationClassName(std::string name) { animationClassName_ = std::move(name); }
    // The inner container (null until create).
    const std::shared_ptr<platform::display::Sprite>& container() const { return container_; }
    bool clearedByChangeLevel() const { return clearedByChangeLevel_; }
    void setClearedByChangeLevel(bool v) { clearedByChangeLevel_ = v; }
    bool needGetContent() const { return needGetContent_; }
    void setNeedGetContent(bool v) { needGetContent_ = v; }
    bool needToAddMultiBodies() const { return needToAddMultiBodies_; }
    void setNeedToAddMultiBodies(bool v) { needToAddMultiBodies_ = v; }
    Params& params() { return params_; }
    const Params& params() const { return params_; }
    // The native frame rate when the object was made (60 when there is none).
    double contentFPS() const { return contentFPS_; }
    void setContentFPS(double fps) { contentFPS_ = fps; }

    // The C++ class name without its namespaces ("LevelExplosionBomb").
    std::string ownClassName() const;

  protected:
    // The class name used when none was set: ownClassName().
    virtual std::string defaultClassName() const { return ownClassName(); }
    // Shows the picture (its first frame, stopped) or, with needGetContent, fetches it by class name.
    virtual void createContent();
    // The added-to-stage handler: create().
    virtual void onInit(platform::display::Event& event);
    // The object as the bus holds it.
    std::shared_ptr<IAppValue> selfValue();

    ApplicationFacade& appFacade;

  private:
    std::string id_;
    std::string className_;
    std::shared_ptr<platform::display::MovieClip> content_;
    double frameStep_ = 0;
    std::string animationClassName_;
    std::shared_ptr<platform::display::Sprite> container_;
    bool needRegister_ = true;
    bool clearedByChangeLevel_ = false;
    bool needGetContent_ = false;
    bool needToAddMultiBodies_ = false;
    Params params_;
    double contentFPS_;
    platform::Connection onStage_;
};
