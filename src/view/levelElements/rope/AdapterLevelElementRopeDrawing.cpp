// The drawing half of the rope's adapter: the curve of pieces through the segments and the end clips.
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

}  // namespace

std::vector<std::size_t> AdapterLevelElementRope::controlIndices(std::size_t segments) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < segments; i += kControlStride) out.push_back(i);
    if (segments > 0 && out.back() != segments - 1)
        out.push_back(segments - 1);
    return out;
}

std::vector<AdapterLevelElementRope::Point> AdapterLevelElementRope::getBodysPoints() const {
    std::vector<Point> points;
    for (std::size_t i : controlIndices(arrRoreSegments_.size())) {
        const Point p = arrRoreSegments_[i]->position();
        points.push_back({rounded(p.x), rounded(p.y - PhysicsWorldModel::SPACE_Y_OFFSET)});
    }
    return points;
}

std::shared_ptr<RopePeace> AdapterLevelElementRope::makePiece(std::uint32_t colour) const {
    auto piece = std::make_shared<RopePeace>(PIECE_SIZE, PIECE_SIZE, colour);
    piece->create(true);
    return piece;
}

void AdapterLevelElementRope::turnPieces(const std::vector<std::shared_ptr<RopePeace>>& pieces,
                                         const std::vector<Point>& points) {
    const std::size_t n = std::min(pieces.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        // Toward the next point; the curve's last point looks back at the one before it.
        const Point& q = i + 1 < points.size() ? points[i + 1] : points[i == 0 ? 0 : i - 1];
        pieces[i]->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
        pieces[i]->setRotation(static_cast<float>(std::atan2(q.y - p.y, q.x - p.x)));
    }
}

void AdapterLevelElementRope::createBezierQuades() {
    arrPoints_ = CatmullRom::spline(getBodysPoints(), false, kIterations, kStepLength);
    for (std::size_t k = 0; k < arrPoints_.size(); ++k)
        arrRopeQuades_.push_back(makePiece((k / COLOUR_RUN) % 2 == 0 ? LIGHT_COLOUR : DARK_COLOUR));
    turnPieces(arrRopeQuades_, arrPoints_);
    ropeCoonectStart_ = std::make_shared<LevelElementRopeConnect>();
    ropeCoonectStart_->create(true);
    ropeCoonectEnd_ = std::make_shared<LevelElementRopeConnect>();
    ropeCoonectEnd_->create(true);
}

bool AdapterLevelElementRope::updateRopeQuades() {
    auto controls = getBodysPoints();
    // A rope at rest lies where it was laid: the same control points give the same curve and pieces.
    if (!disconnected_ && laid_ && controls == laidControls_)
        return true;
    arrPoints_ = CatmullRom::spline(controls, false, kIterations, kStepLength);
    if (disconnected_)
        return removeByAlphaQuades();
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
    turnPieces(arrRopeQuades_, arrPoints_);
    laidControls_ = std::move(controls);
    laid_ = true;
    return true;
}

bool AdapterLevelElementRope::removeByAlphaQuades() {
    std::vector<std::shared_ptr<RopePeace>> kept;
    for (const auto& piece : arrRopeQuades_) {
        piece->setOpacity(piece->opacity() - FADE_STEP);
        if (piece->opacity() <= 0)
            piece->destroy(true);
        else
            kept.push_back(piece);
    }
    arrRopeQuades_ = std::move(kept);
    if (!arrRopeQuades_.empty())
        return true;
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
                // Off the curve now: the next tick lays the pieces again.
                laid_ = false;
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
    const int from = parent->getChildIndex(ropeCoonectEnd_.get());
    const int at = parent->getChildIndex(last.get());
    parent->setChildIndex(ropeCoonectEnd_.get(), from > at ? at + 1 : at);
}

void AdapterLevelElementRope::removeConnectors() {
    for (const auto& clip : {ropeCoonectStart_, ropeCoonectEnd_})
        if (present(clip))
            clip->destroy(true);
}
