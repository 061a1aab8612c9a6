// 60 bodies of mixed shapes and materials settling on a floor for 600 ticks, stepped through the physics
// adapter (contact recording, material rules and the fast-body sweep on) and, on an identical space, by bare
// engine steps. Prints both and their ratio; the adapter should cost at most 1.2 times the bare engine.

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Space.h"

namespace {

using namespace platform::physics;

// Builds one list of pieces and simulates it twice, through Space and through plain Chipmunk
// calls, to find what the adapter adds. Each iteration starts from a newly built space, with
// building and freeing outside the timing, so the bodies fall and settle afresh every time.
// Capture picks the time per iteration out of the reports as they are printed, and main divides
// the two.
constexpr int kTicks = 600;
// Both sides split a tick this way: two steps of 1/120 s each. The bare loop does it by hand, the
// adapter is told the number.
constexpr int kSubsteps = 2;
constexpr double kTick = 1.0 / 60.0;

// The field order matters, as the floor and walls are filled in by position. The points are
// relative to position.
struct Piece {
    std::vector<Vec2> points;  // empty for a circle
    double radius = 0.0;
    Material material;
    Vec2 position;
    BodyType type = BodyType::Dynamic;
};

// The static pieces come first, so the last body, which both benchmarks read back, is a moving
// one.
std::vector<Piece> scene() {
    const Material materials[] = {Material::glass(), Material::ice(),   Material::rubber(),
                                  Material::sand(),  Material::steel(), Material::wood()};
    std::vector<Piece> pieces;
    // Floor and walls.
    pieces.push_back(
        {{{0, 0}, {900, 0}, {900, 40}, {0, 40}}, 0, Material::wood(), {0, 700}, BodyType::Static});
    pieces.push_back(
        {{{0, 0}, {30, 0}, {30, 700}, {0, 700}}, 0, Material::steel(), {0, 0}, BodyType::Static});
    pieces.push_back(
        {{{0, 0}, {30, 0}, {30, 700}, {0, 700}}, 0, Material::steel(), {870, 0}, BodyType::Static});
    // Six rows of ten, with odd rows shifted by 12 to make the pieces land off-centre on each
    // other. Piece 17 is in row 1, column 7: it stands at x = 70 + 546 + 12 = 628, y = 170, is a
    // triangle as (17 + 1) % 4 = 2, and is of wood as 17 % 6 = 5.
    for (int i = 0; i < 60; ++i) {
        const int row = i / 10;
        const int col = i % 10;
        Piece p;
        p.material = materials[i % 6];
        p.position = {70.0 + col * 78.0 + (row % 2) * 12.0, 80.0 + row * 90.0};
        switch ((i + row) % 4) {
            case 0:
                p.points = {{0, 0}, {36, 0}, {36, 36}, {0, 36}};
                break;
            case 1:
                p.radius = 18;
                break;
            case 2:
                p.points = {{20, 0}, {40, 34}, {0, 34}};
                break;
            default:
                p.points = {{0, 0}, {56, 0}, {56, 22}, {0, 22}};
                break;
        }
        pieces.push_back(p);
    }
    return pieces;
}

void BM_Adapter(benchmark::State& state) {
    const std::vector<Piece> pieces = scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto space = std::make_unique<Space>();
        for (const Piece& p : pieces) {
            auto body = Body::create(p.type);
            Shape shape = p.points.empty() ? Shape::circle(p.radius) : Shape::polygon(p.points);
            body->addShape(shape.with(p.material));
            body->setPosition(p.position);
            space->add(body);
        }
        state.ResumeTiming();
        for (int tick = 0; tick < kTicks; ++tick) {
            space->step(kTick, kSubsteps);
        }
        // Reading a result keeps the compiler from treating the simulation as unused work.
        benchmark::DoNotOptimize(space->bodies().back()->position());
        state.PauseTiming();
        space.reset();
        state.ResumeTiming();
    }
}

void BM_Bare(benchmark::State& state) {
    const std::vector<Piece> pieces = scene();
    for (auto _ : state) {
        state.PauseTiming();
        cpSpace* space = cpSpaceNew();
        // Positive y points down, towards the floor at y = 700. The adapter's side sets no gravity
        // here, so this has to equal what a new Space starts with, or the two simulations differ.
        cpSpaceSetGravity(space, cpv(0, 500));
        std::vector<cpBody*> bodies;
        std::vector<cpShape*> shapes;
        for (const Piece& p : pieces) {
            // Mass and moment of 0 are placeholders: Chipmunk works both out from the shape's
            // density once the shape is added.
            cpBody* body = p.type == BodyType::Static ? cpBodyNewStatic() : cpBodyNew(0, 0);
            cpSpaceAddBody(space, body);
            cpShape* shape = nullptr;
            if (p.points.empty()) {
                shape = cpCircleShapeNew(body, p.radius, cpvzero);
            } else {
                std::vector<cpVect> verts;
                for (const Vec2& v : p.points) {
                    verts.push_back(cpv(v.x, v.y));
                }
                shape = cpPolyShapeNew(body, static_cast<int>(verts.size()), verts.data(),
                                       cpTransformIdentity, 0);
            }
            // The same per-shape coefficients the adapter gives the engine.
            cpShapeSetElasticity(shape, std::sqrt(std::max(0.0, p.material.elasticity)));
            cpShapeSetFriction(shape, std::sqrt(p.material.dynamicFriction));
            cpShapeSetDensity(shape, p.material.density / 1000.0);
            cpSpaceAddShape(space, shape);
            cpBodySetPosition(body, cpv(p.position.x, p.position.y));
            // The engine does not refresh the bounds of static shapes while stepping. Without
            // this, the floor and walls would be looked up where they were before the move.
            if (p.type == BodyType::Static) {
                cpSpaceReindexShapesForBody(space, body);
            }
            bodies.push_back(body);
            shapes.push_back(shape);
        }
        state.ResumeTiming();
        for (int tick = 0; tick < kTicks; ++tick) {
            for (int i = 0; i < kSubsteps; ++i) {
                cpSpaceStep(space, kTick / kSubsteps);
            }
        }
        benchmark::DoNotOptimize(cpBodyGetPosition(bodies.back()));
        state.PauseTiming();
        // Freeing the space frees neither shapes nor bodies, so each is removed and freed first,
        // the shapes before the bodies they hang on.
        for (cpShape* shape : shapes) {
            cpSpaceRemoveShape(space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies) {
            cpSpaceRemoveBody(space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(space);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Adapter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Bare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class Capture : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                // function_name is the bare name, without the suffix that MinTime adds to the
                // printed one, so main can look it up as "BM_Adapter". The type check leaves out
                // aggregates such as means; of repeated runs, the last one stays.
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto adapter = reporter.times.find("BM_Adapter");
    const auto bare = reporter.times.find("BM_Bare");
    // A benchmark filter can leave either entry out; the ratio needs both.
    if (adapter != reporter.times.end() && bare != reporter.times.end() && bare->second > 0.0) {
        std::printf(
            "600 ticks of 60 settling bodies, %d substeps: adapter %.2f ms, bare engine %.2f ms, ratio %.3f "
            "(goal <= 1.2)\n",
            kSubsteps, adapter->second, bare->second, adapter->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
