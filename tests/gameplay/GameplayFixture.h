#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "controller/ApplicationFacade.h"
#include "controller/FactoryCenter.h"
#include "controller/IGameLevelHost.h"
#include "controller/IPhysicsWorldController.h"
#include "game/games/GameEngine.h"
#include "model/ILevelElementModel.h"
#include "model/IPhysicsWorldModel.h"
#include "model/LevelsManager.h"
#include "model/LevelsRepository.h"
#include "model/Model.h"
#include "platform/base/Clock.h"
#include "platform/display/DisplayTestSupport.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "utils/EffectSounds.h"
#include "utils/ElementModelSource.h"
#include "utils/Imports.h"
#include "utils/ScreensManager.h"
#include "utils/ScreensRepository.h"
#include "view/CompositeView.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"
#include "view/ILevelElement.h"

namespace gameplay_test {

namespace display = platform::display;

// An element record as the element definitions will give one.
class FakeElementModel : public Model, public ILevelElementModel {
  public:
    void setScaleXcreated(double v) override { scaleX = v; }
    void setScaleYcreated(double v) override { scaleY = v; }
    void setWidthCreated(double v) override { width = v; }
    void setHeightCreated(double v) override { height = v; }
    display::Point position() const override { return pos; }
    void setPosition(display::Point p) override { pos = p; }
    double rotationCreated() const override { return rotation; }
    void setRotationCreated(double r) override { rotation = r; }
    bool correctPos() const override { return correct; }
    platform::physics::BodyType phType() const override { return platform::physics::BodyType::Static; }
    std::string form() const override { return {}; }
    platform::physics::Material material() const override { return {}; }
    platform::physics::Filter collisFilter() const override { return {}; }
    bool alignNeed() const override { return false; }
    bool across() const override { return false; }
    std::string forceType() const override { return {}; }
    double scaleXcreated() const override { return scaleX; }
    double scaleYcreated() const override { return scaleY; }
    double widthCreated() const override { return width; }
    double heightCreated() const override { return height; }
    const std::vector<ElementGroup>& arrFilterCollisionGroups() const override { return groups; }
    const std::vector<ElementGroup>& arrFilterSensorGroups() const override { return groups; }
    const std::vector<std::string>& arrCollisionReactions() const override { return reactions; }
    // Both reaction setters write the one list that both getters return, so a value set for
    // collisions is also the sensor value and the later call wins. The two group getters share a
    // list in the same way.
    void setArrCollisionReactions(std::vector<std::string> r) override { reactions = std::move(r); }
    const std::vector<std::string>& arrSensorReactions() const override { return reactions; }
    void setArrSensorReactions(std::vector<std::string> r) override { reactions = std::move(r); }

    std::vector<ElementGroup> groups;
    std::vector<std::string> reactions;
    // Width and height start as NaN, as does the rotation, so a value that was not set fails an
    // equality check instead of passing for a real 0.
    double scaleX = 1, scaleY = 1, width = std::nan(""), height = std::nan("");
    display::Point pos;
    double rotation = std::nan("");
    bool correct = false;
};

// A level element as the element base will be: a composite view with the element flags the core reads.
class FakeElement : public CompositeView, public ILevelElement {
  public:
    explicit FakeElement(std::shared_ptr<IModel> model = nullptr,
                         std::shared_ptr<IController> controller = nullptr)
        : CompositeView(std::move(model), std::move(controller)) {
        // Marked at construction, so the flag is in place before the element is registered
        // anywhere.
        setIsPhysicsObject(true);
    }
    bool playContent() const override { return play; }
    void setPlayContent(bool v) override { play = v; }
    bool playFromRandomFrame() const override { return randomFrame; }
    void setPlayFromRandomFrame(bool v) override { randomFrame = v; }
    int frame() const override { return frameNo; }
    void setFrame(int f) override {
        frameNo = f;
        // The number is kept even when the picture has no such frame: with 2 frames, setFrame(5)
        // makes frame() return 5 while the picture stays where it was. An element without content
        // can therefore still count its steps.
        if (content() && f >= 0 && f < content()->numFrames())
            content()->setCurrentFrame(f);
    }
    int frameStart() const override { return start; }
    // With end left at -1 the end follows the picture and is one past its last frame index: 5 for
    // a clip of 5 frames, 0 without content. Setting end to 0 or more overrides that.
    int frameEnd() const override { return end >= 0 ? end : (content() ? content()->numFrames() : 0); }
    bool removeOnEndContentFrame() const override { return removeOnEnd; }
    void setRemoveOnEndContentFrame(bool v) override { removeOnEnd = v; }
    bool stopOnEndContentFrame() const override { return stopOnEnd; }
    bool needRemoveIfOutOfStage() const override { return removeOutOfStage; }
    // The root is held weakly, so a part does not keep its composite alive, and the result is null
    // once the composite is gone.
    std::shared_ptr<CompositeView> compositeRoot() const override { return root.lock(); }
    bool explActiveted() const override { return fuse; }
    const Bodies& arrBodies() const override { return bodies; }
    const Joints& arrAngleJoinsWithRatio() const override { return angle; }
    const Joints& arrWeldJoints() const override { return weld; }
    const Joints& arrPivotJoints() const override { return pivot; }
    const Joints& arrDistanceJoints() const override { return distance; }
    bool removePhBodyAfterRemovedJoints() const override { return removeBodies; }
    double widthMax() const override { return wMax; }
    double heightMax() const override { return hMax; }
    std::shared_ptr<ILevelElementModel> elementModel() const override {
        // The cast gives null for an element built without a model or with a model of another
        // kind, so callers have to test the result.
        return std::dynamic_pointer_cast<ILevelElementModel>(aModel());
    }
    std::vector<std::shared_ptr<GameParticle>>& arrParticles() override { return particles; }
    void setWidthStart(double v) override { widthStart = v; }
    void setHeightStart(double v) override { heightStart = v; }
    void setIncludeForce(bool v) override { includeForce = v; }

    void destroy(bool removeFromStage = false) override {
        // Logged before the base class takes the element down, so elements that share one log show
        // the order in which their destruction began.
        if (destroyLog)
            destroyLog->push_back(id());
        CompositeView::destroy(removeFromStage);
    }

    // Every notification it hears, in order (ticks included).
    void handleNotification(const INotification& n) override {
        // The name is noted and the hook runs before the base class handles the notification. A
        // hook that changes the element therefore acts ahead of the normal handling.
        heard.push_back(n.getName());
        if (onNotification)
            onNotification(n);
        CompositeView::handleNotification(n);
    }

    bool play = false, randomFrame = false, removeOnEnd = false, stopOnEnd = false, removeOutOfStage = true;
    bool fuse = false, removeBodies = true, includeForce = false;
    int frameNo = 0, start = 0, end = -1;
    double wMax = 0, hMax = 0, widthStart = 0, heightStart = 0;
    std::weak_ptr<CompositeView> root;
    Bodies bodies;
    Joints angle, weld, pivot, distance;
    std::vector<std::shared_ptr<GameParticle>> particles;
    std::vector<std::string> heard;
    std::function<void(const INotification&)> onNotification;
    std::vector<std::string>* destroyLog = nullptr;
};

// The physics world view: the first view of the registry; it records what it hears and counts its steps.
class FakePhysicsView : public CompositeView {
  public:
    void handleNotification(const INotification& n) override {
        // Ticks are counted apart, since one for each frame would bury the other names in the
        // list. Nothing is passed on to CompositeView, so the base class's handling does not run
        // for this view.
        if (n.getName() == "tick_timer")
            ++steps;
        else
            heard.push_back(n.getName());
        if (onNotification)
            onNotification(n);
    }
    int steps = 0;
    std::vector<std::string> heard;
    std::function<void(const INotification&)> onNotification;
};

class FakePhysicsModel : public Model, public IPhysicsWorldModel {};

// Shows an element on the physics world view (which registers it), places it at its record's position.
class FakePhysicsController : public IPhysicsWorldController {
  public:
    void handleNotification(const INotification&) override {}
    void createPhysicsObject(const std::shared_ptr<IViewObject>& element) override {
        // The view is held weakly. Once it is gone, the call returns and the element is neither
        // shown nor listed.
        auto world = view.lock();
        if (!world)
            return;
        world->addChild(element->display().shared_from_this());
        // A world view that is itself off the stage cannot bring the element onto one, so create()
        // is called directly in that case.
        if (!element->display().stage())
            element->create();
        if (auto* le = dynamic_cast<ILevelElement*>(element.get())) {
            // An element without a record, such as one from the fixture's element(), keeps its
            // position and is still added to the list below.
            if (auto model = le->elementModel())
                element->display().setPosition(model->position().x, model->position().y);
        }
        elements.push_back(element);
    }
    void removeAllObjects() override {
        // The list is taken out before the loop, so whatever destroy() sets off finds elements
        // empty and cannot disturb the iteration.
        auto list = std::move(elements);
        elements.clear();
        for (auto& e : list) {
            // The mark has to be set before destroy(), so that it can be read while the removal is
            // running.
            if (auto* object = dynamic_cast<AbstractGameObject*>(e.get()))
                object->setClearedByChangeLevel(true);
            e->destroy(true);
        }
        ++removeAllCalls;
    }
    std::weak_ptr<FakePhysicsView> view;
    std::vector<std::shared_ptr<IViewObject>> elements;
    int removeAllCalls = 0;
};

// The level screen as the play field sees it: the start time moves on by every pause.
class TestHost : public IGameLevelHost {
  public:
    struct Result {
        bool win;
        double timeMs;
        unsigned stars;
    };
    explicit TestHost(platform::ManualClock& clock) : clock_(clock), start_(clock.nowMs()) {}
    double levelStartTimeMs() const override { return start_; }
    void setStars(unsigned stars) override { shownStars.push_back(stars); }
    void completeLevel(bool win, double timeMs, unsigned stars) override {
        results.push_back({win, timeMs, stars});
    }
    // What the level screen does around its pauses.
    void pause(bool on) {
        // With the start at 0, a pause at 1000 ms and a resume at 11000 ms move the start to
        // 10000, so the time played is still 1000 ms. The start moves before the notification goes
        // out, so listeners read the corrected value. Calls come in pairs, because pause(false)
        // measures from the latest pause(true).
        if (on) {
            pausedAt_ = clock_.nowMs();
            ApplicationFacade::getInstance().sendNotification("pause_game", true);
        } else {
            start_ += clock_.nowMs() - pausedAt_;
            ApplicationFacade::getInstance().sendNotification("pause_game", false);
        }
    }
    std::vector<Result> results;
    std::vector<unsigned> shownStars;

  private:
    platform::ManualClock& clock_;
    double start_;
    double pausedAt_ = 0;
};

// Puts the shared singletons back to their initial state. It runs in SetUp as well as in TearDown,
// so a test neither depends on what ran before it nor leaves its level, bus or timer to the next
// one.
inline void resetGameplay() {
    ApplicationFacade::resetForTests();
    GlobalTimer::resetForTests();
    LevelsManager::resetForTests();
    LevelsRepository::resetForTests();
    ScreensManager::resetForTests();
    ScreensRepository::resetForTests();
    GameEngine::resetForTests();
}

// A play field on a stage, with a fake physics world, a layout fixture, recorded sounds and a frame pulse
// stepped by hand at 60 frames per second.
class GameplayFixture : public FrameworkFixture {
  public:
    void SetUp() override {
        FrameworkFixture::SetUp();
        resetGameplay();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(TB_SOURCE_DIR) / "assets" / "data";
        fs::create_directories(root_ / "package" / "data" / "particles");
        // The data files are copied into a package folder under root_, so a test can overwrite
        // Levels.xml there without touching the source tree.
        fs::copy_file(assets / "Levels.xml", root_ / "package" / "data" / "Levels.xml");
        fs::copy_file(assets / "particles" / "particle_rocket.pex",
                      root_ / "package" / "data" / "particles" / "particle_rocket.pex");
        clock = std::make_shared<platform::ManualClock>();
        VelmoraEnvironment env;
        env.profile = desktop();
        env.dataDir = root_ / "data";
        env.packageDir = root_ / "package";
        env.clock = clock;
        // The member is read at each call, so a test may change random midway. The frame rate
        // given to the timer below works the same way.
        env.random = [this] { return random; };
        VelmoraEnvironment::install(env);

        GlobalTimer::attach(&pulse, [this] { return frameRate; });
        // The strong references go to the play field. The fixture keeps weak ones, and the
        // controller points weakly at the view, so neither holds a world alive after the field has
        // let it go. When another world is made, the fixture's pointers move on to the newest.
        GameArea::setPhysicsWorldFactory([this] {
            GameArea::PhysicsWorldParts parts;
            auto view = std::make_shared<FakePhysicsView>();
            auto controller = std::make_shared<FakePhysicsController>();
            controller->view = view;
            parts.model = std::make_shared<FakePhysicsModel>();
            parts.controller = controller;
            parts.view = view;
            physicsView = view;
            physicsController = controller;
            return parts;
        });
        ScreensRepository::getInstance().setSources(
            [this](const std::string& name) -> std::shared_ptr<VirtualDisplayObject> {
                // An unknown name gives null. A known record is copied on each request, so a later
                // change to layouts does not alter an object already handed out.
                auto it = layouts.find(name);
                if (it == layouts.end())
                    return nullptr;
                return std::make_shared<VirtualDisplayObject>(
                    std::make_shared<const nlohmann::json>(it->second));
            },
            [this](const std::string& className) {
                std::vector<std::shared_ptr<display::Texture>> out;
                auto it = pictures.find(className);
                // The number in pictures is a frame count: 2 gives two textures of 40 by 20, and a
                // class that is not listed gives an empty list.
                for (int i = 0; it != pictures.end() && i < it->second; ++i)
                    out.push_back(display_test::solidTexture(40, 20));
                return out;
            });
        EffectSounds::install([this](const std::string& s) { sounds.push_back(s); },
                              [this](const std::string& k) { stopped.push_back(k); });
        ElementModelSource::install(nullptr,
                                    [this](const std::string& name) -> std::shared_ptr<ILevelElementModel> {
                                        // Noted before the lookup, so asked also holds the names
                                        // that are answered with null.
                                        asked.push_back(name);
                                        if (!definitions.count(name))
                                            return nullptr;
                                        auto m = std::make_shared<FakeElementModel>();
                                        models.push_back(m);
                                        return m;
                                    });
        stage = std::make_shared<display::Stage>();
        screen = std::make_shared<display::Sprite>();
        stage->addChild(screen);
        host = std::make_shared<TestHost>(*clock);
    }

    void TearDown() override {
        // The field leaves the stage while the bus, the timer and the stage still exist, because
        // its removal may need them. The callbacks that capture this fixture are taken out after
        // that. Tables such as layouts, pictures, definitions, asked and sounds are not cleared
        // here, so a test that calls TearDown() and SetUp() midway carries them over.
        if (field)
            field->removeFromParent(true);
        field.reset();
        screen.reset();
        stage.reset();
        models.clear();
        GlobalTimer::attach(nullptr, nullptr);
        GameArea::setPhysicsWorldFactory(nullptr);
        EffectSounds::install(nullptr, nullptr);
        ElementModelSource::install(nullptr, nullptr);
        resetGameplay();
        FrameworkFixture::TearDown();
    }

    // Puts a new play field on the stage: the bus starts its run and builds the current level.
    std::shared_ptr<GameArea> startField() {
        field = std::make_shared<GameArea>();
        // The host has to be known before addChild(), which puts the field on the stage and so
        // starts the level.
        field->setHost(host);
        screen->addChild(field);
        return field;
    }

    // The clock moves before the pulse, so listeners read the time of the new frame; at 60 frames
    // per second a step is about 16.67 ms. Calling clock->advance() alone lets time pass without a
    // frame.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock->advance(1000.0 / frameRate);
            pulse.emit();
        }
    }

    // A registered element on the physics world view (as the physics world controller makes them).
    std::shared_ptr<FakeElement> element(const std::string& className, const std::string& id = {}) {
        // Built without a model, so it has no record to take a position from. Tests place it
        // themselves.
        auto e = std::make_shared<FakeElement>();
        e->setClassName(className);
        e->setId(id);
        field->addObjectToWorld(e);
        return e;
    }

    ApplicationFacade& bus() { return ApplicationFacade::getInstance(); }
    FactoryView& views() { return bus().front()->views(); }

    // Names heard by the physics world view since the start (ticks apart).
    std::vector<std::string> heard() const {
        // Empty when no play field was started or its world is gone.
        auto v = physicsView.lock();
        return v ? v->heard : std::vector<std::string>{};
    }
    // Compares whole names. Asking for "tick_timer" gives 0 however many ticks ran, because the
    // view keeps those in steps.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& h : heard()) n += h == name;
        return n;
    }

    // Each inner pair starts with a string, which makes nlohmann::json read the list as an object
    // instead of an array. The default size of 40 by 20 matches the fixture's textures, and a test
    // overwrites single keys where it needs other values.
    static nlohmann::json child(const std::string& name, const std::string& cl, double x = 0, double y = 0) {
        return {{"n", name}, {"cl", cl}, {"x", x},  {"y", y}, {"w", 40},
                {"h", 20},   {"sx", 1},  {"sy", 1}, {"r", 0}};
    }
    static nlohmann::json layout(std::vector<nlohmann::json> children) {
        return {{"t", 0}, {"ch", children}};
    }

    std::shared_ptr<platform::ManualClock> clock;
    platform::Signal<> pulse;
    double frameRate = 60;
    double random = 0.5;
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> screen;
    std::shared_ptr<GameArea> field;
    std::shared_ptr<TestHost> host;
    std::weak_ptr<FakePhysicsView> physicsView;
    std::weak_ptr<FakePhysicsController> physicsController;
    std::map<std::string, nlohmann::json> layouts;
    std::map<std::string, int> pictures;
    std::set<std::string> definitions;
    // Keeps each record handed out alive until TearDown, so a test can still look at it after its
    // element is gone.
    std::vector<std::shared_ptr<FakeElementModel>> models;
    std::vector<std::string> asked;  // element definitions asked for, in order
    std::vector<std::string> sounds;
    std::vector<std::string> stopped;
};

// Registers the fixture's element classes under "view.levelElements." (and the effect clips).
inline void addFakeClass(const std::string& qualified) {
    // The name must be complete with its package. A class registered here still has no definition
    // and no picture until definitions and pictures name it.
    Imports::add(
        qualified,
        [](std::shared_ptr<IModel> m, std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
            return std::make_shared<FakeElement>(std::move(m), std::move(c));
        });
}

}  // namespace gameplay_test
