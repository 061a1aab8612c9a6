/*
 * Guards the numbers of an element record and copies one record into another. Positions and scales
 * must always be usable, so a value that is not finite is logged and dropped; rotation and size
 * may be unknown, so there it is stored as NaN. The copy writes the fields directly.
 */
#include "model/LevelElementModel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "tavril/VelmoraGameFramework.h"

namespace {

void refuse(const std::string& id, const char* what) {
    VelmoraGameFramework::instance().log(
        {"Warning. LevelElementModel '" + id + "': " + what + " is not a number; it stays as it was"});
}

// A size or rotation that is not finite counts as not given.
double finiteOrUnset(double v) {
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void LevelElementModel::setPosition(platform::display::Point p) {
    // Both coordinates are tested before anything is written, so a point with one bad coordinate
    // does not move the record halfway.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        refuse(id_, "the position");
        return;
    }
    position_ = p;
}

void LevelElementModel::setRotationCreated(double radians) {
    // Infinity becomes NaN here, so readers need only one test for an unset rotation.
    rotationCreated_ = finiteOrUnset(radians);
}

void LevelElementModel::setScaleYcreated(double v) {
    if (!std::isfinite(v)) {
        refuse(id_, "the scale y");
        return;
    }
    scaleYcreated_ = v;
}

void LevelElementModel::setScaleXcreated(double v) {
    if (!std::isfinite(v)) {
        refuse(id_, "the scale x");
        return;
    }
    scaleXcreated_ = v;
}

void LevelElementModel::setHeightCreated(double v) {
    heightCreated_ = finiteOrUnset(v);
}

void LevelElementModel::setWidthCreated(double v) {
    widthCreated_ = finiteOrUnset(v);
}

void LevelElementModel::copy(const ILevelElementModel* templ) {
    if (!templ)
        return;
    // Every value is taken by value: the position point and the lists are this record's own, so writing
    // them never reaches the template or another copy.
    id_ = templ->id();
    phType_ = templ->phType();
    form_ = templ->form();
    material_ = templ->material();
    position_ = templ->position();
    // An unset rotation passes on as NaN, and the record can be given its own later.
    rotationCreated_ = templ->rotationCreated();
    scaleXcreated_ = templ->scaleXcreated();
    scaleYcreated_ = templ->scaleYcreated();
    alignNeed_ = templ->alignNeed();
    correctPos_ = templ->correctPos();
    collisFilter_ = templ->collisFilter();
    // Each assignment takes the groups together with the reactions matched last.
    collision_ = templ->collisionReactionGroups();
    sensor_ = templ->sensorReactionGroups();
    forceType_ = templ->forceType();
    jointSide_ = templ->jointSide();
    across_ = templ->across();
    connectToChain_ = templ->connectToChain();
    expDist_ = templ->expDist();
}
