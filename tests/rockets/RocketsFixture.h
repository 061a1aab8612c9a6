#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/PhysicsWorldController.h"
#include "model/GameElementsRepository.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/display/TouchEvent.h"
#include "utils/ElementModelSource.h"
#include "utils/Imports.h"

namespace rockets_test {

namespace physics = platform::physics;
namespace display = platform::display;
using physics::BodyType;
using physics::Vec2;
constexpr double kPi = 3.14159265358979323846;

// A clip the effect commands made ("LevelExplosionBomb", "AnimationShootCannon"): where it was put.
class ProbeClip : public gameplay_test::FakeElement {
  public:
    explicit ProbeClip(std::vector<std::weak_ptr<ProbeClip>>* made) : made_(made) {}
    void create(bool addToStage, display::Sprite* own) override {
        gameplay_test::FakeElement::create(addToStage, own);
        if (!listed_)
            made_->push_back(std::static_pointer_cast<ProbeClip>(shared_from_this()));
        listed_ = true;
    }

  private:
    std::vector<std::weak_ptr<ProbeClip>>* made_;
    bool listed_ = false;
};

// The real physics world with the shipped element definitions; elements of the real classes, each with a
// picture of its layout size; the flame, fuse and effect pictures and clips the elements ask for.
class RocketsFixture : public physics_test::PhysicsWorldFixture {
  public:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(TB_SOURCE_DIR) / "assets" / "data" / "GameElements.xml",
                      root_ / "package" / "data" / "GameElements.xml", fs::copy_options::overwrite_existing);
        GameElementsRepository::resetForTests();
        GameElementsRepository::installSource();
        for (const char* clip : {"AssetSmallRocketFire", "AssetRocketFire", "AssetBombFire"})
            pictures[clip] = 8;
        for (const auto& [package, name] : std::vector<std::pair<std::string, std::string>>{
                 {Imports::EXPLOSIONS, "LevelExplosionBomb"},
                 {Imports::ANIMATIONS, "AnimationShootCannon"}}) {
            auto* list = name == "LevelExplosionBomb" ? &blasts : &shots;
            Imports::add(package + name, [list](std::shared_ptr<IModel>, std::shared_ptr<IController>) {
                return std::static_pointer_cast<IViewObject>(std::make_shared<ProbeClip>(list));
            });
        }
    }
    void TearDown() override {
        PhysicsWorldFixture::TearDown();
        GameElementsRepository::resetForTests();
    }

    // The shipped definition of the class, placed as a layout record places it (x, y the picture's corner).
    std::shared_ptr<ILevelElementModel> definition(const std::string& cls, double x, double y, double w,
                                                   double h, double degrees = 0) {
        auto m = ElementModelSource::getNewGameElementModelById(cls);
        EXPECT_TRUE(m) << cls;
        if (!m)
            return nullptr;
        m->setPosition({static_cast<float>(x), static_cast<float>(y)});
        m->setWidthCreated(w);
        m->setHeightCreated(h);
        m->setScaleXcreated(1);
        m->setScaleYcreated(1);
        m->setRotationCreated(degrees * kPi / 180);
        return m;
    }
    static std::shared_ptr<display::MovieClip> picture(int w, int h, int frames = 1) {
        std::vector<std::shared_ptr<display::Texture>> tex;
        for (int i = 0; i < frames; ++i) tex.push_back(display_test::solidTexture(w, h));
        return std::make_shared<display::MovieClip>(tex);
    }
    // An element of class T (defined as `cls`) made as the level builder makes it, not yet in the world.
    template <class T>
    std::shared_ptr<T> make(const std::string& cls, const std::string& id, double x, double y, int w, int h,
                            double degrees = 0, int frames = 1) {
        auto e = std::make_shared<T>(definition(cls, x, y, w, h, degrees), nullptr);
        e->setId(id);
        e->setClassName("Asset" + cls);
        e->setContent(picture(w, h, frames));
        return e;
    }
    template <class T>
    std::shared_ptr<T> place(const std::string& cls, const std::string& id, double x, double y, int w, int h,
                             double degrees = 0, int frames = 1) {
        auto e = make<T>(cls, id, x, y, w, h, degrees, frames);
        field->addObjectToWorld(e);
        return e;
    }
    // A plain block of a shipped kind (no behaviour of its own).
    std::shared_ptr<physics_test::TestElement> block(const std::string& cls, double x, double y, int w, int h,
                                                     double degrees = 0) {
        auto e =
            std::make_shared<physics_test::TestElement>(definition(cls, x, y, w, h, degrees), w, h, false);
        e->setClassName("Asset" + cls);
        field->addObjectToWorld(e);
        return e;
    }

    // A single touch beginning at a play-field point.
    void touch(double x, double y) {
        auto controller = std::dynamic_pointer_cast<PhysicsWorldController>(field->physicsWorldController());
        ASSERT_TRUE(controller);
        display::Touch t;
        const display::Point at{static_cast<float>(x), static_cast<float>(y + 170)};
        t.set(display::TouchPhase::Began, at, at, {});
        controller->onTouchHandler({t}, world.get(), *world->space());
    }
    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s == name;
        return n;
    }
    static std::vector<std::shared_ptr<ProbeClip>> alive(const std::vector<std::weak_ptr<ProbeClip>>& list) {
        std::vector<std::shared_ptr<ProbeClip>> out;
        for (const auto& w : list)
            if (auto p = w.lock())
                out.push_back(p);
        return out;
    }

    std::vector<std::weak_ptr<ProbeClip>> blasts, shots;
};

}  // namespace rockets_test
