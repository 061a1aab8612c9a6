/*
 * Checks the trace module: which categories reach the log, how values turn into text, and how the
 * on-screen log area behaves. Debug lines are captured by the fixture and read through messages
 * and lines, while the log area is watched through a display layer that records the calls made to
 * it. The module is a singleton, so SetUp first takes the "system" category away and the tests
 * enable what they need.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "FrameworkFixture.h"

namespace {

class Trace : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        trace().disableCategory(VelmoraTraceModule::SYSTEM);  // each test sets its own categories
    }
    static VelmoraTraceModule& trace() { return VelmoraTraceModule::instance(); }
};

// Enabling is counted, not just switched. Two enables followed by one disable leave "system" on,
// so "two" is still written; the second disable turns it off and "three" is dropped. Disabling a
// category that was never enabled changes nothing.
TEST_F(Trace, OnlyEnabledCategoriesAreWrittenOnceEach) {
    auto& t = trace();
    t.enableCategory("system");
    t.enableCategory("system");
    t.log({"one"});  // no category: "system"; enabled twice, still one line
    t.disableCategory("system");
    t.log("system", {"two"});
    t.disableCategory("never-enabled");
    t.disableCategory("system");
    t.log("system", {"three"});
    t.log("console", {"four"});
    EXPECT_EQ(messages(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(messages("console").empty());
}

// Whole doubles lose their decimal point and negative zero its sign, while other doubles keep
// enough digits to be exact, as 0.1 + 0.2 shows. Arrays are joined with commas and no brackets, so
// nesting disappears: [[1,2],3] gives "1,2,3" and an empty array gives an empty text. A null
// inside an array is still written out.
TEST_F(Trace, ValueTexts) {
    struct Case {
        nlohmann::json value;
        const char* text;
    };
    const Case cases[] = {
        {"text unchanged", "text unchanged"},
        {1, "1"},
        {-3, "-3"},
        {1.0, "1"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {true, "true"},
        {false, "false"},
        {nullptr, "null"},
        {nlohmann::json::array({1, "a", true, nullptr}), "1,a,true,null"},
        {nlohmann::json::array({nlohmann::json::array({1, 2}), 3}), "1,2,3"},
        {nlohmann::json::array(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VelmoraTraceModule::text(c.value), c.text) << c.value.dump();
}

TEST_F(Trace, LineHoldsTheValuesSeparatedBySpaces) {
    trace().enableCategory("system");
    trace().log("system", {"Error", 12, nlohmann::json::array({"a", "b"})});
    EXPECT_EQ(lines.back().channel, "system");
    EXPECT_EQ(lines.back().message, "Error 12 a,b");
}

// A display layer that makes a log area and records what it is told.
class AreaLayer : public FakeDisplayLayer {
  public:
    struct View : ILogAreaView {
        std::string text;
        // alpha starts at -1, a value the test never expects, so reading 0 later proves that place
        // was called.
        double textX = 0, backdropX = 0, alpha = -1;
        void setText(const std::string& t) override { text = t; }
        void place(double tx, double bx, double a) override {
            textX = tx;
            backdropX = bx;
            alpha = a;
        }
    };
    std::unique_ptr<ILogAreaView> createLogArea(double w, double h) override {
        if (!hasStage_)
            return nullptr;
        width = w;
        height = h;
        auto v = std::make_unique<View>();
        // The caller owns the area; this raw pointer is for looking only and is valid as long as
        // the caller keeps the area alive.
        view = v.get();
        return v;
    }
    View* view = nullptr;
    double width = 0, height = 0;
};

TEST_F(Trace, LogAreaStartsClosedAndTakesConsoleLinesWhetherOrNotEnabled) {
    auto layer = std::make_shared<AreaLayer>();
    layer->hasStage_ = false;
    trace().iniLogArea();  // no display layer yet
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setResolution({0, 0, 768, 1364});
    addons.setTavril(layer);
    // The scale is 1536 / 768 = 2, so the 340 pixels cut off at the top are 170 design units and
    // the visible height is 1364 - 2 * 170 = 1024, the height expected of the area below.
    layer->viewport_ = {0, -340, 1536, 2728};  // visible: y 170 to 1194
    trace().iniLogArea();
    EXPECT_FALSE(trace().hasLogArea());  // no stage yet: nothing happens

    layer->hasStage_ = true;
    trace().iniLogArea();
    ASSERT_NE(layer->view, nullptr);
    EXPECT_EQ(layer->width, 768);
    EXPECT_EQ(layer->height, 1024);
    EXPECT_FALSE(trace().isOpen());
    EXPECT_EQ(layer->view->textX, 778);      // right + 10: outside the visible area
    EXPECT_EQ(layer->view->backdropX, 758);  // right - 10: a 10-unit strip stays inside
    EXPECT_EQ(layer->view->alpha, 0);

    trace().log("console", {"ACTIVATE", 60});
    EXPECT_TRUE(messages("console").empty());  // not enabled: no debug line
    // The area joins category and values with commas after the word "log", unlike the debug line,
    // which uses spaces.
    EXPECT_EQ(layer->view->text, "logconsole,ACTIVATE,60\n");

    struct Touch {
        double y;
        bool open;
    };
    // The touches build on each other: 9.5 opens the area, 10 is just outside the strip that
    // reacts and leaves it open, and 0 closes it again.
    for (const Touch& t : {Touch{9.5, true}, Touch{10, true}, Touch{0, false}}) {
        layer->view->onBackdropTouchEnded(t.y);
        EXPECT_EQ(trace().isOpen(), t.open) << t.y;
    }
    trace().toggle();
    EXPECT_EQ(layer->view->textX, 20);
    EXPECT_EQ(layer->view->backdropX, 0);
    EXPECT_EQ(layer->view->alpha, 0.5);
}

}  // namespace
