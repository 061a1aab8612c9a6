#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "view/CompositeView.h"
#include "view/ILevelElement.h"

class IAdapterLevelElement;

// The base of every level element: a picture (a multi-frame clip found by class name), its physics bodies
// (the first is the main body), its joints, its record and an optional behaviour adapter.
//
// Lifetime: the physics world model's element list owns the elements of a level until the level is
// cleared; bodies refer back to their element weakly. destroy() may run any number of times: the first
// stops the emitters, destroys the adapter, switches the force off and destroys the children; every call
// leaves the bus (which cleans up joints and bodies and marks the element dead).
//
// Sizes: widthStart/heightStart are the shape size (NaN until known); create() takes them from the
// layout size when the record gives a non-zero one. widthMax/heightMax are the unturned size of the
// picture measured in create().
class LevelElement : public CompositeView, public ILevelElement {
  public:
    static constexpr const char* TOUCH_ACTION_ACTIVATE_ELEMENT = "touch_action_activate_element";
    static constexpr const char* TOUCH_ACTION_INCLUDE_ENGINE = "touch_action_include_engine";
    static constexpr const char* TOUCH_ACTION_RELEASE_LEVEL_ELEMENT_JOINT =
        "touch_action_release_level_element_joing";
    static constexpr const char* TOUCH_ACTION_RELEASE_BODY_JOINT = "touch_action_release_body_joing";
    static constexpr const char* TOUCH_ACTION_REMOVE = "touch_action_remove";

    ~LevelElement() override;

    // --- hooks for element classes ---
    // After the main body is in the space and before the adapter's initSettings (a composite: after its
    // joints are built).
    virtual void addAdditionalElements() {}
    virtual void useAdditionalElements(const NotificationBody& = {}) {}
    // A composite files a joint with each child element, in the list of its kind.
    void addConstraintToCompositeChildren(const std::shared_ptr<platform::physics::Joint>& joint);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void destroy(bool removeFromStage = false) override;
    // An element's behaviour on the ticks is its adapter's: the element itself ignores every notification,
    // and the view registry passes it over.
    void handleNotification(const INotification&) final {}
    unsigned hearing() const final { return HEARS_NOTHING; }
    bool isDead() const final { return ComponentView::isDead(); }
    platform::display::DisplayObject& display() final { return *this; }

    // --- ILevelElement ---
    // The getters the per-tick update reads of every element are final, so it reads them directly.
    bool playContent() const final { return playContent_; }
    void setPlayContent(bool v) override { playContent_ = v; }
    bool playFromRandomFrame() const override { return playFromRandomFrame_; }
    void setPlayFromRandomFrame(bool v) override { playFromRandomFrame_ = v; }
    int frame() const final { return frame_; }
    // Shows the frame when the picture has it; otherwise only the counter changes.
    void setFrame(int frame) override;
    int frameStart() const override { return frameStart_; }
    void setFrameStart(int v) { frameStart_ = v; }
    int frameEnd() const final { return frameEnd_; }
    void setFrameEnd(int v) { frameEnd_ = v; }
    bool removeOnEndContentFrame() const override { return removeOnEndContentFrame_; }
    void setRemoveOnEndContentFrame(bool v) override { removeOnEndContentFrame_ = v; }
    bool stopOnEndContentFrame() const override { return stopOnEndContentFrame_; }
    void setStopOnEndContentFrame(bool v) { stopOnEndContentFrame_ = v; }
    bool needRemoveIfOutOfStage() const final { return needRemoveIfOutOfStage_; }
    void setNeedRemoveIfOutOfStage(bool v) { needRemoveIfOutOfStage_ = v; }
    std::shared_ptr<CompositeView> compositeRoot() const override { return compositeRoot_.lock(); }
    void setCompositeRoot(const std::shared_ptr<CompositeView>& root) { compositeRoot_ = root; }
    bool explActiveted() const override { return explActiveted_; }
    void setExplActiveted(bool v) { explActiveted_ = v; }

    const Bodies& arrBodies() const override { return arrBodies_; }
    Bodies& arrBodies() { return arrBodies_; }
    const Joints& arrAngleJoinsWithRatio() const override { return angleJoints_; }
    Joints& arrAngleJoinsWithRatio() { return angleJoints_; }
    const Joints& arrWeldJoints() const override { return weldJoints_; }
    Joints& arrWeldJoints() { return weldJoints_; }
    const Joints& arrPivotJoints() const override { return pivotJoints_; }
    Joints& arrPivotJoints() { return pivotJoints_; }
    const Joints& arrDistanceJoints() const override { return distanceJoints_; }
    Joints& arrDistanceJoints() { return distanceJoints_; }
    bool removePhBodyAfterRemovedJoints() const override { return removePhBodyAfterRemovedJoints_; }
    void setRemovePhBodyAfterRemovedJoints(bool v) { removePhBodyAfterRemovedJoints_ = v; }

    double widthMax() const override { return widthMax_; }
    double heightMax() const override { return heightMax_; }
    void setWidthMax(double v) { widthMax_ = v; }
    void setHeightMax(double v) { heightMax_ = v; }
    // The record (aModel as an element record), or null; the model never changes after construction.
    std::shared_ptr<ILevelElementModel> elementModel() const override { return record_; }
    std::vector<std::shared_ptr<GameParticle>>& arrParticles() override { return arrParticles_; }
    double widthStart() const { return widthStart_; }
    void setWidthStart(double v) override { widthStart_ = v; }
    double heightStart() const { return heightStart_; }
    void setHeightStart(double v) override { heightStart_ = v; }
    bool includeForce() const { return includeForce_; }
    // Shows frame 1 (on) or 0 (off) when the picture has more than one frame.
    void setIncludeForce(bool v) override;

    // --- own fields ---
    bool isCompositePart() const { return isCompositePart_; }
    void setIsCompositePart(bool v) { isCompositePart_ = v; }
    bool hasExploded() const { return hasExploded_; }
    void setHasExploded(bool v) { hasExploded_ = v; }
    const std::shared_ptr<IAdapterLevelElement>& adapter() const { return adapter_; }
    void setAdapter(std::shared_ptr<IAdapterLevelElement> adapter) { adapter_ = std::move(adapter); }
    bool isNeedToBrake() const { return isNeedToBrake_; }
    void setIsNeedToBrake(bool v) { isNeedToBrake_ = v; }
    bool isResizable() const { return isResizable_; }
    void setIsResizable(bool v) { isResizable_ = v; }
    int releaseFrame() const { return releaseFrame_; }
    void setReleaseFrame(int v) { releaseFrame_ = v; }
    double expDistCurrent() const { return expDistCurrent_; }
    void setExpDistCurrent(double v) { expDistCurrent_ = v; }
    const std::string& soundRemoveId() const { return soundRemoveId_; }
    void setSoundRemoveId(std::string v) { soundRemoveId_ = std::move(v); }
    bool isTeleporting() const { return isTeleporting_; }
    void setIsTeleporting(bool v) { isTeleporting_ = v; }
    bool closeTp() const { return closeTp_; }
    void setCloseTp(bool v) { closeTp_ = v; }
    double explosionPower() const { return explosionPower_; }
    void setExplosionPower(double v) { explosionPower_ = v; }
    platform::display::Point pOffSet() const { return pOffSet_; }
    void setPOffSet(platform::display::Point p) { pOffSet_ = p; }

  protected:
    void tickTimer(double) final {}
    explicit LevelElement(std::shared_ptr<IModel> aModel = nullptr,
                          std::shared_ptr<IController> aController = nullptr);

  private:
    void stopParticles();

    std::shared_ptr<ILevelElementModel> record_;
    bool isCompositePart_ = false;
    bool includeForce_ = false;
    bool explActiveted_ = false;
    bool hasExploded_ = false;
    std::shared_ptr<IAdapterLevelElement> adapter_;
    bool isNeedToBrake_ = false;
    bool isResizable_ = false;
    double widthStart_ = std::numeric_limits<double>::quiet_NaN();
    double heightStart_ = std::numeric_limits<double>::quiet_NaN();
    double widthMax_ = std::numeric_limits<double>::quiet_NaN();
    double heightMax_ = std::numeric_limits<double>::quiet_NaN();
    int releaseFrame_ = 0;
    bool removeOnEndContentFrame_ = false;
    bool stopOnEndContentFrame_ = false;
    bool playContent_ = false;
    bool playFromRandomFrame_ = false;
    int frame_ = 0;
    int frameStart_ = 0;
    int frameEnd_ = 0;
    std::weak_ptr<CompositeView> compositeRoot_;
    std::vector<std::shared_ptr<GameParticle>> arrParticles_;
    bool needRemoveIfOutOfStage_ = true;
    double expDistCurrent_ = 0;
    std::string soundRemoveId_;
    bool removePhBodyAfterRemovedJoints_ = true;
    bool isTeleporting_ = false;
    bool closeTp_ = false;
    double explosionPower_ = std::numeric_limits<double>::quiet_NaN();
    Bodies arrBodies_;
    platform::display::Point pOffSet_;
    Joints angleJoints_, weldJoints_, pivotJoints_, distanceJoints_;
    bool destroyed_ = false;
};
