/*
 * Drives the resizing blocks one picture frame at a time. initSettings reads the frame count and
 * lets the kind prepare itself; activateElement computes the kind's steps and sets startResize_;
 * each tick then runs one step until the kind calls endResize, which sets the direction for the
 * next tap. Boxes and rectangles ask for the final body size at every step, while circles change
 * the radius step by step.
 */
#include "view/levelElements/settings/AdapterLevelElementResizable.h"

#include "model/PhysicsWorldModel.h"
#include "platform/display/MovieClip.h"
#include "platform/physics/Body.h"
#include "utils/EffectSounds.h"
#include "utils/GameUtils.h"
#include "view/levelElements/LevelElement.h"

namespace {
using Point = platform::display::Point;

bool unset(double v) {
    return std::isnan(v) || v == 0;
}

Point at(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

void moveBy(LevelElement& el, double dx, double dy) {
    el.setX(static_cast<float>(el.x() + dx));
    el.setY(static_cast<float>(el.y() + dy));
}

// The element moved by minus its pivot, the pivot then (0, 0).
void dropPivot(LevelElement& el) {
    // The move has to come first, as it reads the pivot that the next line clears.
    moveBy(el, -el.pivotX(), -el.pivotY());
    el.setPivot(0, 0);
}

std::shared_ptr<platform::physics::Body> mainBody(const LevelElement& el) {
    return el.arrBodies().empty() ? nullptr : el.arrBodies().front();
}
}  // namespace

// --- shared ---

void AdapterLevelElementResizable::initSettings() {
    auto el = levelElement();
    if (!el)
        return;
    frame_ = el->frame();
    // No picture gives 0 frames, and activateElement then refuses to start, which also keeps the
    // divisions by frames_ away from 0.
    frames_ = el->content() ? el->content()->numFrames() : 0;
    lastFrame_ = frames_ - 1;
    prepare(*el);
    if (el->id().find("_on") != std::string::npos) {
        // Starting at the last frame leaves the growth only its final picture to show; init_ mutes
        // that one start.
        frame_ = lastFrame_;
        init_ = true;
        activateElement();
    }
}

void AdapterLevelElementResizable::activateElement() {
    auto el = levelElement();
    if (!el)
        return;
    body_ = mainBody(*el);
    if (unset(firstPivotX_) || unset(firstPivotY_)) {
        firstPivotX_ = el->pivotX();
        firstPivotY_ = el->pivotY();
    }
    if (!body_ || startResize_ || frames_ <= 0)
        return;
    computeSteps(*el);
    startResize_ = true;
    if (init_)
        init_ = false;
    else
        EffectSounds::play(isIncreases_ ? "AssetSound14" : "AssetSound18");
}

void AdapterLevelElementResizable::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    auto el = levelElement();
    if (!el || isDestroyed() || !startResize_)
        return;
    // The parameter hides the method of the same name, hence this->.
    this->step(*el);
}

void AdapterLevelElementResizable::restorePivot(LevelElement& el) {
    el.setPivot(static_cast<float>(firstPivotX_), static_cast<float>(firstPivotY_));
}

// --- boxes ---

void AdapterLevelElementResizableBox::prepare(LevelElement& el) {
    el.setPivotX(static_cast<float>(el.widthStart() / 4));
    // Each call shifts the body again, so this must run once per block: a start size of 60 x 40
    // moves it by (-30, -20).
    if (auto body = mainBody(el)) {
        body->setPosition(body->position() +
                          platform::physics::Vec2{-el.widthStart() / 2, -el.heightStart() / 2});
        body->setMovementLocked(true);
        body->setRotationLocked(true);
    }
}

void AdapterLevelElementResizableBox::computeSteps(LevelElement& el) {
    const double w1 = el.widthMax(), w0 = el.widthStart();
    // With widths 120 and 60 and 10 frames: 1.2 * 60 / 10 = 7.2, so the x offset per tick is 7.2 /
    // 2.4 = 3.
    percW_ = (w1 / 100 * (w1 - w0)) / frames_;
}

void AdapterLevelElementResizableBox::step(LevelElement& el) {
    auto world = phWorldModel();
    body_ = mainBody(el);
    if (!world || !body_)
        return;
    // With that 3 and 10 frames, growing from frame 0 passes -3 nine times and 0 on the last tick;
    // shrinking passes +3 ten times and, on an extra tick, -3, so the x offsets of a full cycle
    // cancel out.
    if (isIncreases_) {
        el.setFrame(frame_);
        ++frame_;
        Point off = at(-percW_ / 2.4, 0);
        if (frame_ > lastFrame_) {
            endResize(false, lastFrame_);
            off = {};
        }
        world->correctSizeBox(body_, el.widthMax() - 2, el.heightMax() - 2, off);
        dropPivot(el);
    } else {
        Point off;
        if (frame_ >= 0) {
            el.setFrame(frame_);
            --frame_;
            off = at(percW_ / 2.4, (el.height() - el.heightStart()) / frames_);
        } else {
            endResize(true, 0);
            off = at(-percW_ / 2.4, 0);
        }
        world->correctSizeBox(body_, el.widthStart(), el.heightStart(), off);
        restorePivot(el);
    }
}

// --- rectangles ---

void AdapterLevelElementResizableRect::prepare(LevelElement& el) {
    el.setPivotX(static_cast<float>(el.widthMax() / 2 - el.widthStart() / 2));
    if (auto body = mainBody(el)) {
        body->setPosition(body->position() +
                          platform::physics::Vec2{-el.widthStart() / 2, -el.heightStart() / 2});
        body->setMovementLocked(true);
        body->setRotationLocked(true);
    }
}

void AdapterLevelElementResizableRect::step(LevelElement& el) {
    auto world = phWorldModel();
    body_ = mainBody(el);
    if (!world || !body_)
        return;
    // The shares come from the size shown before this tick's frame change. With 110 x 70 shown, a
    // start size of 60 x 40 and 10 frames they are 5 and 3: growing passes the offset (-2.5, 0),
    // shrinking (1, 2).
    const double sW = (el.width() - el.widthStart()) / frames_;
    const double sH = (el.height() - el.heightStart()) / frames_;
    if (isIncreases_) {
        el.setFrame(frame_);
        ++frame_;
        if (frame_ > lastFrame_)
            endResize(false, lastFrame_);
        world->correctSizeRect(body_, el.widthMax() - 2, el.heightMax() - 2, at(-sW / 2, 0));
        dropPivot(el);
    } else {
        if (frame_ >= 0) {
            el.setFrame(frame_);
            --frame_;
        } else {
            endResize(true, 0);
        }
        world->correctSizeRect(body_, el.widthStart(), el.heightStart(), at(sW / 2 - 1.5, sH / 1.5));
        restorePivot(el);
    }
}

// --- circles ---

void AdapterLevelElementResizableCircle::prepare(LevelElement& el) {
    el.setPivot(static_cast<float>(el.widthMax() / 2), static_cast<float>(el.heightMax() / 2));
}

void AdapterLevelElementResizableCircle::computeSteps(LevelElement& el) {
    double r = GameUtils::getWidthAfterRot(el) / 2;
    if (!std::isfinite(r) || r <= 0)
        r = el.widthMax() / 2;
    // For r = 50, a start width of 60 and 10 frames: g = 1 * 40, so radiusMin_ is 10 and percR_ is
    // 4. Both maxima are overwritten with the diameter, so a later fallback reads that.
    radiusMax_ = r;
    el.setWidthMax(2 * r);
    el.setHeightMax(2 * r);
    const double g = (2 * r / 100) * (2 * r - el.widthStart());
    radiusMin_ = r - g;
    percR_ = g / frames_;
}

void AdapterLevelElementResizableCircle::step(LevelElement& el) {
    auto world = phWorldModel();
    if (!world || !body_)
        return;
    if (isIncreases_) {
        if (frame_ <= lastFrame_) {
            el.setFrame(frame_);
            ++frame_;
            // frame_ has already moved on: with radiusMax_ 50 and steps of 4, the first of 10
            // frames gets 50 - 4 * 8 = 18.
            world->correctSizeCircle(body_, radiusMax_ - percR_ * (lastFrame_ - frame_));
            moveBy(el, percR_ / 2, -percR_ / 2);
        } else {
            endResize(false, lastFrame_);
        }
    } else {
        if (frame_ >= 0) {
            el.setFrame(frame_);
            --frame_;
            world->correctSizeCircle(body_, radiusMin_ + percR_ * frame_);
        } else {
            restorePivot(el);
            endResize(true, 0);
        }
    }
}
