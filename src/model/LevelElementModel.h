/*
 * Keeps the settings from which an element's bodies and picture are built, as values behind
 * getters and setters. The plain setters store what they get without checking it. The reaction
 * names and the filter groups have no fields of their own: they live in two ReactionGroups
 * objects, one for collisions and one for sensors, and the list accessors forward to them. The
 * physics world model reads the record while it makes a body, so a later change here does not by
 * itself alter a body already made.
 */
#pragma once

#include <limits>

#include "model/ILevelElementModel.h"
#include "model/Model.h"

// The element record of one level element (see ILevelElementModel). A new record holds scales 1 and 1,
// false flags, 0 for across, connectToChain and expDist, the point (0, 0), the default filter, the
// engine's default material, a static body type, empty texts and lists, and unset (NaN) rotation and
// created size. It ignores notifications and is never registered with the bus.
class LevelElementModel : public Model, public ILevelElementModel {
  public:
    platform::physics::BodyType phType() const override { return phType_; }
    void setPhType(platform::physics::BodyType v) override { phType_ = v; }
    const std::string& id() const override { return id_; }
    void setId(std::string v) override { id_ = std::move(v); }
    const std::string& form() const override { return form_; }
    void setForm(std::string v) override { form_ = std::move(v); }
    const platform::physics::Material& material() const override { return material_; }
    void setMaterial(const platform::physics::Material& v) override { material_ = v; }
    const platform::physics::Filter& collisFilter() const override { return collisFilter_; }
    void setCollisFilter(const platform::physics::Filter& v) override { collisFilter_ = v; }
    // Returned by value, unlike the texts and the material, so changing the result does not move
    // the record.
    platform::display::Point position() const override { return position_; }
    void setPosition(platform::display::Point p) override;
    double rotationCreated() const override { return rotationCreated_; }
    void setRotationCreated(double radians) override;
    double scaleYcreated() const override { return scaleYcreated_; }
    void setScaleYcreated(double v) override;
    double scaleXcreated() const override { return scaleXcreated_; }
    void setScaleXcreated(double v) override;
    bool alignNeed() const override { return alignNeed_; }
    void setAlignNeed(bool v) override { alignNeed_ = v; }
    bool correctPos() const override { return correctPos_; }
    void setCorrectPos(bool v) override { correctPos_ = v; }
    // Read from the same object that collisionReactionGroups() hands out, so the names and the
    // groups cannot drift apart from it.
    const std::vector<std::string>& arrCollisionReactions() const override { return collision_.reactions(); }
    void setArrCollisionReactions(std::vector<std::string> v) override {
        collision_.setReactions(std::move(v));
    }
    const std::string& forceType() const override { return forceType_; }
    void setForceType(std::string v) override { forceType_ = std::move(v); }
    const std::vector<std::string>& arrSensorReactions() const override { return sensor_.reactions(); }
    void setArrSensorReactions(std::vector<std::string> v) override { sensor_.setReactions(std::move(v)); }
    const std::vector<ElementGroup>& arrFilterCollisionGroups() const override { return collision_.groups(); }
    void setArrFilterCollisionGroups(std::vector<ElementGroup> v) override {
        collision_.setGroups(std::move(v));
    }
    const std::vector<ElementGroup>& arrFilterSensorGroups() const override { return sensor_.groups(); }
    void setArrFilterSensorGroups(std::vector<ElementGroup> v) override { sensor_.setGroups(std::move(v)); }
    // Gives writable access: a change made through this reference needs no setter call and shows
    // in the two collision lists as well.
    ReactionGroups& collisionReactionGroups() override { return collision_; }
    const ReactionGroups& collisionReactionGroups() const override { return collision_; }
    ReactionGroups& sensorReactionGroups() override { return sensor_; }
    const ReactionGroups& sensorReactionGroups() const override { return sensor_; }
    const std::string& jointSide() const override { return jointSide_; }
    void setJointSide(std::string v) override { jointSide_ = std::move(v); }
    double heightCreated() const override { return heightCreated_; }
    void setHeightCreated(double v) override;
    double widthCreated() const override { return widthCreated_; }
    void setWidthCreated(double v) override;
    int across() const override { return across_; }
    void setAcross(int v) override { across_ = v; }
    int connectToChain() const override { return connectToChain_; }
    void setConnectToChain(int v) override { connectToChain_ = v; }
    double expDist() const override { return expDist_; }
    void setExpDist(double v) override { expDist_ = v; }

    void copy(const ILevelElementModel* templ) override;

  private:
    // NaN is unequal to everything, itself included, so an unset value has to be tested with
    // std::isnan or std::isfinite; a comparison with kUnset is false even for an unset field.
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    platform::physics::BodyType phType_ = platform::physics::BodyType::Static;
    std::string id_;
    std::string form_;
    platform::physics::Material material_;
    platform::physics::Filter collisFilter_;
    platform::display::Point position_;
    // In radians. While it is unset, the physics world model builds the body at angle 0 and leaves
    // the picture's rotation alone.
    double rotationCreated_ = kUnset;
    double scaleYcreated_ = 1;
    double scaleXcreated_ = 1;
    // When set, the body's shape is shifted so that its centroid is the origin, and the body is
    // then moved to match the turned box.
    bool alignNeed_ = false;
    // When set, the position is taken as a corner, and half of the start size is added to reach
    // the centre.
    bool correctPos_ = false;
    ReactionGroups collision_;
    std::string forceType_;
    ReactionGroups sensor_;
    std::string jointSide_;
    double heightCreated_ = kUnset;
    double widthCreated_ = kUnset;
    // Handed to the shape's sensor switch when the body is built.
    int across_ = 0;
    int connectToChain_ = 0;
    double expDist_ = 0;
};
