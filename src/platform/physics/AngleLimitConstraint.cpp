#include "platform/physics/AngleLimitConstraint.h"

#include <chipmunk/chipmunk.h>
// The engine's inner header declares its functions without C linkage for C++.
extern "C" {
#include <chipmunk/chipmunk_private.h>
}

#include <cmath>
#include <cstdlib>

namespace platform::physics {
namespace {

// Laid out with the engine's constraint first, as the engine's own joints are, so that the engine can
// handle it through a cpConstraint pointer.
struct AngleLimit {
    cpConstraint constraint;
    cpFloat min;
    cpFloat max;
    cpFloat ratio;
    cpFloat massFactor;  // 1 / effective inverse moment; 0 when nothing can turn
    cpFloat bias;
    cpFloat accumulated;
    // The bias coefficient for the last error bias and step length: the same every substep of a play,
    // and a power to work out.
    cpFloat biasFor;  // NAN until the first substep
    cpFloat biasDt;
    cpFloat biasCoef;
};

cpFloat biasCoefficient(AngleLimit* joint, cpFloat errorBias, cpFloat dt) {
    if (errorBias != joint->biasFor || dt != joint->biasDt) {
        joint->biasFor = errorBias;
        joint->biasDt = dt;
        joint->biasCoef = bias_coef(errorBias, dt);
    }
    return joint->biasCoef;
}

AngleLimit* limitOf(cpConstraint* constraint) {
    return reinterpret_cast<AngleLimit*>(constraint);
}

void preStep(cpConstraint* constraint, cpFloat dt) {
    AngleLimit* joint = limitOf(constraint);
    const cpBody* a = constraint->a;
    const cpBody* b = constraint->b;
    const cpFloat value = joint->ratio * b->a - a->a;
    cpFloat error = 0.0;
    if (value > joint->max) {
        error = joint->max - value;
    } else if (value < joint->min) {
        error = joint->min - value;
    }
    const cpFloat inverse = a->i_inv + joint->ratio * joint->ratio * b->i_inv;
    joint->massFactor = inverse > 0.0 ? 1.0 / inverse : 0.0;
    const cpFloat maxBias = constraint->maxBias;
    joint->bias =
        cpfclamp(-biasCoefficient(joint, constraint->errorBias, dt) * error / dt, -maxBias, maxBias);
    if (joint->bias == 0.0) {
        joint->accumulated = 0.0;
    }
}

void applyTurn(cpConstraint* constraint, cpFloat j) {
    const AngleLimit* joint = limitOf(constraint);
    constraint->a->w -= j * constraint->a->i_inv;
    constraint->b->w += joint->ratio * j * constraint->b->i_inv;
}

void applyCachedImpulse(cpConstraint* constraint, cpFloat dtCoef) {
    applyTurn(constraint, limitOf(constraint)->accumulated * dtCoef);
}

void applyImpulse(cpConstraint* constraint, cpFloat dt) {
    AngleLimit* joint = limitOf(constraint);
    if (joint->bias == 0.0 || joint->massFactor == 0.0) {
        return;
    }
    const cpFloat relative = joint->ratio * constraint->b->w - constraint->a->w;
    const cpFloat jMax = constraint->maxForce * dt;
    cpFloat j = -(joint->bias + relative) * joint->massFactor;
    const cpFloat old = joint->accumulated;
    joint->accumulated = joint->bias < 0.0 ? cpfclamp(old + j, 0.0, jMax) : cpfclamp(old + j, -jMax, 0.0);
    j = joint->accumulated - old;
    applyTurn(constraint, j);
}

cpFloat getImpulse(cpConstraint* constraint) {
    return cpfabs(limitOf(constraint)->accumulated);
}

const cpConstraintClass kAngleLimitClass = {preStep, applyCachedImpulse, applyImpulse, getImpulse};

}  // namespace

cpConstraint* AngleLimitConstraint::create(cpBody* a, cpBody* b, double min, double max, double ratio) {
    auto* joint = static_cast<AngleLimit*>(std::calloc(1, sizeof(AngleLimit)));
    cpConstraintInit(&joint->constraint, &kAngleLimitClass, a, b);
    joint->biasFor = NAN;
    joint->biasDt = NAN;
    joint->min = min;
    joint->max = max;
    joint->ratio = ratio;
    return &joint->constraint;
}

}  // namespace platform::physics
