// The preloading screen on the Director's virtual clock, opened as the UI kit opens it (the
// application's preloading host member): the spread of its task's resumes, its minimum time, its
// tip, and the ends of a load that breaks off or raises an error.

#include "views/common/preloading.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/uieasy_link.h"
#include "base/random.h"
#include "engine/label.h"
#include "engine/touch_injection.h"
#include "uieasy/host.h"
#include "views/common/message_box.h"

namespace {

// A frame time that adds up without rounding.
constexpr double kDt = 1.0 / 64;

class PreloadingTest : public test::GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        installUieasyHost();
        ui_->switchUI("test.plain");
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
            ++frames_;
        }
    }
    double seconds() const { return frames_ * kDt; }

    // Opens the screen with the load, the done step recorded.
    PreLoadingView& open(std::function<engine::Task()> load, int budget, double minSeconds) {
        uieasy::Host::Preloading p;
        p.load = std::move(load);
        // Inside a frame: the frame under way ends at the time it is counted to.
        p.finish = [this] { doneAt_ = (frames_ + 1) * kDt; };
        p.budget = budget;
        p.minSeconds = minSeconds;
        uieasy::host().showPreloading(std::move(p));
        frames_ = 0;
        return *view();
    }
    PreLoadingView* view() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<PreLoadingView*>(child.get())) return v;
        return nullptr;
    }
    MessageBox* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    // Frames until the screen is gone (at most 10 s); the seconds from the opening, or nothing.
    std::optional<double> runUntilClosed() {
        for (int i = 0; i < 640 && view(); ++i)
            frame();
        if (view()) return std::nullopt;
        return seconds();
    }
    // A load that ends in the lastFrame'th frame from the opening (frames_ counts the frames
    // before the one under way).
    std::function<engine::Task()> loadOfFrames(int lastFrame) {
        return [this, lastFrame]() -> engine::Task {
            while (frames_ + 1 < lastFrame)
                co_await engine::yieldFrame();
        };
    }
    // The labels the screen shows, by text.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const Ref<engine::Node>& child : view()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child.get())) out.push_back(l->getString());
        return out;
    }

    int frames_ = 0;
    std::optional<double> doneAt_;
};

TEST_F(PreloadingTest, ABudgetOf250Gets300ResumesOver150FramesAndThenTheRestInOneFrame) {
    std::vector<int> perFrame(200, 0);
    PreLoadingView& screen = open(
        [&]() -> engine::Task {
            for (int i = 0; i < 1000; ++i) {
                ++perFrame[static_cast<size_t>(frames_)];
                co_await engine::yieldFrame();
            }
        },
        250, 0);
    EXPECT_EQ(screen.getParent(), &ui_->messageLayer());
    EXPECT_EQ(screen.getLocalZOrder(), 1);
    // A screen task runs: the application's background battle waits.
    EXPECT_EQ(app_.uiCoroutineFlag, 1);
    frame(150);
    for (int f = 0; f < 149; ++f)
        ASSERT_EQ(perFrame[static_cast<size_t>(f)], 2) << "frame " << f + 1;
    // The 150th frame spends the budget and runs the task to its end.
    EXPECT_EQ(perFrame[149], 1000 - 298);
    EXPECT_TRUE(screen.asyncOver());
    EXPECT_EQ(app_.uiCoroutineFlag, 0);
}

TEST_F(PreloadingTest, TheMinimumTimeCountsFramesAndTheLoadTimeOnceMoreWhenItEnds) {
    struct Case {
        const char* name;
        std::optional<double> minSeconds;
        int loadFrames;
        // Seconds from the opening, the 0.1 s of the close included; the close's own delay
        // counts from within the frame that begins it.
        double closesAt;
    };
    const Case cases[] = {
        // 2 - 0.5 - 0.5: 1 s after the load ended.
        {"minimum 2, a load of 0.5 s", 2, 32, 1.5 + 0.1},
        // Past its minimum: the first frame after the load.
        {"minimum 1, a load of 2 s", 1, 128, 2 + 0.1},
        {"minimum 0 waits one frame", 0, 1, kDt + 0.1},
        {"no minimum waits one frame", std::nullopt, 1, kDt + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doneAt_.reset();
        PreLoadingView& screen = open(loadOfFrames(c.loadFrames), 300, c.minSeconds.value_or(0));
        frame(c.loadFrames);
        EXPECT_TRUE(screen.asyncOver());
        // The close begins in a later frame than the load's end, never in the same.
        EXPECT_FALSE(screen.isOver());
        if (c.minSeconds.value_or(0) == 0) {
            frame();
            EXPECT_TRUE(screen.isOver());
        }
        std::optional<double> closed = runUntilClosed();
        ASSERT_TRUE(closed);
        EXPECT_GE(*closed, c.closesAt - kDt);
        EXPECT_LE(*closed, c.closesAt + 2 * kDt);
        ASSERT_TRUE(doneAt_);
        EXPECT_DOUBLE_EQ(*doneAt_, *closed);
    }
}

TEST_F(PreloadingTest, TheCoverSwallowsEveryTouchSilently) {
    int reached = 0;
    auto* button = dynamic_cast<engine::Widget*>(ui_->getUIRoot()->getResourceNode("btn_plain"));
    ASSERT_TRUE(button);
    button->addClickEventListener([&](engine::Widget&) { ++reached; });
    open(loadOfFrames(100), 300, 2);
    const auto played = engine::AudioEngine::instance().describeCalls().size();
    engine::touch::tap(engine::touch::centreOf(*button));
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(engine::AudioEngine::instance().describeCalls().size(), played);
}

TEST_F(PreloadingTest, TheTipIsTheFirstTextThatIsNotEmptyFromTheDrawnOneDown) {
    auto setTip = [](int n, const char* text) {
        tsv::dataRow("string_map", Value("loading_tip_" + std::to_string(n))).set("en", text);
    };
    for (int n = 2; n <= PreLoadingView::kTipCount; ++n)
        setTip(n, "");
    setTip(1, "the first tip");
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        generalRandom().seed64(seed);
        PreLoadingView& screen = open(loadOfFrames(1), 300, 0);
        EXPECT_EQ(screen.tip(), "the first tip");
        screen.onClose();
    }
    // All empty: an empty tip line under the figure and the word "loading".
    setTip(1, "");
    PreLoadingView& screen = open(loadOfFrames(1), 300, 0);
    EXPECT_EQ(screen.tip(), "");
    std::vector<std::string> shown = labels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "loading"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), ""), shown.end());
}

// A break (a missing resource) and an error raised in the task both end in the "add_res_err"
// box and never run the done step; its OK closes the screen, and brings the city back when the
// task had closed the root.
TEST_F(PreloadingTest, ABreakOrAnErrorShowsTheBoxAndItsOkLeavesARoot) {
    struct Case {
        const char* name;
        bool error;
        bool closesRoot;
    };
    const Case cases[] = {
        {"a break before the root closed", false, false},
        {"an error before the root closed", true, false},
        {"a break after the city closed", false, true},
        {"an error after the city closed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->switchUI("city.view");
        ui_->stackUI("test.other");
        doneAt_.reset();
        errors_.clear();
        PreLoadingView& screen = open(
            [&]() -> engine::Task {
                co_await engine::yieldFrame();
                if (c.closesRoot) ui_->closeUIRoot();
                co_await engine::yieldFrame();
                if (c.error) throw std::runtime_error("no such row");
                co_await engine::taskBreak();
            },
            300, 2);
        frame(2);
        EXPECT_TRUE(screen.asyncBreak());
        EXPECT_EQ(errors_.size(), c.error ? 1u : 0u);
        MessageBox* shown = box();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->contentText(), "Some of the game's files could not be loaded.");
        frame(300);
        EXPECT_TRUE(view());
        EXPECT_FALSE(doneAt_);

        engine::touch::tap(engine::touch::centreOf(*shown->btnConfirm()));
        EXPECT_FALSE(view());
        EXPECT_FALSE(box());
        ASSERT_TRUE(ui_->getUIRoot());
        EXPECT_EQ(ui_->getUIRootName(), "city.view");
        EXPECT_EQ(ui_->uiStack().size(), 1u);
        frame(100);
        EXPECT_FALSE(doneAt_);
        ui_->closeAllStackUI();
    }
}

}  // namespace
