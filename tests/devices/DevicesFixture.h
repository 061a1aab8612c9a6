/*
 * Gives device tests a play field in which chosen classes are replaced by simple configurable ones
 * that tests can count. SetUp registers factories by class name and points the layout, picture and
 * sound lookups at maps and lists of the fixture. A test then either places one element with
 * make() or fills in a layout and has the whole level built through a notification. Layouts and
 * picture sizes are looked up when asked for, so they can be added after SetUp but must be there
 * before the build. The registries and the clip counts are shared by the whole process, so SetUp
 * fills or clears them for each test.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/GameElementsRepository.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "utils/XMLassets.h"
#include "view/levelElements/composite/CompositeLevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace devices_test {

using namespace physics_test;

// The effect clip stand-in: it stays `life` ticks in the container it was put into, then removes itself;
// every clip made is counted by class name.
class TestClip : public CompositeView {
  public:
    // Counts through name_, because the parameter has already been moved from.
    explicit TestClip(std::string name, int life) : name_(std::move(name)), life_(life) { ++made()[name_]; }
    // Shared by all clips in the process; the fixture's SetUp empties it so that counts do not
    // carry over between tests.
    static std::map<std::string, int>& made() {
        static std::map<std::string, int> m;
        return m;
    }

  protected:
    // Counts calls and ignores the step's length: a clip with a life of 10 goes in its tenth tick.
    void tickTimer(double) override {
        if (++ticks_ >= life_)
            destroy(true);
    }
    void createContent() override {}

  private:
    std::string name_;
    int life_;
    int ticks_ = 0;
};

// What the classes of the other element families do that these devices rely on, standing in for them here.
struct StandIn {
    // Settings left at their defaults are skipped by StandInElement, so a class states only what
    // it needs.
    std::string adapter;
    std::string touch;
    // NaN means not set, which keeps 0 usable as a real height. It has to be tested with isnan, as
    // NaN equals nothing, not even itself.
    double heightStart = std::nan("");
    std::string animation;
    bool keepOffStage = false;
    // Filled in by standIn() from the registered name; a value given by the caller is overwritten.
    std::string name;  // the class name it stands in for
};

// Applies its settings in two stages: those that need only the object itself in the constructor,
// the rest once the base class has created the element.
class StandInElement : public LevelElement {
  public:
    StandInElement(std::shared_ptr<IModel> m, std::shared_ptr<IController> c, StandIn s)
        : LevelElement(std::move(m), std::move(c)), s_(std::move(s)) {
        if (!s_.touch.empty())
            setTouchAction(s_.touch);
        if (s_.keepOffStage)
            setNeedRemoveIfOutOfStage(false);
    }
    void create(bool addToStage = false, display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        if (!std::isnan(s_.heightStart))
            setHeightStart(s_.heightStart);
        if (!s_.animation.empty())
            setAnimationClassName(s_.animation);
        // Done here because shared_from_this cannot be used in a constructor, and last so that the
        // adapter is made for an element with its height and animation already set.
        if (!s_.adapter.empty())
            setAdapter(AdapterRegistry::make(s_.adapter,
                                             std::static_pointer_cast<LevelElement>(shared_from_this())));
    }

  protected:
    std::string defaultClassName() const override { return s_.name; }

  private:
    StandIn s_;
};

// The removable behaviour's stand-in: an activation removes the element on the next tick (counted).
class StandInRemovable : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    // Only marks and counts. The removal waits for tickTimer, so the element is still there when
    // the caller goes on.
    void activateElement() override {
        ++activations;
        setActivated(true);
    }
    // Counts every call, also a repeated one before the removal, so tests can tell one activation
    // from two.
    int activations = 0;

  protected:
    void tickTimer(double step) override {
        AdapterLevelElement::tickTimer(step);
        // The mark is cleared before destroy, so nothing called during the removal finds it still
        // set. The element may already be gone, hence the null check.
        if (auto el = levelElement(); el && activated()) {
            setActivated(false);
            el->destroy(true);
        }
    }
};

// A running play field with the real physics world and the shipped element definitions; the other
// families' classes and the effect clips are stand-ins. Pictures are solid frames of the sizes in
// `frames` (class name with "Asset" -> width, height, count).
class DevicesFixture : public PhysicsWorldFixture {
  public:
    struct Frames {
        int w, h, n;
    };

    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        namespace fs = std::filesystem;
        // The shipped definitions are put into the test's own package folder before the repository
        // is reset and given its source again.
        const fs::path file = root_ / "package" / XMLassets::GAME_ELEMENTS_XML;
        fs::create_directories(file.parent_path());
        fs::copy_file(fs::path(TB_SOURCE_DIR) / "assets" / XMLassets::GAME_ELEMENTS_XML, file,
                      fs::copy_options::overwrite_existing);
        GameElementsRepository::resetForTests();
        GameElementsRepository::installSource();
        TestClip::made().clear();

        const std::string p = Imports::LEVEL_ELEMENTS;
        standIn(p + "LevelElementWheelCannonBig", {});
        standIn(p + "LevelElementStaticSmallTriangle", {});
        standIn(p + "LevelElementBall", {});
        // Passed for classes that leave the start height unset. The values below follow the field
        // order of StandIn, and the last one is replaced by standIn().
        const double none = std::nan("");
        standIn(p + "LevelElementGreen64x64Triangle",
                {"AdapterLevelElementRemovable", LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT, none,
                 "AnimationDestroyBox", false, ""});
        standIn(p + "LevelElementSpring",
                {"AdapterLevelElementSpring", "", 60, "AnimationSpring", false, ""});
        standIn(p + "LevelElementRandomCreation",
                {"AdapterLevelElementRandomCreation", "", none, "", true, ""});
        standIn(p + "LevelElementTonna", {"AdapterCompositeTonna", "", none, "", false, ""});
        // These two get the plain CompositeLevelElement instead of a StandInElement, so their
        // parts are still built from the template.
        for (const char* cl : {"CompositeLevelElementCannonLeft", "CompositeLevelElementCannonRight"})
            Imports::add(p + cl,
                         [](std::shared_ptr<IModel> m,
                            std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                             return std::make_shared<CompositeLevelElement>(std::move(m), std::move(c));
                         });
        // The numbers are lifetimes in ticks. The factories copy name and life, because they run
        // long after this loop has ended.
        for (auto [clip, life] : std::vector<std::pair<const char*, int>>{
                 {"AnimationSpring", 12}, {"AnimationIce", 10}, {"AnimationDestroyBox", 10}})
            Imports::add(
                std::string(Imports::ANIMATIONS) + clip,
                [name = std::string(clip), life = life](std::shared_ptr<IModel>, std::shared_ptr<IController>)
                    -> std::shared_ptr<IViewObject> { return std::make_shared<TestClip>(name, life); });
        // Holding on to each adapter lets a test read its activations after the element itself has
        // gone.
        AdapterRegistry::add("AdapterLevelElementRemovable", [this](const std::shared_ptr<LevelElement>& e) {
            auto a = AdapterLevelElement::make<StandInRemovable>(e);
            removables.push_back(a);
            return std::static_pointer_cast<AdapterLevelElement>(a);
        });

        // An unknown layout gives null and an unknown picture class an empty list. The layout is
        // copied for each request, so later edits to the map do not reach a level already built.
        ScreensRepository::getInstance().setSources(
            [this](const std::string& name) -> std::shared_ptr<VirtualDisplayObject> {
                auto it = layouts.find(name);
                if (it == layouts.end())
                    return nullptr;
                return std::make_shared<VirtualDisplayObject>(
                    std::make_shared<const nlohmann::json>(it->second));
            },
            [this](const std::string& className) {
                std::vector<std::shared_ptr<display::Texture>> out;
                auto it = frames.find(className);
                for (int i = 0; it != frames.end() && i < it->second.n; ++i)
                    out.push_back(display_test::solidTexture(it->second.w, it->second.h));
                return out;
            });
        // A loop is noted as sound and key joined by "@", so one text shows which sound was
        // started under which key.
        EffectSounds::install(
            [this](const std::string& s) { sounds.push_back(s); },
            [this](const std::string& k) { stopped.push_back(k); },
            [this](const std::string& s, const std::string& k) { loops.push_back(s + "@" + k); });
        // Drops anything noted so far, so a test counts only its own sounds.
        sounds.clear();
        stopped.clear();
        frames["AssetLevelElementBall"] = {40, 40, 1};
    }
    // The adapters held here are let go before the base class takes the world down; the
    // definitions are dropped after it, when the world no longer needs them.
    void TearDown() override {
        removables.clear();
        PhysicsWorldFixture::TearDown();
        GameElementsRepository::resetForTests();
    }

    static void standIn(const std::string& qualified, StandIn s) {
        // Takes what follows the last dot: "a.b.LevelElementBall" gives LevelElementBall. Without
        // a dot, npos + 1 wraps to 0 and the whole name is used.
        s.name = qualified.substr(qualified.rfind('.') + 1);
        Imports::add(
            qualified,
            [s](std::shared_ptr<IModel> m, std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                return std::make_shared<StandInElement>(std::move(m), std::move(c), s);
            });
    }

    // An element of the class with its shipped definition, placed as the level builder places a layout
    // child (x, y the picture's corner, w by h its layout size, turned by deg), with a picture of `n`
    // frames of pw by ph (the layout size when 0).
    template <class T = LevelElement>
    std::shared_ptr<T> make(const std::string& cls, const std::string& id, double x, double y, double w,
                            double h, double deg = 0, int n = 1, int pw = 0, int ph = 0) {
        auto record = GameElementsRepository::getInstance().getNewGameElementModelById(cls);
        // The fatal checks of GoogleTest need a void function, so a failure is noted here and null
        // returned; callers have to test the result.
        EXPECT_TRUE(record) << cls;
        if (!record)
            return nullptr;
        record->setPosition({static_cast<float>(x), static_cast<float>(y)});
        record->setWidthCreated(w);
        record->setHeightCreated(h);
        // The record takes radians: 90 degrees become about 1.571.
        record->setRotationCreated(deg * kPi / 180);
        auto factory = Imports::getClassByName(std::string(Imports::LEVEL_ELEMENTS) + cls);
        EXPECT_TRUE(factory) << cls;
        if (!factory)
            return nullptr;
        auto object = factory(record, nullptr);
        auto el = std::dynamic_pointer_cast<LevelElement>(object);
        el->setId(id);
        el->setClassName("Asset" + cls);
        std::vector<std::shared_ptr<display::Texture>> tex;
        // A size taken from the layout loses its fraction: a width of 195.5 gives a picture 195
        // wide.
        for (int i = 0; i < n; ++i)
            tex.push_back(display_test::solidTexture(pw > 0 ? pw : static_cast<int>(w),
                                                     ph > 0 ? ph : static_cast<int>(h)));
        el->setContent(std::make_shared<display::MovieClip>(tex));
        // Comes after the id, class name and picture are set, so the element is complete when it
        // joins the world.
        field->addObjectToWorld(el);
        // Null if the class is not a T, although the element is in the world by then.
        return std::dynamic_pointer_cast<T>(el);
    }

    // Builds the current level (house 1, level 1) again from these layout children.
    void buildLevel(std::vector<nlohmann::json> children) {
        // The layout has to be replaced before the notification, which makes the level read it.
        layouts["AssetHouse_1_Level_1"] = layout(std::move(children));
        bus().sendNotification("create_level");
    }
    // The composite templates as the level table holds them.
    void useShippedTemplates() {
        // Read from the source tree, so the tests follow the shipped table; if it cannot be read,
        // the parser throws and the test fails.
        std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets/data/layouts/levels.json");
        const auto table = nlohmann::json::parse(in);
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it.key().find("Composite") != std::string::npos)
                layouts[it.key()] = it.value();
    }
    // One child record with both scales at 1; x and y are the corner, and the rotation comes last
    // because most callers leave it at 0.
    static nlohmann::json layoutRecord(const std::string& name, const std::string& cl, double x, double y,
                                       double w, double h, double r = 0) {
        return {{"n", name}, {"cl", cl}, {"x", x},  {"y", y}, {"w", w},
                {"h", h},    {"sx", 1},  {"sy", 1}, {"r", r}, {"t", 0}};
    }

    // The living elements of the world of the class (composite parts once).
    std::vector<std::shared_ptr<LevelElement>> living(const std::string& cls) const {
        std::vector<std::shared_ptr<LevelElement>> out;
        // Matches a part of the class name, so a short name can find several classes. An element
        // listed more than once is returned once, in its first position.
        for (const auto& e : model->vecPhWorldElements())
            if (e && !e->isDead() && e->className().find(cls) != std::string::npos &&
                std::find(out.begin(), out.end(), e) == out.end())
                out.push_back(e);
        return out;
    }
    // Counts exact names among the sounds played once; loops are noted in their own list.
    int countSound(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    // Keyed by the full class name with "Asset"; a class without an entry gets no frames at all.
    std::map<std::string, Frames> frames;
    std::vector<std::string> loops;
    std::vector<std::shared_ptr<StandInRemovable>> removables;
};

}  // namespace devices_test
