/*
 * Puts ViewBase through its life in a test scene: construction from a layout, init, teardown,
 * rebuild and close, together with the touch layers, backgrounds, schedules and tasks a screen
 * picks up on the way. DialogView writes the hooks it runs into a Journal, which the fixture owns
 * and shares among the dialogs of one test. A dialog is made first, then handed its journal, added
 * to the scene and started with init. Time moves only when a test steps frames, so durations are
 * checked as frame counts.
 */
#include "mvc/view_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "content_overlay.h"
#include "engine/layer.h"
#include "engine/node_inspector.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fake_view_app.h"
#include "mvc/view_registry.h"
#include "utils/message.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

// The dialog panel lies well clear of (100, 100), the point the tests tap when they mean to hit
// beside the dialog.
constexpr const char* kDialogLayout = R"({
  "type": "Layout", "name": "panel_root", "size": [1920, 1080],
  "children": [
    {"type": "Layout", "name": "panel_dialog", "size": [600, 400], "position": [660, 340],
     "children": [
       {"type": "Text", "name": "lab_title", "text": "title", "position": [300, 350]},
       {"type": "Button", "name": "btn_ok", "size": [200, 80], "position": [300, 100]}
     ]}
  ]})";

// Records what the screen under test lives through, in order.
struct Journal {
    std::vector<std::string> events;
    // One entry for each onCreate call, at the same index as its entry in firstFlags.
    std::vector<std::vector<Value>> createArgs;
    std::vector<bool> firstFlags;
};

class DialogView : public ViewBase {
public:
    // The type names the class that declares it, so the constant a derived class inherits can
    // still be told from one of its own.
    static constexpr ResourceFile<DialogView> RESOURCE_FILENAME{"ui_test_dialog"};

    // Not owned. It is null until makeDialog sets it, and the hooks use it unchecked, so it must
    // be set before init.
    Journal* journal = nullptr;
    engine::Button* btnOk = nullptr;
    engine::Text* labTitle = nullptr;

    void bindNodes() override {
        btnOk = bind<engine::Button>("btn_ok");
        labTitle = bind<engine::Text>("lab_title");
    }
    void onCreate(Args args) override {
        journal->events.push_back("onCreate");
        journal->createArgs.emplace_back(args.begin(), args.end());
        journal->firstFlags.push_back(onFirstInitFlag());
    }
    void onViewUpdate(double) override { journal->events.push_back("onViewUpdate"); }
    void onRebuild() override { journal->events.push_back("onRebuild"); }
    void onViewCleanup() override { journal->events.push_back("onViewCleanup"); }
    void onCleanup() override { journal->events.push_back("onCleanup"); }
};

// Declares no layout of its own: its base class's does not count.
class DerivedDialogView : public DialogView {
public:
    // No layout is loaded for this class, so the bindings of DialogView would find no nodes here.
    void bindNodes() override {}
};

// One good binding and two bad ones: "btn_gone" is not in the layout, and "lab_title" is there as
// a Text but asked for as a Button. The error has to name both, so a failed bind must be noted and
// reported later instead of throwing at once.
class MissingNodesView : public ViewBase {
public:
    static constexpr ResourceFile<MissingNodesView> RESOURCE_FILENAME{"ui_test_dialog"};
    void bindNodes() override {
        (void)bind<engine::Button>("btn_ok");
        (void)bind<engine::Button>("btn_gone");
        (void)bind<engine::Button>("lab_title");
    }
};

// Names a layout that SetUp does not add to the overlay.
class BrokenLayoutView : public ViewBase {
public:
    static constexpr ResourceFile<BrokenLayoutView> RESOURCE_FILENAME{"ui_test_missing"};
};

// Takes the place of the view stack. Changes of root layer are kept as text, "+messageLayer" for
// an added layer and "-messageLayer" for a removed one, so a test can compare their order as well
// as their number.
class RecordingHost : public ViewStackHost {
public:
    std::vector<std::string> records;
    void addRootLayerRecord(std::string_view layer, RootLayerChange change) override {
        records.push_back((change == RootLayerChange::Add ? "+" : "-") + std::string(layer));
    }
    ViewBase* getUIRoot() const override { return nullptr; }
    ViewBase* getStackTopView() const override { return nullptr; }
};

class ViewBaseTest : public UiFixture {
public:
    // The overlay must hold the layout before a dialog is made, because the layout is loaded while
    // the view is constructed.
    void SetUp() override {
        UiFixture::SetUp();
        message::init();
        overlay_.emplace();
        overlay_->addLayout("ui_test_dialog", kDialogLayout);
        setViewStackHost(&host_);
    }
    // The host is a member of this fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    void TearDown() override {
        setViewStackHost(nullptr);
        message::init();
        overlay_.reset();
        UiFixture::TearDown();
    }

    Ref<DialogView> makeDialog() {
        Ref<DialogView> view = mvc::makeView<DialogView>(&app_);
        view->journal = &journal_;
        return view;
    }
    // Adds the view to the scene before init. With no delay asked for, the view is complete and
    // visible on return.
    Ref<DialogView> shownDialog(std::vector<Value> args = {}) {
        Ref<DialogView> view = makeDialog();
        scene().addChild(view);
        view->init(std::move(args));
        return view;
    }

    // Optional so that the overlay lives from SetUp to TearDown and not as long as the fixture
    // object.
    std::optional<test::ContentOverlay> overlay_;
    test::FakeViewApp app_;
    RecordingHost host_;
    Journal journal_;
};

TEST_F(ViewBaseTest, TheClassesOwnLayoutIsLoadedHiddenAndItsNodesBound) {
    Ref<DialogView> view = makeDialog();
    ASSERT_NE(view->getResourceNode(), nullptr);
    EXPECT_EQ(view->getResourceNode()->getName(), "resNode");
    EXPECT_FALSE(view->getResourceNode()->isVisible());
    // The dotted path goes from the layout to "panel_dialog" and on to its child, and must reach
    // the same node that bind found by its bare name.
    EXPECT_EQ(view->getResourceNode("panel_dialog.btn_ok"), view->btnOk);
    EXPECT_NE(view->labTitle, nullptr);

    Ref<DerivedDialogView> derived = mvc::makeView<DerivedDialogView>(&app_);
    EXPECT_EQ(derived->getResourceNode(), nullptr);
}

TEST_F(ViewBaseTest, ConstructionStopsWithEveryMissingNodeOrAnUnloadableLayout) {
    // The error must come out of makeView itself. ADD_FAILURE is reached only if nothing is
    // thrown.
    try {
        (void)mvc::makeView<MissingNodesView>(&app_);
        ADD_FAILURE() << "no error";
    } catch (const ClientError& e) {
        EXPECT_STREQ(e.what(),
                     "ViewBase: the layout \"ui_test_dialog\" lacks nodes the screen uses: "
                     "btn_gone, lab_title (of another kind)");
    }
    try {
        (void)mvc::makeView<BrokenLayoutView>(&app_);
        ADD_FAILURE() << "no error";
    } catch (const ClientError& e) {
        EXPECT_STREQ(e.what(),
                     "ViewBase:createResourceNode() - load resouce node from file "
                     "\"ui_test_missing\" failed");
    }
}

TEST_F(ViewBaseTest, InitCompletesAtOnceOrInTheNextFrameForAStackedView) {
    struct Case {
        const char* name;
        bool delayed;
    };
    for (const Case c : {Case{"plain", false}, Case{"stacked", true}}) {
        SCOPED_TRACE(c.name);
        journal_ = {};
        Ref<DialogView> view = makeDialog();
        scene().addChild(view);
        // The delay counts for a single init, which lowers the flag again as checked below.
        view->initDelayOnStack_ = c.delayed;
        view->init({1, "two"});
        // onCreate runs inside init in both cases. What the delay puts off is showing the layout
        // and switching on the frame update.
        EXPECT_EQ(journal_.events, std::vector<std::string>{"onCreate"});
        EXPECT_EQ(view->getResourceNode()->isVisible(), !c.delayed);
        EXPECT_EQ(view->isUpdateEnabled(), !c.delayed);
        EXPECT_FALSE(view->initDelayOnStack_);

        // The first frame completes the delayed view. The second gives both kinds of view time for
        // an onViewUpdate.
        director().stepFrame(1.0 / 60);
        EXPECT_TRUE(view->getResourceNode()->isVisible());
        EXPECT_TRUE(view->isUpdateEnabled());
        director().stepFrame(1.0 / 60);
        EXPECT_NE(std::find(journal_.events.begin(), journal_.events.end(), "onViewUpdate"),
                  journal_.events.end());
        view->removeFromParent();
    }
}

TEST_F(ViewBaseTest, RebuildRunsOnCreateAgainWithTheFirstArguments) {
    Ref<DialogView> view = shownDialog({7, "x"});
    int afterCreate = 0;
    view->addAfterCreateFunc([&] { ++afterCreate; });
    // A rebuild needs the view torn down and back in the scene first. It takes no arguments, so
    // those of the first init must outlive tearDown.
    view->removeFromParent();
    view->tearDown();
    scene().addChild(view);
    view->rebuild();

    ASSERT_EQ(journal_.createArgs.size(), 2u);
    EXPECT_EQ(journal_.createArgs[1], journal_.createArgs[0]);
    EXPECT_EQ(journal_.createArgs[1][0], Value(7));
    EXPECT_EQ(journal_.firstFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(afterCreate, 1);  // added after the first completion, run by the rebuild
    EXPECT_EQ(journal_.events.back(), "onRebuild");
    EXPECT_TRUE(view->getResourceNode()->isVisible());
}

TEST_F(ViewBaseTest, TearDownKeepsTheLayoutTheShotAndChildViewsOnly) {
    Ref<DialogView> view = shownDialog();
    Ref<DialogView> child = makeDialog();
    view->addChild(child, 10);
    child->init();
    auto shot = engine::Node::create();
    shot->setName("shotNode");
    view->addChild(shot);
    auto extra = engine::Node::create();
    view->addChild(extra);
    auto inLayout = engine::Node::create();
    view->getResourceNode("panel_dialog")->addChild(inLayout);
    auto childExtra = engine::Node::create();
    child->addChild(childExtra);
    // Half a second is enough to raise the view's guide flag. Without that, finding it lowered
    // after tearDown would prove nothing.
    director().runFrames(30);
    ASSERT_TRUE(view->waitNewbieGuideOpenFlag());

    view->removeFromParent();
    view->tearDown();
    // The child view stays in place but is torn down as well: it loses its own extra node, and
    // onCleanup is counted twice, once for each view.
    EXPECT_EQ(child->getParent(), view.get());
    EXPECT_EQ(shot->getParent(), view.get());
    EXPECT_EQ(extra->getParent(), nullptr);
    // This node hung inside the layout but was added later, so it goes, while the layout's own
    // button stays. Teardown has to tell the two apart.
    EXPECT_EQ(inLayout->getParent(), nullptr);
    EXPECT_EQ(childExtra->getParent(), nullptr);
    EXPECT_NE(view->btnOk->getParent(), nullptr);
    EXPECT_FALSE(view->waitNewbieGuideOpenFlag());
    EXPECT_FALSE(child->waitNewbieGuideOpenFlag());
    EXPECT_EQ(std::count(journal_.events.begin(), journal_.events.end(), "onCleanup"), 2);
}

TEST_F(ViewBaseTest, TheGuideFlagWaitsAQuarterSecondAfterEachCompletion) {
    Ref<DialogView> view = shownDialog();
    // At 60 frames a second a quarter of a second is 15 frames, so 14 frames are just too few and
    // 16 just enough.
    director().runFrames(14);  // 0.233 s
    EXPECT_FALSE(view->waitNewbieGuideOpenFlag());
    director().runFrames(2);
    EXPECT_TRUE(view->waitNewbieGuideOpenFlag());

    view->removeFromParent();
    view->tearDown();
    scene().addChild(view);
    view->rebuild();
    // The rebuild starts the wait afresh. The time gathered after the first completion does not
    // count.
    EXPECT_FALSE(view->waitNewbieGuideOpenFlag());
    director().runFrames(14);
    EXPECT_FALSE(view->waitNewbieGuideOpenFlag());
    director().runFrames(2);
    EXPECT_TRUE(view->waitNewbieGuideOpenFlag());
}

TEST_F(ViewBaseTest, AutomaticScheduleTagsCountDownAndAllGoTogether) {
    Ref<DialogView> view = shownDialog();
    int calls = 0;
    // Schedules without a tag get -1, -2 and so on downwards, which keeps them apart from positive
    // tags chosen by the caller, such as the 5 below.
    EXPECT_EQ(view->viewSchedule([&] { ++calls; }, 0.1), -1);
    EXPECT_EQ(view->viewSchedule([&] { ++calls; }, 0.1), -2);
    EXPECT_EQ(view->viewSchedule([&] { ++calls; }, 0.1, 0, 5), 5);
    director().runFrames(30);
    EXPECT_GT(calls, 0);
    // Called without a tag, it ends the automatic schedules and the tagged one together.
    view->viewUnSchedule();
    EXPECT_EQ(view->scheduler()->size(), 0u);
    const int before = calls;
    director().runFrames(30);
    EXPECT_EQ(calls, before);
}

TEST_F(ViewBaseTest, ExitEndsMessagesSchedulesRootLayerAndTheTaskWithoutItsDoneCallback) {
    Ref<DialogView> view = shownDialog();
    int heard = 0;
    int ticks = 0;
    int resumes = 0;
    bool done = false;
    view->regMsg("data_change", [&](std::string_view, Args) { ++heard; });
    view->viewSchedule([&] { ++ticks; }, 0);
    view->addToRootLayer("messageLayer");
    view->addSwallowTouchLayer();
    view->showDarkBackGroundLayer_(true, 1);
    // The loop has no end, so the task gives control back only at its co_await and cannot finish
    // by itself.
    view->asyncFor(
        [&]() -> engine::Task {
            for (;;) {
                ++resumes;
                co_await ViewBase::asyncYeild();
            }
        },
        [&](double, AsyncLoad::Reason) { done = true; }, 1000);
    director().runFrames(3);
    message::postMessage("data_change");
    // Each activity must be seen running before the close, or its silence afterwards would show
    // nothing.
    ASSERT_EQ(heard, 1);
    ASSERT_GT(ticks, 0);
    ASSERT_GT(resumes, 0);
    EXPECT_EQ(app_.uiCoroutineFlag, 1);

    // The local Ref keeps the view alive after it has left the scene, so its state can still be
    // read below.
    view->onClose();
    EXPECT_EQ(view->getParent(), nullptr);
    // Taken after the close, so that even one further tick or resume in the next five frames would
    // show.
    const int ticksAtClose = ticks;
    const int resumesAtClose = resumes;
    director().runFrames(5);
    message::postMessage("data_change");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ticks, ticksAtClose);
    EXPECT_EQ(resumes, resumesAtClose);
    EXPECT_FALSE(done);
    EXPECT_EQ(app_.uiCoroutineFlag, 0);
    EXPECT_EQ(host_.records, (std::vector<std::string>{"+messageLayer", "-messageLayer"}));
    EXPECT_EQ(view->getChildByName("touchLayer_"), nullptr);
    EXPECT_EQ(view->getChildByName("darkBGLayer_"), nullptr);
    EXPECT_FALSE(view->isUpdateEnabled());
    EXPECT_EQ(journal_.events.back(), "onViewCleanup");
}

TEST_F(ViewBaseTest, SwallowLayerColourNeedsItsSwitchAndATapBesideTheDialogClosesIt) {
    struct Case {
        const char* name;
        UseColour use;
        engine::Color4B fill;
    };
    const Case cases[] = {
        {"colour without its switch", UseColour::No, {0, 0, 0, 0}},
        {"colour with its switch", UseColour::Yes, {0, 0, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DialogView> view = shownDialog();
        // Both cases pass the same colour. Only the switch decides whether it is used, and without
        // it the layer stays fully transparent.
        auto layer =
            view->addSwallowTouchLayer(SwallowTap::ignore(), ui::LAYER_COLOR["COMMON"], c.use);
        EXPECT_EQ(layer->getFill(), c.fill);
        // A negative order puts the layer behind children of order 0, so it gets only the taps
        // they leave.
        EXPECT_EQ(layer->getLocalZOrder(), -1);
        engine::touch::tap({100, 100});
        EXPECT_EQ(view->getParent(), &scene());  // ignored taps leave it open
        view->removeFromParent();
    }

    Ref<DialogView> view = shownDialog();
    int okTaps = 0;
    view->btnOk->addClickEventListener([&](engine::Widget&) { ++okTaps; });
    view->btnOk->setTouchEnabled(true);
    // Without arguments, a tap that reaches the layer closes the view.
    view->addSwallowTouchLayer();
    // The sound is checked as a difference from this count, so earlier plays do not matter.
    const int closeSounds = played("ui/button_close");
    // The button takes this tap, so the layer neither closes the view nor plays the sound.
    engine::touch::tap(engine::touch::centreOf(*view->btnOk));
    EXPECT_EQ(okTaps, 1);
    EXPECT_EQ(view->getParent(), &scene());
    EXPECT_EQ(played("ui/button_close"), closeSounds);
    engine::touch::tap({100, 100});
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(played("ui/button_close"), closeSounds + 1);
}

TEST_F(ViewBaseTest, TheInitTouchBlockCoversTheScreenForFourTenthsOfASecond) {
    for (bool useBlock : {true, false}) {
        SCOPED_TRACE(useBlock ? "with the block" : "turned off");
        Ref<DialogView> view = shownDialog();
        view->useInitTouchLayer_ = useBlock;
        int okTaps = 0;
        view->btnOk->addClickEventListener([&](engine::Widget&) { ++okTaps; });
        view->btnOk->setTouchEnabled(true);
        view->cantTouchOnInit();
        const engine::Vec2 ok = engine::touch::centreOf(*view->btnOk);

        // Four tenths of a second are 24 frames. After 22 the block still stands, and the 3 frames
        // that follow bring the total to 25, when it must be gone.
        director().runFrames(22);  // 0.367 s
        engine::touch::tap(ok);
        // With the block the first tap is lost, giving totals of 0 and then 1. Without it both
        // taps count, giving 1 and then 2.
        EXPECT_EQ(okTaps, useBlock ? 0 : 1);
        director().runFrames(3);
        EXPECT_EQ(view->getChildByName("touchNodeOnInit"), nullptr);
        engine::touch::tap(ok);
        EXPECT_EQ(okTaps, useBlock ? 1 : 2);
        view->removeFromParent();
    }
}

TEST_F(ViewBaseTest, DarkBackgroundOnlyWithATypeAndTintedByIt) {
    Ref<DialogView> view = shownDialog();
    // With no type given now or earlier there is nothing to show, so the result is empty and no
    // node is made.
    EXPECT_EQ(view->showDarkBackGroundLayer_(true), std::nullopt);
    EXPECT_EQ(view->getChildByName("darkBGLayer_"), nullptr);

    struct Case {
        int type;
        engine::Color3B colour;
        int opacity;
    };
    const Case cases[] = {
        {0, {255, 255, 255}, 255},
        {1, {0, 0, 0}, 230},
        {2, {1, 15, 33}, 255},
        {3, {70, 26, 54}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<DialogView> v = shownDialog();
        EXPECT_EQ(v->showDarkBackGroundLayer_(true, c.type), true);
        engine::Node* bg = v->getChildByName("darkBGLayer_");
        ASSERT_NE(bg, nullptr);
        // The fade starts at half the final opacity in whole numbers: 255 gives 127 and 230 gives
        // 115. It is complete within 12 frames, or 0.2 s.
        EXPECT_EQ(bg->getOpacity(), c.opacity / 2);
        director().runFrames(12);
        EXPECT_EQ(bg->getOpacity(), c.opacity);
        EXPECT_EQ(bg->getColor(), c.colour);
        EXPECT_EQ(bg->getLocalZOrder(), -1);
        // It covers the design area whole.
        const engine::Rect box = bg->getBoundingBox();
        EXPECT_LE(box.getMinX(), 0);
        EXPECT_LE(box.getMinY(), 0);
        EXPECT_GE(box.getMaxX(), 1920);
        EXPECT_GE(box.getMaxY(), 1080);
        // Hiding keeps the node, which is why showing it again works without a type.
        EXPECT_EQ(v->showDarkBackGroundLayer_(false), false);
        EXPECT_FALSE(bg->isVisible());
        EXPECT_EQ(v->showDarkBackGroundLayer_(true), true);
        EXPECT_TRUE(bg->isVisible());
    }
}

TEST_F(ViewBaseTest, TheOpeningAnimationScalesTheLayoutBackFromHalf) {
    Ref<DialogView> view = shownDialog();
    // A scale other than 1 shows that the animation returns to the scale it found and not to a
    // fixed 1.
    view->getResourceNode()->setScale(0.8);
    view->doEnterAni();
    // The start is the plain value 0.5, not half of the layout's own scale, which would be 0.4.
    EXPECT_DOUBLE_EQ(view->getResourceNode()->getScale(), 0.5);
    director().runFrames(30);
    EXPECT_DOUBLE_EQ(view->getResourceNode()->getScale(), 0.8);
}

}  // namespace
