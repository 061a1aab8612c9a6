// The drawing half of the rope's adapter: the curve of pieces through the segments and the end clips.
#include <algorithm>
#include <cmath>

#include "geom/CatmullRom.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/Sprite.h"
#include "platform/physics/Body.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/rope/AdapterLevelElementRope.h"
#include "view/levelElements/rope/LevelElementRopeConnect.h"
#include "view/levelElements/rope/RopePeace.h"

namespace {

constexpr int kControlStride = 3;
constexpr int kIterations = 8;
constexpr int kStepLength = 2;

// Rounded to the nearest whole number, halves upward.
double rounded(double v) {
    return std::floor(v + 0.5);
}

bool present(const std::shared_ptr<LevelElementRopeConnect>& clip) {
    return clip && !clip->isDead() && clip->parent();
}

// Calls `visit` with the index of each segment that feeds the curve, in order: every third and the last.
template <typename Visit>
void forEachControlIndex(std::size_t segments, Visit&& visit) {
    for (std::size_t i = 0; i < segments; i += kControlStride) visit(i);
    if (segments > 0 && (segments - 1) % kControlStride != 0)
        visit(segments - 1);
}

}  // namespace

std::vector<std::size_t> AdapterLevelElementRope::controlIndices(std::size_t segments) {
    std::vector<std::size_t> out;
    forEachControlIndex(segments, [&](std::size_t i) { out.push_back(i); });
    return out;
}

void AdapterLevelElementRope::getBodysPoints() {
    controls_.clear();
    forEachControlIndex(arrRoreSegments_.size(), [&](std::size_t i) {
        const Point p = arrRoreSegments_[i]->position();
        controls_.push_back({rounded(p.x), rounded(p.y - PhysicsWorldModel::SPACE_Y_OFFSET)});
    });
}

void AdapterLevelElementRope::layCurve() {
    const std::size_t n = controls_.size();
    const std::size_t spans = n == 0 ? 0 : n - 1;
    // Without a loop the first and last control points are repeated: span s is framed by the extended
    // points s .. s + 3 and runs from s + 1 to s + 2.
    auto extended = [](const std::vector<Point>& list, std::size_t k) -> const Point& {
        return k == 0 ? list.front() : k > list.size() ? list.back() : list[k - 1];
    };
    // Span s of the old curve, where there is one, framed by the same four points, has the same points.
    const std::size_t oldSpans = spanStarts_.empty() ? 0 : spanStarts_.size() - 1;
    spareCurve_.clear();
    spareStarts_.clear();
    for (std::size_t s = 0; s < spans; ++s) {
        spareStarts_.push_back(spareCurve_.size());
        bool kept = s < oldSpans;
        for (std::size_t k = s; kept && k < s + 4; ++k)
            kept = extended(controls_, k) == extended(curveControls_, k);
        if (kept)
            spareCurve_.insert(spareCurve_.end(),
                               arrPoints_.begin() + static_cast<std::ptrdiff_t>(spanStarts_[s]),
                               arrPoints_.begin() + static_cast<std::ptrdiff_t>(spanStarts_[s + 1]));
        else
            CatmullRom::appendSpan(extended(controls_, s), extended(controls_, s + 1),
                                   extended(controls_, s + 2), extended(controls_, s + 3), kIterations,
                                   kStepLength, spareCurve_);
    }
    if (spans > 0) {
        spareStarts_.push_back(spareCurve_.size());
        spareCurve_.push_back(controls_.back());
    }
    arrPoints_.swap(spareCurve_);
    spanStarts_.swap(spareStarts_);
    curveControls_ = controls_;
}

platform::display::DisplayObject* AdapterLevelElementRope::fieldOfPieces() const {
    return arrRopeQuades_.empty() ? nullptr : arrRopeQuades_.front()->parent();
}

std::shared_ptr<RopePeace> AdapterLevelElementRope::makePiece(std::uint32_t colour) const {
    auto piece = std::make_shared<RopePeace>(PIECE_SIZE, PIECE_SIZE, colour);
    piece->create(true);
    return piece;
}

void AdapterLevelElementRope::turnPieces(const std::vector<Point>& old, std::size_t onOld) {
    const std::vector<Point>& points = arrPoints_;
    // Toward the next point; the curve's last point looks back at the one before it.
    auto lookAt = [](const std::vector<Point>& list, std::size_t i) -> const Point& {
        return list[i + 1 < list.size() ? i + 1 : (i == 0 ? 0 : i - 1)];
    };
    const std::size_t n = std::min(arrRopeQuades_.size(), points.size());
    const std::size_t unmoved = std::min(onOld, old.size());
    // The pieces lie on the play field: it passes their changes up the tree once.
    const platform::display::DisplayObject::ChildChanges batch(fieldOfPieces());
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const Point& q = lookAt(points, i);
        if (i < unmoved && p == old[i] && q == lookAt(old, i))
            continue;
        // Turned toward q: its angle is worked out only if something reads it.
        arrRopeQuades_[i]->setPositionAndDirection(static_cast<float>(p.x), static_cast<float>(p.y),
                                                   q.x - p.x, q.y - p.y);
    }
}

void AdapterLevelElementRope::createBezierQuades() {
    getBodysPoints();
    layCurve();
    for (std::size_t k = 0; k < arrPoints_.size(); ++k)
        arrRopeQuades_.push_back(makePiece((k / COLOUR_RUN) % 2 == 0 ? LIGHT_COLOUR : DARK_COLOUR));
    turnPieces(spareCurve_, 0);
    ropeCoonectStart_ = std::make_shared<LevelElementRopeConnect>();
    ropeCoonectStart_->create(true);
    ropeCoonectEnd_ = std::make_shared<LevelElementRopeConnect>();
    ropeCoonectEnd_->create(true);
}

bool AdapterLevelElementRope::updateRopeQuades() {
    getBodysPoints();
    // The same control points give the same curve: a rope at rest is neither laid nor placed again.
    const bool moved = controls_ != curveControls_;
    if (moved)
        layCurve();
    if (disconnected_)
        return removeByAlphaQuades();
    if (!moved) {
        if (firstOffCurve_ && !arrRopeQuades_.empty() && !arrPoints_.empty())
            arrRopeQuades_.front()->setPosition(static_cast<float>(arrPoints_.front().x),
                                                static_cast<float>(arrPoints_.front().y));
        firstOffCurve_ = false;
        return true;
    }
    // The pieces lie along the curve before this one; once the first was pulled onto the hook, all are
    // placed.
    std::size_t onOld = arrRopeQuades_.size();
    if (firstOffCurve_)
        onOld = 0;
    firstOffCurve_ = false;
    if (arrPoints_.size() > arrRopeQuades_.size()) {
        // Pieces for the new points, but none for the curve's last point.
        while (arrRopeQuades_.size() + 1 < arrPoints_.size())
            arrRopeQuades_.push_back(makePiece(DARK_COLOUR));
    } else {
        while (arrRopeQuades_.size() > arrPoints_.size()) {
            arrRopeQuades_.back()->destroy(true);
            arrRopeQuades_.pop_back();
        }
    }
    turnPieces(spareCurve_, onOld);
    return true;
}

bool AdapterLevelElementRope::removeByAlphaQuades() {
    // No piece is added once the rope is disconnected and all were opaque till then: they fade alike, and
    // go together on the tick their opacity reaches 0, without being made transparent first.
    fadeOpacity_ = std::clamp(fadeOpacity_ - FADE_STEP, 0.0, 1.0);
    if (fadeOpacity_ > 0 && !arrRopeQuades_.empty()) {
        const platform::display::DisplayObject::ChildChanges batch(fieldOfPieces());
        for (const auto& piece : arrRopeQuades_) piece->setOpacity(fadeOpacity_);
        return true;
    }
    const auto pieces = std::move(arrRopeQuades_);
    arrRopeQuades_.clear();
    for (const auto& piece : pieces) piece->destroy(true);
    destroy();
    return false;
}

void AdapterLevelElementRope::setConnectors() {
    if (arrRopeQuades_.size() < 2 || !present(ropeCoonectStart_) || !present(ropeCoonectEnd_))
        return;
    const auto& first = arrRopeQuades_.front();
    if (!ropeCoonectStart_->isOnPosition()) {
        if (firstConBody_)
            if (auto hook = staticLe()) {
                first->setPosition(hook->x() + hook->width() / 2, hook->y() + hook->height() / 2);
                // Off the curve now: the next update puts it back.
                firstOffCurve_ = true;
            }
        ropeCoonectStart_->placeAt(first->x(), first->y());
        if (isFirstStatic_)
            ropeCoonectStart_->setIsOnPosition(true);
    }
    if (!lastConBody_ || arrPoints_.empty())
        return;
    ropeCoonectEnd_->placeAt(static_cast<float>(arrPoints_.back().x),
                             static_cast<float>(arrPoints_.back().y));
    // Drawn just above the last piece.
    auto* parent = ropeCoonectEnd_->parent();
    const auto& last = arrRopeQuades_.back();
    if (!parent || last->parent() != parent)
        return;
    // Already there, where it was put last: the play field's children need no search.
    if (endClipIndex_ > 0 && parent->getChildAt(endClipIndex_) == ropeCoonectEnd_.get() &&
        parent->getChildAt(endClipIndex_ - 1) == last.get())
        return;
    const int from = parent->getChildIndex(ropeCoonectEnd_.get());
    const int at = parent->getChildIndex(last.get());
    parent->setChildIndex(ropeCoonectEnd_.get(), from > at ? at + 1 : at);
    endClipIndex_ = parent->getChildIndex(ropeCoonectEnd_.get());
}

void AdapterLevelElementRope::removeConnectors() {
    for (const auto& clip : {ropeCoonectStart_, ropeCoonectEnd_})
        if (present(clip))
            clip->destroy(true);
}
