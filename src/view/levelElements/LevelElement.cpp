/*
 * Runs the shared life of a level element, from the sizes and frames set in create to the one-time
 * teardown in destroy. create lets CompositeView build the view first, then takes start sizes from
 * the record, measures the picture and resets the frame range. For a record whose form is
 * composite it also links the marked parts to this root. setFrame and setIncludeForce both drive
 * the same content clip.
 */
#include "view/levelElements/LevelElement.h"

#include "model/ILevelElementModel.h"
#include "platform/display/MovieClip.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/WeldJoint.h"
#include "utils/GameUtils.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"
#include "view/particles/GameParticle.h"

namespace {
// Rejects NaN, infinity and zero, so such a record value leaves the start size as it was; a
// negative size passes.
bool usableSize(double v) {
    return std::isfinite(v) && v != 0;
}
}  // namespace

// The record is read through this->aModel() because the parameter of that name has already been
// moved from. It is null when the model is absent or of another type.
LevelElement::LevelElement(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController)
    : CompositeView(std::move(aModel), std::move(aController)),
      record_(std::dynamic_pointer_cast<ILevelElementModel>(this->aModel())) {
    setIsPhysicsObject(true);
}

LevelElement::~LevelElement() = default;

void LevelElement::create(bool addToStage, platform::display::Sprite* ownContainer) {
    CompositeView::create(addToStage, ownContainer);
    if (auto record = elementModel()) {
        if (usableSize(record->widthCreated()))
            widthStart_ = record->widthCreated();
        if (usableSize(record->heightCreated()))
            heightStart_ = record->heightCreated();
    }
    widthMax_ = GameUtils::getWidthAfterRot(*this);
    heightMax_ = GameUtils::getHeightAfterRot(*this);
    frame_ = 0;
    frameStart_ = 0;
    // One past the last frame that setFrame can show: a clip of 5 frames gives 5, while its
    // indices run from 0 to 4.
    frameEnd_ = content() ? content()->numFrames() : 0;
    auto record = elementModel();
    // Only parts present and marked by now get the root; they hold it weakly, so parent and child
    // do not keep each other alive.
    if (record && record->form() == "composite") {
        auto self = std::static_pointer_cast<CompositeView>(shared_from_this());
        for (auto& child : getAllChildren())
            if (auto part = std::dynamic_pointer_cast<LevelElement>(child); part && part->isCompositePart())
                part->setCompositeRoot(self);
    }
}

void LevelElement::destroy(bool removeFromStage) {
    if (!destroyed_) {
        // Set before the teardown steps, so a nested destroy call skips them.
        destroyed_ = true;
        stopParticles();
        // The local copy keeps the adapter alive through its own destroy, even if adapter_ is
        // replaced meanwhile.
        if (auto adapter = adapter_)
            adapter->destroy();
        setIncludeForce(false);
    }
    // Destroys the children (once: the list is then empty) and leaves the bus.
    CompositeView::destroy(removeFromStage);
}

void LevelElement::stopParticles() {
    // Iterates over a copy, so a particle's destroy may change arrParticles_ without breaking the
    // loop.
    const auto particles = arrParticles_;
    for (const auto& p : particles)
        if (p)
            p->destroy(false);
}

void LevelElement::setFrame(int frame) {
    frame_ = frame;
    if (auto clip = content(); clip && frame >= 0 && frame < clip->numFrames())
        clip->setCurrentFrame(frame);
}

// Moves the clip directly and leaves the frame_ counter unchanged.
void LevelElement::setIncludeForce(bool v) {
    includeForce_ = v;
    if (auto clip = content(); clip && clip->numFrames() > 1)
        clip->setCurrentFrame(v ? 1 : 0);
}

void LevelElement::addConstraintToCompositeChildren(const std::shared_ptr<platform::physics::Joint>& joint) {
    auto record = elementModel();
    if (!joint || !record || record->form() != "composite")
        return;
    for (auto& child : getAllChildren()) {
        auto part = std::dynamic_pointer_cast<LevelElement>(child);
        if (!part)
            continue;
        // The first matching kind decides the list, and all parts share the one joint object; a
        // joint of another kind is dropped.
        if (std::dynamic_pointer_cast<platform::physics::AngleJoint>(joint))
            part->angleJoints_.push_back(joint);
        else if (std::dynamic_pointer_cast<platform::physics::WeldJoint>(joint))
            part->weldJoints_.push_back(joint);
        else if (std::dynamic_pointer_cast<platform::physics::PivotJoint>(joint))
            part->pivotJoints_.push_back(joint);
        else if (std::dynamic_pointer_cast<platform::physics::DistanceJoint>(joint))
            part->distanceJoints_.push_back(joint);
    }
}
