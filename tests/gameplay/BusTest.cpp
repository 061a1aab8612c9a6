#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "GameplayFixture.h"
#include "controller/SimpleCommand.h"
#include "model/Notification.h"

using namespace gameplay_test;
using ::testing::ElementsAre;

namespace {

// A receiver of each kind that writes "<tag>:<name>" into a shared log.
class LoggingModel : public Model {
  public:
    LoggingModel(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void handleNotification(const INotification& n) override {
        if (n.getName() != "tick_timer")
            log_.push_back(tag_ + ":" + n.getName());
    }

  private:
    std::vector<std::string>& log_;
    std::string tag_;
};

class CountingCommand : public SimpleCommand {
  public:
    CountingCommand(std::string name, std::vector<std::string>& log)
        : SimpleCommand({}, std::move(name)), log_(log) {}
    void execute(const INotification& n) override { log_.push_back("command:" + n.getName()); }

  private:
    std::vector<std::string>& log_;
};

// A view that is also a controller: filed in two registries.
class ViewAndController : public FakeElement, public IController {
  public:
    using FakeElement::FakeElement;
    void handleNotification(const INotification& n) override { FakeElement::handleNotification(n); }
};

// Ticks between a delayed send and its delivery, derived as the countdown runs: checked before it is
// reduced by the step, so a delay is delivered on the first check that finds it at or below 0.
int subtractionsFor(double delay, double step) {
    int n = 0;
    for (double r = delay; r > 0; r -= step) ++n;
    return n;
}

class BusTest : public GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        startField();
    }
    std::shared_ptr<FakeElement> view(const std::string& tag) {
        auto v = std::make_shared<FakeElement>();
        v->setIsPhysicsObject(false);
        v->setId(tag);
        v->onNotification = [this, tag](const INotification& n) {
            if (n.getName() != "tick_timer")
                log.push_back(tag + ":" + n.getName());
        };
        bus().registerObject(v);
        return v;
    }
    std::vector<std::string> log;
};

TEST_F(BusTest, ViewsThenModelsThenControllersEachInRegistrationOrder) {
    auto a = view("a");
    auto model = std::make_shared<LoggingModel>(log, "model");
    bus().registerObject(model);
    auto command = std::make_shared<CountingCommand>("probe", log);
    bus().registerObject(command);
    auto b = view("b");
    physicsView.lock()->onNotification = [this](const INotification& n) {
        log.push_back("world:" + n.getName());
    };

    const auto& registered = views().arrObjects();
    ASSERT_GE(registered.size(), 2u);
    EXPECT_EQ(registered[0].get(), static_cast<IAppValue*>(physicsView.lock().get()));
    EXPECT_EQ(registered[1].get(), static_cast<IAppValue*>(field.get()));

    bus().sendNotification("probe");
    EXPECT_THAT(log, ElementsAre("world:probe", "a:probe", "b:probe", "model:probe", "command:probe"));
}

TEST_F(BusTest, TheTwelveCommandsComeInOrderAndEachActsOnlyOnItsName) {
    std::vector<std::string> names;
    for (const auto& c : bus().front()->controllers().arrObjects())
        if (auto* command = dynamic_cast<SimpleCommand*>(c.get()))
            names.push_back(command->name());
    EXPECT_THAT(names, ElementsAre("create_level", "create_explosion", "create_animation", "create_popup",
                                   "remove_popup", "create_particle", "create_menu", "remove_menu",
                                   "after_removed_element", "pause_game", "level_completed",
                                   "create_physics_level_element"));

    auto command = std::make_shared<CountingCommand>("mine_only", log);
    bus().registerObject(command);
    bus().sendNotification("other");
    bus().sendNotification("mine_only", 3);
    EXPECT_THAT(log, ElementsAre("command:mine_only"));
    EXPECT_THROW(SimpleCommand({}, "x").execute(Notification("x", {})), std::logic_error);
}

TEST_F(BusTest, AnObjectOfTwoKindsHearsEveryNotificationTwiceAViewTwiceRegisteredOnce) {
    auto both = std::make_shared<ViewAndController>();
    both->setIsPhysicsObject(false);
    bus().registerObject(both);
    bus().registerObject(both);
    bus().sendNotification("probe");
    EXPECT_EQ(std::count(both->heard.begin(), both->heard.end(), "probe"),
              3);  // once as a view, twice as a controller
    const auto& v = views().arrObjects();
    EXPECT_EQ(std::count(v.begin(), v.end(), std::static_pointer_cast<IAppValue>(both)), 1);
}

struct WalkCase {
    const char* what;
    std::function<void(BusTest&, std::map<std::string, std::shared_ptr<FakeElement>>&)> act;
    std::vector<std::string> expected;
};

TEST_F(BusTest, TheRegistryWalkSkipsAsItsIndexDoes) {
    const std::vector<WalkCase> cases = {
        {"serving removes itself: the next misses this delivery",
         [](BusTest& t, auto& v) { t.bus().removeObject(v["b"]); },
         {"a:probe", "b:probe", "d:probe"}},
        {"serving removes the one before it: the next misses it",
         [](BusTest& t, auto& v) { t.bus().removeObject(v["a"]); },
         {"a:probe", "b:probe", "d:probe"}},
        {"serving removes a later one: nobody is skipped",
         [](BusTest& t, auto& v) { t.bus().removeObject(v["d"]); },
         {"a:probe", "b:probe", "c:probe"}},
        {"an object appended during the walk is served in it",
         [](BusTest& t, auto& v) { v["e"] = t.view("e"); },
         {"a:probe", "b:probe", "c:probe", "d:probe", "e:probe"}},
        {"a nested send is delivered completely first",
         [](BusTest& t, auto&) { t.bus().sendNotification("inner"); },
         {"a:probe", "b:probe", "a:inner", "b:inner", "c:inner", "d:inner", "c:probe", "d:probe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::shared_ptr<FakeElement>> v;
        for (const char* tag : {"a", "b", "c", "d"}) v[tag] = view(tag);
        bool done = false;
        v["b"]->onNotification = [&, this](const INotification& n) {
            if (n.getName() == "tick_timer")
                return;
            log.push_back("b:" + n.getName());
            if (n.getName() == "probe" && !done) {
                done = true;
                c.act(*this, v);
            }
        };
        log.clear();
        bus().sendNotification("probe");
        EXPECT_EQ(log, c.expected);
        for (auto& [tag, e] : v) bus().removeObject(e);
    }
}

// A view that ignores every notification (as a rope piece does), so the registry may pass it over.
class DeafView : public FakeElement {
  public:
    unsigned hearing() const override { return HEARS_NOTHING; }
};

// Views that hear nothing, among the others, removed and added while a delivery is under way: every view
// that hears still gets each later delivery once, in order.
TEST_F(BusTest, ViewsThatHearNothingLeaveEveryOtherViewItsTurn) {
    auto deaf = [this] {
        auto v = std::make_shared<DeafView>();
        v->setIsPhysicsObject(false);
        bus().registerObject(v);
        return v;
    };
    auto a = view("a");
    auto q1 = deaf();
    auto b = view("b");
    auto q2 = deaf();
    auto c = view("c");
    std::shared_ptr<FakeElement> e, q3;
    b->onNotification = [&, this](const INotification& n) {
        if (n.getName() != "probe")
            return;
        log.push_back("b:probe");
        if (!e) {
            bus().removeObject(q1);
            q3 = deaf();
            e = view("e");
        }
    };
    bus().sendNotification("probe");
    // b took q1's place, so the view after b (q2) missed this delivery.
    EXPECT_THAT(log, ElementsAre("a:probe", "b:probe", "c:probe", "e:probe"));
    for (const auto& gone : {std::shared_ptr<FakeElement>(), std::static_pointer_cast<FakeElement>(q2)}) {
        if (gone)
            bus().removeObject(gone);
        log.clear();
        bus().sendNotification("probe");
        EXPECT_THAT(log, ElementsAre("a:probe", "b:probe", "c:probe", "e:probe"));
    }
}

// What one receiver does the first time it hears "probe": the views it removes, then the views it adds.
struct Acts {
    std::vector<std::string> remove, add;
};
using Script = std::map<std::string, Acts>;

// The order of the index walk over a plain list that shifts on every removal: the order a delivery
// serves the receivers in, and the list left after it.
std::pair<std::vector<std::string>, std::vector<std::string>> indexWalk(std::vector<std::string> list,
                                                                        const Script& script) {
    std::vector<std::string> served;
    std::set<std::string> acted;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string tag = list[i];
        served.push_back(tag);
        auto it = script.find(tag);
        if (it == script.end() || !acted.insert(tag).second)
            continue;
        for (const auto& r : it->second.remove) {
            auto at = std::find(list.begin(), list.end(), r);
            if (at != list.end())
                list.erase(at);
        }
        for (const auto& a : it->second.add) list.push_back(a);
    }
    return {served, list};
}

// Removals before, at and after the receiver being served, enough of them to empty most of the list,
// and views added at its end while it shrinks: the delivery serves exactly whom the index walk over a
// shifting list serves, and the next delivery finds the list in the same order.
TEST_F(BusTest, ADeliveryServesWhomTheIndexWalkServesThroughManyRemovalsAndAdditions) {
    const std::vector<std::string> initial = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    const std::vector<std::pair<const char*, Script>> cases = {
        {"the served one removes itself and all before it", {{"c", {{"a", "b", "c"}, {}}}}},
        {"the last removes itself and two more, then adds three",
         {{"l", {{"l", "k", "a"}, {"m", "n", "o"}}}}},
        {"most of the list goes, later ones too", {{"d", {{"e", "f", "g", "h", "i", "j", "k", "a"}, {}}}}},
        {"a later one leaves and comes back at the end", {{"b", {{"f"}, {"f"}}}}},
        {"several each remove the one after them",
         {{"b", {{"c"}, {}}}, {"d", {{"e"}, {}}}, {"f", {{"g"}, {}}}, {"h", {{"i"}, {}}}}},
        {"an added one removes earlier ones and adds again",
         {{"c", {{"a"}, {"x"}}}, {"x", {{"b", "d", "x"}, {"y", "z"}}}, {"z", {{"y"}, {}}}}},
        {"everything goes at the first and new ones come", {{"a", {initial, {"p", "q"}}}}},
    };
    for (const auto& [what, script] : cases) {
        SCOPED_TRACE(what);
        std::map<std::string, std::shared_ptr<FakeElement>> made;
        std::set<std::string> acted;
        std::function<void(const std::string&)> make = [&, this](const std::string& tag) {
            auto v = std::make_shared<FakeElement>();
            v->setIsPhysicsObject(false);
            v->onNotification = [&, this, tag](const INotification& n) {
                if (n.getName() != "probe")
                    return;
                log.push_back(tag);
                auto it = script.find(tag);
                if (it == script.end() || !acted.insert(tag).second)
                    return;
                for (const auto& r : it->second.remove) bus().removeObject(made[r]);
                for (const auto& a : it->second.add) make(a);
            };
            made[tag] = v;
            bus().registerObject(v);
        };
        for (const auto& tag : initial) make(tag);
        const auto [served, left] = indexWalk(initial, script);

        log.clear();
        bus().sendNotification("probe");
        EXPECT_EQ(log, served);
        log.clear();
        bus().sendNotification("probe");
        EXPECT_EQ(log, left);
        for (auto& [tag, v] : made) bus().removeObject(v);
    }
}

// A view that runs a hook when it is taken off the display.
class LeavingView : public FakeElement {
  public:
    void removeFromParent(bool dispose = false) override {
        if (onLeave)
            onLeave();
        FakeElement::removeFromParent(dispose);
    }
    std::function<void()> onLeave;
};

// Clearing the views that are not physics objects takes each out where the one before it left, so a view
// that a leaving view's listener removes before it makes the clearing pass one over, as the index walk
// over a shifting list does; the views it passes over stay registered.
TEST_F(BusTest, ClearingTheNonPhysicsViewsPassesOverWhomTheIndexWalkPassesOver) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<std::string>> leaving;  // who removes whom when it leaves
        std::vector<std::string> left;                            // registered afterwards, in order
    };
    // "P" views are physics objects, the others are cleared.
    const std::vector<std::string> initial = {"a", "P1", "b", "c", "P2", "d", "e", "f"};
    const std::vector<Case> cases = {
        {"nothing else leaves", {}, {"P1", "P2"}},
        {"a later one removed by a listener", {{"a", {"d"}}}, {"P1", "P2"}},
        {"a physics view before it removed: the next one is passed over", {{"b", {"P1"}}}, {"c", "P2"}},
        {"two before it removed: two passed over", {{"d", {"P1", "P2"}}}, {"e", "f"}},
        {"it removes itself first", {{"c", {"c"}}}, {"P1", "P2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::shared_ptr<LeavingView>> made;
        std::map<const IAppValue*, std::string> tagOf;
        for (const auto& tag : initial) {
            auto v = std::make_shared<LeavingView>();
            v->setIsPhysicsObject(tag[0] == 'P');
            made[tag] = v;
            tagOf[v.get()] = tag;
        }
        for (const auto& tag : initial) {
            auto it = c.leaving.find(tag);
            if (it != c.leaving.end()) {
                made[tag]->onLeave = [this, &made, removes = it->second] {
                    for (const auto& r : removes) bus().removeObject(made[r]);
                };
            }
            bus().registerObject(made[tag]);
        }
        bus().removeAllNonPhysicsObjects();
        std::vector<std::string> left;
        for (const auto& v : views().arrObjects()) {
            if (auto it = tagOf.find(v.get()); it != tagOf.end())
                left.push_back(it->second);
        }
        EXPECT_EQ(left, c.left);
        for (auto& [tag, v] : made) {
            v->onLeave = nullptr;
            bus().removeObject(v);
        }
    }
}

// The model registry keeps duplicates: each one hears, and a removal takes out the first only, also
// after the list has been closed up around removed entries.
TEST_F(BusTest, AModelRegisteredTwiceHearsTwiceUntilItIsRemovedTwice) {
    auto twice = std::make_shared<LoggingModel>(log, "twice");
    bus().registerObject(twice);
    std::vector<std::shared_ptr<LoggingModel>> others;
    for (int i = 0; i < 6; ++i) {
        others.push_back(std::make_shared<LoggingModel>(log, "other" + std::to_string(i)));
        bus().registerObject(others.back());
    }
    bus().registerObject(twice);
    auto last = std::make_shared<LoggingModel>(log, "last");
    bus().registerObject(last);
    for (int i = 1; i < 6; ++i) bus().removeObject(others[i]);

    bus().sendNotification("probe");
    EXPECT_THAT(log, ElementsAre("twice:probe", "other0:probe", "twice:probe", "last:probe"));
    log.clear();
    bus().removeObject(twice);
    bus().sendNotification("probe");
    EXPECT_THAT(log, ElementsAre("other0:probe", "twice:probe", "last:probe"));
    log.clear();
    bus().removeObject(twice);
    bus().sendNotification("probe");
    EXPECT_THAT(log, ElementsAre("other0:probe", "last:probe"));
}

TEST_F(BusTest, AReceiverRemovedDuringADeliveryIsFreedOnlyAfterIt) {
    auto doomed = view("doomed");
    std::weak_ptr<FakeElement> watch = doomed;
    bool aliveDuringDelivery = false;
    doomed->onNotification = [&](const INotification& n) {
        if (n.getName() != "probe")
            return;
        doomed.reset();  // the test lets go too: only the registry held it
        bus().removeObject(watch.lock(), true);
        aliveDuringDelivery = !watch.expired();
    };
    bus().sendNotification("probe");
    EXPECT_TRUE(aliveDuringDelivery);
    EXPECT_TRUE(watch.expired());
}

TEST_F(BusTest, ADelayOfZeroOrNotANumberDeliversAtOnce) {
    bus().sendNotification("now", {}, 0);
    bus().sendNotification("also_now", {}, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(count("now"), 1);
    EXPECT_EQ(count("also_now"), 1);
}

TEST_F(BusTest, ALaterDelayedSendReplacesThePendingOneAndRestartsTheCountdown) {
    const double step = 1.0 / 60;
    ASSERT_EQ(subtractionsFor(1, step), 60);  // what the countdown makes of 1 s and 2.5 s at 60 frames
    ASSERT_EQ(subtractionsFor(2.5, step), 151);

    bus().sendNotification("first", {}, 1);
    tick(30);
    bus().sendNotification("second", {}, 0.5);
    // Sent between ticks: counted down from the next tick on and delivered at the check after.
    const int due = subtractionsFor(0.5, step) + 1;
    tick(due - 1);
    EXPECT_EQ(count("second"), 0);
    tick(1);
    EXPECT_EQ(count("second"), 1);
    tick(120);
    EXPECT_EQ(count("first"), 0);
    EXPECT_EQ(count("second"), 1);
}

TEST_F(BusTest, ADelayedSendMadeWhileTheSlotIsDeliveredIsKept) {
    auto relay = view("relay");
    relay->onNotification = [this](const INotification& n) {
        if (n.getName() == "first")
            bus().sendNotification("second", {}, 0.1);
    };
    bus().sendNotification("first", {}, 0.1);
    tick(30);
    EXPECT_EQ(count("first"), 1);
    EXPECT_EQ(count("second"), 1);
}

TEST_F(BusTest, APauseShiftsTheDelayedDeliveryByItsLength) {
    const int due = subtractionsFor(1, 1.0 / 60) + 1;
    bus().sendNotification("later", {}, 1);
    tick(30);
    host->pause(true);
    tick(30);  // frames while paused do not count
    host->pause(false);
    tick(due - 31);
    EXPECT_EQ(count("later"), 0);
    tick(1);
    EXPECT_EQ(count("later"), 1);
}

TEST_F(BusTest, TheClockTicksOncePerFrameHoweverOftenItIsStarted) {
    auto probe = view("probe");
    GlobalTimer::getInstance().startTimer();
    GlobalTimer::getInstance().startTimer();
    tick();
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "tick_timer"), 1);
    GlobalTimer::getInstance().stopTimer();
    tick();
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "tick_timer"), 1);
}

TEST_F(BusTest, TheClockCountsOnlyTheDisplayLayersRunningFrames) {
    auto probe = view("probe");
    auto layer = std::make_shared<FakeDisplayLayer>();
    VelmoraGameFrameworkAddons::instance().setTavril(layer);
    GlobalTimer::getInstance().stopTimer();
    GlobalTimer::attach(nullptr, [] { return 60.0; });
    GlobalTimer::getInstance().startTimer();
    layer->running_ = false;  // in the background
    layer->pulse(3);
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "tick_timer"), 0);
    layer->running_ = true;
    layer->pulse(2);
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "tick_timer"), 2);
    GlobalTimer::getInstance().stopTimer();
}

TEST_F(BusTest, AFrameRateOfZeroStepsAsSixtyFramesASecond) {
    auto probe = view("probe");
    double step = 0;
    probe->onNotification = [&](const INotification& n) {
        if (n.getName() == "tick_timer")
            step = n.getBody().number();
    };
    frameRate = 0;
    GlobalTimer::getInstance().stopTimer();
    GlobalTimer::getInstance().startTimer();
    pulse.emit();
    EXPECT_DOUBLE_EQ(step, 1.0 / 60);
}

TEST_F(BusTest, LeavingTheStageStopsTheClockAndDetachesTheRegistry) {
    auto probe = view("probe");
    bus().sendNotification("later", {}, 0.5);
    std::weak_ptr<GameArea> gone = field;
    field->removeFromParent(true);
    field.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(GlobalTimer::getInstance().running());
    EXPECT_EQ(bus().front(), nullptr);
    EXPECT_FALSE(bus().hasDelayed());
    tick(60);  // nothing is delivered any more, and nothing crashes
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "later"), 0);
}

TEST_F(BusTest, AnOldPlayFieldLeavingAfterTheNextOneStartedLeavesTheNewRunAlone) {
    auto old = field;
    startField();  // the replay's screen makes its play field before the old screen goes
    auto probe = view("probe");
    old->removeFromParent(true);
    ASSERT_NE(bus().front(), nullptr);
    EXPECT_EQ(bus().gameArea(), field);
    EXPECT_TRUE(GlobalTimer::getInstance().running());
    tick();
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "tick_timer"), 1);
}

}  // namespace
