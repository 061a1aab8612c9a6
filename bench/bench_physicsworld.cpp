// A level scene of 52 elements (blocks of every material family, boxes, circles and triangles, a floor and
// walls) embodied by the physics world from its records, then 600 ticks of the world update (step,
// pictures synced to bodies, contact scan with matching groups and reactions) against bare engine steps of
// an identical space. Also the time to build the scene against building the bare space. Prints both pairs
// and their ratios; goals: a tick at most 1.5 times the bare engine, the build under 5 ms.

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/PhysicsWorldController.h"
#include "model/ElementGroup.h"
#include "model/LevelElementModel.h"
#include "model/Model.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/Stage.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"
#include "view/PhysicsWorld.h"
#include "view/levelElements/LevelElement.h"

namespace {

namespace physics = platform::physics;
namespace display = platform::display;

// Compares the game's physics world with plain Chipmunk on the same scene, once for ticking and
// once for building. The layout becomes records and blocks that the controller turns into bodies;
// the bare side does not read the layout but copies the bodies a finished world made, so both
// start from the same shapes and places. Worlds and spaces are made anew for each iteration and
// freed while timing is paused. Capture collects the four times, which main turns into two ratios.
constexpr int kTicks = 600;
// Used by the bare steps only: the world's update() takes no step length, so this must equal the
// one the world uses itself.
constexpr double kTick = 1.0 / 60.0;

class Record : public LevelElementModel {
  public:
    Record() {
        // Set here for every record, so build() fills in only what differs between elements.
        setAlignNeed(true);
        setCorrectPos(true);
    }
};

// Adds no behaviour of its own, so the scene's elements cost what a plain LevelElement costs.
class Block : public LevelElement {
  public:
    explicit Block(std::shared_ptr<IModel> r) : LevelElement(std::move(r)) {}
};

// The layout record of the scene: form, size, place, type and material of every element.
struct Entry {
    std::string form;
    // Size first, then place; layout() fills the fields by position.
    double w, h, x, y;
    physics::BodyType type;
    physics::Material mat;
};

// Gives the same 52 entries on every call, three static and 49 moving, so separately built worlds
// can be compared. The last entry is a moving one, which the benchmarks read back.
std::vector<Entry> layout() {
    const physics::Material families[] = {physics::Material::glass(), physics::Material::steel(),
                                          physics::Material::ice(),   physics::Material::rubber(),
                                          physics::Material::sand(),  physics::Material::wood()};
    std::vector<Entry> out;
    out.push_back({"rect", 760, 40, 4, 1000, physics::BodyType::Static, physics::Material::wood()});
    out.push_back({"rect", 30, 900, 0, 100, physics::BodyType::Static, physics::Material::steel()});
    out.push_back({"rect", 30, 900, 738, 100, physics::BodyType::Static, physics::Material::steel()});
    // A grid of seven by seven. Element 10 is in row 1, column 3: a triangle as (10 + 1) % 3 = 2,
    // at x = 60 + 285 + 10 = 355, y = 300, of sand as 10 % 6 = 4. With six families over seven
    // columns, each row starts one family later than the row above.
    for (int i = 0; i < 49; ++i) {
        const int row = i / 7, col = i % 7;
        const char* form = (i + row) % 3 == 0 ? "circle" : ((i + row) % 3 == 1 ? "rect" : "triangle");
        const double size = 44;
        // Only rectangles are flatter, 44 x 30. The form is made a std::string because comparing
        // two char pointers would compare addresses, not text.
        out.push_back({form, size, std::string(form) == "rect" ? 30 : size,
                       60.0 + col * 95.0 + (row % 2) * 10, 200.0 + row * 100.0, physics::BodyType::Dynamic,
                       families[i % 6]});
    }
    return out;
}

// The world's parts on a stage of their own, with the blocks built into them. Members are
// destroyed in reverse order: the blocks first, then the parts, then the stage.
struct World {
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>();
    GameArea::PhysicsWorldParts parts = PhysicsWorld::makeWorld();
    std::vector<std::shared_ptr<Block>> blocks;

    World() { stage->addChild(parts.view); }
    // The cast is unchecked and relies on makeWorld() giving a PhysicsWorld as its view.
    PhysicsWorld& view() { return static_cast<PhysicsWorld&>(*parts.view); }
    // Adds to what is already there, so it is called once per World. The blocks stay in the list
    // so that the benchmarks can read the last one afterwards.
    void build(const std::vector<Entry>& entries) {
        for (const auto& e : entries) {
            auto r = std::make_shared<Record>();
            r->setForm(e.form);
            r->setWidthCreated(e.w);
            r->setHeightCreated(e.h);
            r->setPosition(display::Point{static_cast<float>(e.x), static_cast<float>(e.y)});
            r->setPhType(e.type);
            r->setMaterial(e.mat);
            r->setArrFilterCollisionGroups({{1, {"simple"}}});  // every contact matches and runs a reaction
            auto b = std::make_shared<Block>(r);
            blocks.push_back(b);
            parts.controller->createPhysicsObject(b);
        }
    }
};

// Owns the space and everything in it as raw pointers and frees them in its destructor. The
// benchmarks hold it by unique_ptr, so that happens once, at a moment they choose.
struct Bare {
    cpSpace* space = cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;

    // The same bodies as the world makes them (centred on their centre of mass, same coefficients).
    explicit Bare(const std::vector<physics::Body*>& made) {
        cpSpaceSetGravity(space, cpv(0, 500));
        // The sources are only read, so one list can serve every iteration.
        for (const auto* src : made) {
            const bool isStatic = src->type() == physics::BodyType::Static;
            cpBody* body = isStatic ? cpBodyNewStatic() : cpBodyNew(0, 0);
            cpSpaceAddBody(space, body);
            // A body may carry several shapes, and each keeps its own material and its own offset
            // within the body.
            for (const auto& s : src->shapes()) {
                cpShape* shape = nullptr;
                if (s.kind == physics::Shape::Kind::Circle) {
                    shape = cpCircleShapeNew(body, s.radius, cpv(s.centre.x, s.centre.y));
                } else {
                    std::vector<cpVect> verts;
                    for (const auto& v : s.points) verts.push_back(cpv(v.x, v.y));
                    shape = cpPolyShapeNew(body, static_cast<int>(verts.size()), verts.data(),
                                           cpTransformIdentity, 0);
                }
                // The engine multiplies the values of two touching shapes, so the square root
                // makes a pair of equal materials come out at the material's own value.
                cpShapeSetElasticity(shape, std::sqrt(std::max(0.0, s.material.elasticity)));
                cpShapeSetFriction(shape, std::sqrt(s.material.dynamicFriction));
                cpShapeSetDensity(shape, s.material.density / 1000.0);
                cpSpaceAddShape(space, shape);
                shapes.push_back(shape);
            }
            // Place and angle are set after the shapes are added, so static shapes have to be
            // indexed again below; stepping alone would not do it.
            cpBodySetPosition(body, cpv(src->position().x, src->position().y));
            cpBodySetAngle(body, src->angle());
            if (isStatic)
                cpSpaceReindexShapesForBody(space, body);
            bodies.push_back(body);
        }
    }
    // Shapes go before their bodies and both before the space, which does not free them itself.
    ~Bare() {
        for (cpShape* s : shapes) {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies) {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }
};

// Builds a world and takes its bodies before any tick, so they still stand at their starting
// places. The world ends with this function; the static list shares ownership and keeps the bodies
// alive for the returned raw pointers. The next call replaces that list, so pointers from an
// earlier call must no longer be used then.
std::vector<physics::Body*> madeBodies() {
    World w;
    w.build(layout());
    std::vector<physics::Body*> out;
    static std::vector<std::shared_ptr<physics::Body>> keep;
    keep = w.view().space()->bodies();
    for (const auto& b : keep) out.push_back(b.get());
    return out;
}

// Only the ticks are timed. A fresh world each time keeps an iteration from starting with the
// settled pile of the one before.
void BM_WorldTick(benchmark::State& state) {
    const auto entries = layout();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->build(entries);
        state.ResumeTiming();
        for (int t = 0; t < kTicks; ++t) world->view().update();
        benchmark::DoNotOptimize(world->blocks.back()->x());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

void BM_BareTick(benchmark::State& state) {
    const auto made = madeBodies();
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<Bare>(made);
        state.ResumeTiming();
        // Takes the number of substeps from the world's own constant, so both sides keep doing the
        // same number of engine steps if it changes.
        for (int t = 0; t < kTicks; ++t)
            for (int i = 0; i < PhysicsWorld::SUBSTEPS; ++i)
                cpSpaceStep(bare->space, kTick / PhysicsWorld::SUBSTEPS);
        benchmark::DoNotOptimize(cpBodyGetPosition(bare->bodies.back()));
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
}

// The empty world is made outside the timing; what counts is making the records and blocks and
// embodying them.
void BM_WorldBuild(benchmark::State& state) {
    const auto entries = layout();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        world->build(entries);
        benchmark::DoNotOptimize(world->blocks.back()->x());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

// The constructor does all the work, so the making of the space itself is timed here too.
void BM_BareBuild(benchmark::State& state) {
    const auto made = madeBodies();
    for (auto _ : state) {
        auto bare = std::make_unique<Bare>(made);
        benchmark::DoNotOptimize(bare->space);
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_WorldTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The builds are reported in microseconds, and main divides by 1000 to print milliseconds: 2,500
// becomes 2.500 ms. Changing the unit here means changing it there.
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareBuild)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Passes the reports on to the usual console output and keeps one time per benchmark, in the unit
// that benchmark was registered with.
class Capture : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    // count() comes first because [] would add a missing entry as 0. A pair with a side filtered
    // out prints nothing, and the other pair is still printed.
    if (t.count("BM_WorldTick") && t.count("BM_BareTick") && t["BM_BareTick"] > 0)
        std::printf(
            "600 ticks of a 52-element scene: world %.2f ms, bare engine %.2f ms, ratio %.3f (goal <= 1.5)\n",
            t["BM_WorldTick"], t["BM_BareTick"], t["BM_WorldTick"] / t["BM_BareTick"]);
    if (t.count("BM_WorldBuild") && t.count("BM_BareBuild") && t["BM_BareBuild"] > 0)
        std::printf("building the scene: world %.3f ms (goal < 5 ms), bare engine %.3f ms, ratio %.2f\n",
                    t["BM_WorldBuild"] / 1000, t["BM_BareBuild"] / 1000,
                    t["BM_WorldBuild"] / t["BM_BareBuild"]);
    benchmark::Shutdown();
    return 0;
}
