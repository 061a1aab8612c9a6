/*
 * Checks how the display tree keeps parents, children, stages and listeners consistent while it
 * changes, including changes made by listeners in the middle of an operation. The tests build
 * trees of named sprites, record the events they hear as strings or numbers, and compare the
 * record with the expected order. Listeners live as long as their Connection tokens, so the tokens
 * are kept in variables or vectors for as long as a listener should hear. Further tests cover the
 * stage's frame step, bubbling, and listeners added or dropped during a dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform::display;

namespace {

// Records heard events as "type:name" in order of arrival. The listeners capture this journal's
// address, so it must stay in place while the tokens live. They hold the watched object by raw
// pointer, since a shared one would let the object keep itself alive through its own listener.
struct Journal {
    std::vector<std::string> lines;
    std::vector<platform::Connection> tokens;
    void watch(const std::shared_ptr<DisplayObject>& o, const char* type) {
        DisplayObject* raw = o.get();
        tokens.push_back(o->addEventListener(type, [this, raw, type](Event& e) {
            if (e.currentTarget() == raw)
                lines.push_back(std::string(type) + ":" + raw->name());
        }));
    }
};

std::shared_ptr<Sprite> named(const char* n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

TEST(DisplayTree, AddedToStageCascadeRunsParentFirstAndSynchronously) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    a->addChild(b);
    b->addChild(c);
    a->addChild(d);
    Journal j;
    // The watches are set after the tree is built, so the journal holds only what joining and
    // leaving the stage cause. The expected order is depth first: a, then b with its child c, then
    // d.
    for (auto& o : {a, b, c, d}) {
        j.watch(o, Event::ADDED_TO_STAGE);
        j.watch(o, Event::REMOVED_FROM_STAGE);
    }
    j.watch(a, Event::ADDED);

    stage->addChild(a);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"added:a", "addedToStage:a", "addedToStage:b",
                                                 "addedToStage:c", "addedToStage:d"}));
    j.lines.clear();

    // Removal: the same order, while the objects are still on the stage.
    bool stillOnStage = false;
    // The probe asks for the stage from inside the event, because after removeChild returns the
    // answer is null.
    auto probe =
        c->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { stillOnStage = c->stage() != nullptr; });
    stage->removeChild(a.get());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"removedFromStage:a", "removedFromStage:b",
                                                 "removedFromStage:c", "removedFromStage:d"}));
    EXPECT_TRUE(stillOnStage);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
}

TEST(DisplayTree, CascadeSkipsObjectsTakenOffTheStageByAnEarlierListener) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    a->addChild(c);
    Journal j;
    j.watch(b, Event::ADDED_TO_STAGE);
    j.watch(c, Event::ADDED_TO_STAGE);
    // The listener on a runs before the cascade reaches c. By then c has left the stage, so it
    // must hear nothing, while b still does.
    auto t = a->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { a->removeChild(c.get()); });
    stage->addChild(a);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"addedToStage:b"}));
}

// The stage an object is found on is kept between questions: every change of any ancestor's parent must
// show in the next answer, deep in the tree included.
TEST(DisplayTree, AnObjectsStageFollowsEveryChangeOfItsAncestors) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    a->addChild(b);
    b->addChild(c);
    c->addChild(d);
    // Asking before there is a stage gives a null answer; if that were kept too long, the next
    // check would fail.
    EXPECT_EQ(d->stage(), nullptr);
    stage->addChild(a);
    EXPECT_EQ(d->stage(), stage.get());
    EXPECT_EQ(d->stage(), stage.get());  // asked again, unchanged

    auto other = std::make_shared<Stage>();
    other->addChild(b);  // b leaves a for another stage
    EXPECT_EQ(d->stage(), other.get());
    EXPECT_EQ(a->stage(), stage.get());

    // This pointer is the only owner, so the reset destroys the stage, while b lives on through
    // the test's own pointer.
    other.reset();  // the stage goes: its children lose their parent
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(d->stage(), nullptr);

    stage->addChild(b);
    EXPECT_EQ(d->stage(), stage.get());
    b->removeChild(c.get());
    EXPECT_EQ(d->stage(), nullptr);
    EXPECT_EQ(b->stage(), stage.get());
    b->addChild(c);
    EXPECT_EQ(d->stage(), stage.get());
    b->dispose();  // disposing releases the children
    EXPECT_EQ(d->stage(), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayTree, ChildOrderOperations) {
    auto p = std::make_shared<Sprite>();
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(b);
    p->addChildAt(c, 0);
    // Joins the children's names from the bottom of the drawing order to the top, so the last
    // letter is the front child.
    auto order = [&] {
        std::string s;
        for (auto& ch : p->children()) s += ch->name();
        return s;
    };
    EXPECT_EQ(order(), "cab");
    // A swap exchanges two places and leaves the rest alone: "cab" becomes "bac". Moving a child
    // to the front instead closes the gap behind it: "bac" becomes "acb".
    p->swapChildren(c.get(), b.get());
    EXPECT_EQ(order(), "bac");
    p->bringToFront(b.get());
    EXPECT_EQ(order(), "acb");
    p->setChildIndex(b.get(), 0);
    EXPECT_EQ(order(), "bac");
    p->addChild(b);  // re-adding moves it to the top
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(p->getChildByName("c"), c.get());
    // A stranger gives -1 or null rather than an error. The temporary sprite lives until the end
    // of the full expression, so its raw pointer is valid during the call.
    EXPECT_EQ(p->getChildIndex(named("x").get()), -1);
    EXPECT_EQ(p->removeChild(named("x").get()), nullptr);

    // Moving a child to another parent takes it out of the first one.
    auto q = std::make_shared<Sprite>();
    q->addChild(a);
    EXPECT_EQ(order(), "cb");
    EXPECT_EQ(a->parent(), q.get());
}

TEST(DisplayTree, CyclesAreRefused) {
    std::vector<std::string> logged;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logged.emplace_back(m); });
    auto a = named("a"), b = named("b");
    a->addChild(b);
    // Since b is already below a, putting a under b would close a loop of parents, and walking up
    // to the root would never end. A refusal returns null, leaves the tree as it was and logs one
    // message, hence two in all.
    EXPECT_EQ(b->addChild(a), nullptr);
    EXPECT_EQ(a->addChild(a), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

TEST(DisplayTree, DisposeDetachesRemovesListenersAndDisposesChildren) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b");
    a->addChild(b);
    stage->addChild(a);
    int heard = 0;
    // Both tokens stay alive to the end of the test, so the silence after dispose comes from the
    // disposal and not from a dropped token.
    auto t1 = a->addEventListener("ping", [&](Event&) { ++heard; });
    auto t2 = b->addEventListener("ping", [&](Event&) { ++heard; });
    a->dispose();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
    a->dispatchEventWith("ping");
    b->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);
    a->dispose();  // twice is harmless
    // A disposed object cannot be put back.
    {
        // The empty sink swallows whatever is logged while the refusal is tested.
        platform::ScopedLogSink quiet([](std::string_view, std::string_view) {});
        EXPECT_EQ(stage->addChild(a), nullptr);
    }
}

TEST(DisplayTree, ListenersThatRearrangeTheTreeDuringARemovalLeaveItConsistent) {
    auto stage = std::make_shared<Stage>();
    auto holder = named("holder");
    stage->addChild(holder);

    // The child's removal takes its container, whose only owner is the holder, off the stage: the
    // container lasts until its own removal call has returned.
    {
        auto container = named("container");
        auto child = named("child");
        container->addChild(child);
        holder->addChild(container);
        // The listener gets a raw pointer and the local owner is reset, which leaves the holder as
        // the only owner. The weak pointer then shows whether the container is really freed.
        Sprite* raw = container.get();
        std::weak_ptr<Sprite> gone = container;
        container.reset();
        auto t = child->addEventListener(Event::REMOVED, [&](Event&) { holder->removeChild(raw); });
        // The REMOVED listener runs inside this call and drops the container's last owner while
        // the container is still working on the removal.
        child->removeFromParent();
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(holder->numChildren(), 0);
    }
    // A listener of the removal from the old parent puts the child somewhere else: it stays there and
    // is listed by that container only.
    {
        auto oldParent = named("old"), elsewhere = named("elsewhere"), wanted = named("wanted");
        auto child = named("child");
        oldParent->addChild(child);
        bool moved = false;
        auto t = child->addEventListener(Event::REMOVED, [&](Event&) {
            // The flag lets the listener move the child only once, however often REMOVED is heard.
            if (!moved) {
                moved = true;
                elsewhere->addChild(child);
            }
        });
        // Adding to wanted first takes the child out of oldParent, and the listener uses that
        // moment to place it in elsewhere. The add must notice this and return null instead of
        // listing the child under two parents.
        EXPECT_EQ(wanted->addChild(child), nullptr);
        EXPECT_EQ(child->parent(), elsewhere.get());
        EXPECT_EQ(elsewhere->getChildIndex(child.get()), 0);
        EXPECT_EQ(wanted->numChildren(), 0);
        EXPECT_EQ(oldParent->numChildren(), 0);
    }
    // A child added while its container is being disposed does not keep pointing at the container.
    {
        auto container = named("container");
        auto child = named("child"), newcomer = named("newcomer");
        container->addChild(child);
        holder->addChild(container);
        auto t = child->addEventListener(Event::REMOVED, [&](Event&) { container->addChild(newcomer); });
        // Disposal removes the child, whose listener adds newcomer to the container that is being
        // emptied; newcomer must be let go as well.
        container->dispose();
        EXPECT_EQ(container->numChildren(), 0);
        EXPECT_EQ(newcomer->parent(), nullptr);
        container.reset();
        // root() climbs the parent pointers, so with the container destroyed a leftover pointer
        // would lead into freed memory. Newcomer being its own root shows that none is left.
        EXPECT_EQ(newcomer->root(), newcomer.get());
    }
}

TEST(DisplayTree, ParentClearsChildPointersWhenItGoes) {
    // The child outlives its parent here. A child's link to its parent does not own it, so the
    // parent has to clear the link when it is destroyed.
    auto child = std::make_shared<Quad>(1, 1);
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
        EXPECT_NE(child->parent(), nullptr);
    }
    EXPECT_EQ(child->parent(), nullptr);
    child->removeFromParent();  // nothing to do, and no crash
}

TEST(Stage, FrameRunsTickerTweensThenEnterFrameListenersOnTheStage) {
    auto stage = std::make_shared<Stage>();
    auto on = named("on"), off = named("off");
    stage->addChild(on);
    std::vector<std::string> order;
    // The entry carries the passed time in milliseconds and the x seen by the listener. "x=7"
    // shows that the tween was advanced before the listener ran within the same frame.
    auto t1 = on->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        order.push_back(
            "enter " +
            std::to_string(static_cast<int>(dynamic_cast<EnterFrameEvent&>(e).passedTime() * 1000)) +
            " x=" + std::to_string(static_cast<int>(on->x())));
    });
    // This sprite is never put on a stage, so its listener must stay silent although its token is
    // alive.
    auto t2 = off->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("off stage"); });
    stage->tweens().to(on, 1, tween::Tweener::Values{{tween::Property::X, 7}});
    stage->advanceTime(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"enter 16 x=7"}));

    // A stopped stage sends no ENTER_FRAME when time is advanced, so the count stays at 1.
    stage->stop();
    stage->advanceTime(0.016);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_FALSE(stage->isRunning());
    stage->start();
    // The stage is running again here, so the silence that follows is due to the sprite having
    // left it.
    on->removeFromParent();
    stage->advanceTime(0.016);
    EXPECT_EQ(order.size(), 1u);
}

TEST(Stage, EnterFrameReachesListenersInTreeOrderWhereverTheyWereAdded) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), a1 = named("a1"), a2 = named("a2"), b = named("b");
    std::vector<std::string> order;
    std::vector<platform::Connection> tokens;
    // The name is copied into the listener, so an entry does not depend on the sprite still
    // existing.
    auto listen = [&](const std::shared_ptr<Sprite>& s) {
        tokens.push_back(
            s->addEventListener(Event::ENTER_FRAME, [&order, n = s->name()](Event&) { order.push_back(n); }));
    };
    // Listeners added in an order unlike the tree's, some before the objects are on the stage.
    listen(b);
    listen(a2);
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(a1);
    a->addChild(a2);
    listen(a1);
    listen(a);
    stage->advanceTime(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b"}));

    // Reordering the tree reorders the delivery; a dropped listener and a destroyed object are gone.
    order.clear();
    stage->setChildIndex(b.get(), 0);
    tokens[1] = {};  // a2
    a1->removeFromParent();
    // This drops the last owner of a1 while its token is still in the vector; the stage must not
    // try to reach the destroyed sprite.
    a1.reset();
    stage->advanceTime(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));

    // A listener that takes a later object off the stage keeps it from hearing this frame.
    order.clear();
    // This is a second listener on b, which now comes first in the tree. It removes a before the
    // frame's delivery gets that far, so only "b" is recorded.
    tokens.push_back(b->addEventListener(Event::ENTER_FRAME, [&](Event&) { a->removeFromParent(); }));
    stage->advanceTime(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
}

TEST(Events, BubblingWalksTheParentChainAndStops) {
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> heard;
    std::vector<platform::Connection> tokens;
    for (auto* o : {a.get(), b.get(), c.get()}) {
        tokens.push_back(o->addEventListener("bubble", [&heard, o](Event& e) {
            // Each entry reads "listener<target": the target stays c all the way up while the
            // listening object changes. The cast holds because the event is dispatched from a
            // sprite.
            heard.push_back(o->name() + "<" + static_cast<DisplayObject*>(e.target())->name());
        }));
    }
    c->dispatchEventWith("bubble", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"c<c", "b<c", "a<c"}));

    heard.clear();
    c->dispatchEventWith("bubble", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"c<c"}));

    heard.clear();
    // Added after b's recording listener, it stops the event at b: b's entry is still written, but
    // a is not reached.
    auto stopper = b->addEventListener("bubble", [](Event& e) { e.stopPropagation(); });
    c->dispatchEventWith("bubble", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"c<c", "b<c"}));
}

TEST(Events, SnapshotTokensAndDeadOwners) {
    auto o = named("o");
    std::vector<int> calls;
    platform::Connection second;
    auto first = o->addEventListener("e", [&](Event&) {
        calls.push_back(1);
        second.disconnect();  // removed during dispatch: skipped
        // Without release() the temporary token would end the listener at the end of this
        // statement.
        o->addEventListener("e", [&](Event&) { calls.push_back(9); }).release();  // added: not heard now
    });
    second = o->addEventListener("e", [&](Event&) { calls.push_back(2); });
    auto owner = std::make_shared<int>(0);
    auto third = o->addEventListener(
        "e", [&](Event&) { calls.push_back(3); }, owner);
    // The third listener is tied to this owner, so it is skipped once the owner is gone, even
    // though its token is still held.
    owner.reset();
    o->dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<int>{1}));

    calls.clear();
    // With the first listener gone, only the one it added during the previous dispatch is left, so
    // 9 is heard exactly once.
    first.disconnect();
    o->dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<int>{9}));

    {
        // The token goes out of scope at the closing brace and takes the listener with it, which
        // the check after the block confirms.
        auto scoped = o->addEventListener("f", [&](Event&) { calls.push_back(5); });
        EXPECT_TRUE(o->hasEventListener("f"));
    }
    EXPECT_FALSE(o->hasEventListener("f"));
}

}  // namespace
