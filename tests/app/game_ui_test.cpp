/*
 * Drives a GameUI through simulated frames and checks what it leaves behind: the node tree, the
 * stack's names and indexes, the posted messages, the music and the log. The usual path is to open
 * a root with switchUI, push views onto it with stackUI, step the director and look again, because
 * part of an opening or a closing happens in later frames. Frame counts stand for time at sixty
 * frames a second, so a changed delay in GameUI needs changed counts here. The message list and
 * PlainView's log keep growing within a test, which is why they are cleared just before the action
 * being checked.
 */
#include "app/game_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/sdk_entry_points.h"
#include "app/uieasy_link.h"
#include "engine/node_inspector.h"
#include "log_capture.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "views/city/city_view.h"

namespace {

using test::GameUIFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameUITest : public GameUIFixture {
public:
    // Listening starts after the base set-up, so nothing posted while the fixture is being built
    // gets into the list.
    void SetUp() override {
        GameUIFixture::SetUp();
        messages_.listen({"MsgViewOpen", "MsgViewClose"});
    }

    // The local Ref ends with the call, so the returned reference lives only as long as something
    // else holds the view. For the root on show that is the view stack; for a closed city it is
    // the stash.
    ViewBase& root(std::string_view name = "test.plain") {
        Ref<ViewBase> r = ui_->switchUI(name);
        EXPECT_TRUE(r);
        return *r;
    }
    // Looks among the root view's direct children, so a root must be open. The number is both part
    // of the name and the expected z order: touchLayer(12) finds "stack_touch_layer_12". Null
    // means there is no such layer now.
    engine::Node* touchLayer(int z) const {
        return ui_->getUIRoot()->getChildByName("stack_touch_layer_" + std::to_string(z));
    }
    void frame() { director().stepFrame(1.0 / 60); }

    // Destroyed after TearDown has run, so messages posted while the UI is being torn down still
    // find a live target; its destructor then ends the registrations.
    MessageLog messages_;
};

TEST_F(GameUITest, LayersLieInTheirOrderAtTheirOrigins) {
    struct Case {
        engine::Node* layer;
        int z;
        engine::Vec2 at;
    };
    gDisplay = computeDisplayGeometry({2340, 1080});
    // The fixture built its GameUI before gDisplay was changed, so a new one is needed to see the
    // new origin. The old one goes first because makeUi constructs the replacement before its
    // assignment would drop the old, and the two would overlap while gGameUI can name only one.
    ui_.reset();
    makeUi();
    const engine::Vec2 origin = gDisplay.designOrigin;
    const Case cases[] = {
        {&ui_->baseLayer(), 0, {0, 0}},       {&ui_->viewLayer(), 1, origin},
        {&ui_->juqingLayer(), 999, origin},   {&ui_->guideLayer(), 1000, {0, 0}},
        {&ui_->messageLayer(), 1024, origin}, {&ui_->topLayer(), 2048, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer->getName());
        EXPECT_EQ(c.layer->getParent(), &scene());
        EXPECT_EQ(c.layer->getLocalZOrder(), c.z);
        EXPECT_EQ(c.layer->getPosition(), c.at);
    }
    EXPECT_EQ(ui_->baseLayer().getFill(), (engine::Color4B{0, 0, 0, 255}));
    // Hidden until something holds it through enableTopLayerSwallow.
    EXPECT_FALSE(ui_->topLayer().isVisible());
    EXPECT_EQ(gGameUI, ui_.get());
    EXPECT_EQ(viewStackHost(), ui_.get());
    EXPECT_NE(ui_->redDotManager(), nullptr);
    EXPECT_NE(ui_->guideManager(), nullptr);
}

// Entry i lies at z 10 * i and its touch layer at 10 * i - 8. For entry 2 that is 20 and 12, so
// the layer is above entry 1 at 10 and below its own view. This works because views and layers are
// all children of the root.
TEST_F(GameUITest, ThreePushesNameOrderAndAnnounceTheirEntries) {
    ViewBase& r = root();
    std::vector<Ref<ViewBase>> views;
    for (int i = 1; i <= 3; ++i) {
        views.push_back(ui_->stackUI("test.plain", {i}));
        // A frame after each push lets its open message go out before the next push. Without it
        // the messages would carry the later, higher index.
        frame();
    }
    const int zs[] = {10, 20, 30};
    const int layers[] = {2, 12, 22};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(views[i]->getName(), "test.plain..stack" + std::to_string(i + 1));
        EXPECT_EQ(views[i]->getViewName(), "test.plain");
        EXPECT_EQ(views[i]->getParent(), &r);
        EXPECT_EQ(views[i]->getLocalZOrder(), zs[i]);
        EXPECT_EQ(views[i]->stackIndex, i + 1);
        engine::Node* layer = touchLayer(layers[i]);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLocalZOrder(), layers[i]);
        EXPECT_EQ(ui_->getStackViewByIdx(i + 1), views[i].get());
    }
    EXPECT_THAT(messages_.lines, ElementsAre("MsgViewOpen 1 test.plain", "MsgViewOpen 2 test.plain",
                                             "MsgViewOpen 3 test.plain"));
    // Three entries share one view name here, and the lookup by name gives the topmost of them.
    EXPECT_EQ(ui_->getStackTopView(), views[2].get());
    EXPECT_EQ(ui_->getStackViewByName("test.plain"), views[2].get());
    EXPECT_TRUE(ui_->isTheViewInTop("test.plain"));
    EXPECT_FALSE(ui_->isTheViewInTop(""));
    EXPECT_FALSE(ui_->isTheViewInTop("test.other"));
    // The stack parent is the view that was on top at the push.
    EXPECT_EQ(views[1]->getStackParent(), views[0].get());
    EXPECT_EQ(views[0]->getStackParent(), &r);
}

TEST_F(GameUITest, AStackedViewCompletesItsInitAfterTheOpenMessage) {
    root();
    // The message is written to the same log as the views' lifecycle events, so that their
    // relative order can be compared. With messages_ as the target, its destructor removes this
    // listener too.
    message::regMessage("MsgViewOpen", &messages_, [](MessageLog&, std::string_view, Args) {
        test::PlainView::log().push_back("MsgViewOpen");
    });
    // onCreate runs inside stackUI, but the layout stays hidden. The next frame posts the open
    // message, then runs the after-create functions, and the layout is visible by its end.
    Ref<ViewBase> view = ui_->stackUI("test.plain", {"a"});
    EXPECT_EQ(test::PlainView::log().back(), "test.plain onCreate a first");
    EXPECT_FALSE(view->getResourceNode()->isVisible());
    frame();
    EXPECT_THAT(
        std::vector<std::string>(test::PlainView::log().end() - 2, test::PlainView::log().end()),
        ElementsAre("MsgViewOpen", "test.plain onInit"));
    EXPECT_TRUE(view->getResourceNode()->isVisible());
}

// The number in a message is the stack's height when it is posted, not when the view was pushed.
// In the first case test.plain is entry 1 but reports 2, as test.other was pushed before the frame
// ran. In the second case the view is gone before its open message was due, so only the close is
// announced, with 0 entries left.
TEST_F(GameUITest, OpenAndCloseMessagesCarryTheStackAsItThenStands) {
    struct Case {
        const char* name;
        std::function<void(GameUI&)> act;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"two pushes in one frame",
         [](GameUI& ui) {
             ui.stackUI("test.plain");
             ui.stackUI("test.other");
         },
         {"MsgViewOpen 2 test.plain", "MsgViewOpen 2 test.other"}},
        {"a push closed in its own frame",
         [](GameUI& ui) { ui.stackUI("test.plain")->onClose(); },
         {"MsgViewClose 0 test.plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's root. On the first pass no root has been opened yet, so the
        // call has to work without one as well.
        ui_->closeUIRoot();
        root();
        messages_.lines.clear();
        c.act(*ui_);
        // More frames than the messages need, so that a late or repeated one would also be in the
        // list.
        director().runFrames(3);
        EXPECT_EQ(messages_.lines, c.messages);
    }
}

TEST_F(GameUITest, ClosingTheTopOfThreePopsItAndItsTouchLayerLingers) {
    root();
    for (int i = 0; i < 3; ++i)
        ui_->stackUI("test.plain");
    director().runFrames(2);
    messages_.lines.clear();
    // The message and the pop are immediate, and the number is the height after the pop: 3 - 1 =
    // 2. Only the touch layer stays for a while. It is still there after 20 frames and gone after
    // 22, which puts its removal between 0.33 s and 0.37 s. Layer 12 belongs to entry 2, which is
    // still open, and must remain.
    ui_->getStackTopView()->onClose();
    EXPECT_THAT(messages_.lines, ElementsAre("MsgViewClose 2 test.plain"));
    EXPECT_EQ(ui_->getUIStackTopIdx(), 2);
    director().runFrames(20);  // 0.33 s
    EXPECT_NE(touchLayer(22), nullptr);
    director().runFrames(2);
    EXPECT_EQ(touchLayer(22), nullptr);
    EXPECT_NE(touchLayer(12), nullptr);
}

TEST_F(GameUITest, ClosingALowerViewClosesTheOnesAboveAndAnnouncesItsOwnPopOnly) {
    root();
    // The Refs keep the three views alive after they are closed, so that their parents can still
    // be read.
    Ref<ViewBase> first = ui_->stackUI("test.other");
    Ref<ViewBase> second = ui_->stackUI("test.plain");
    Ref<ViewBase> third = ui_->stackUI("test.plain");
    director().runFrames(2);
    messages_.lines.clear();
    first->onClose();
    EXPECT_THAT(messages_.lines, ElementsAre("MsgViewClose 0 test.other"));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(third->getParent(), nullptr);
    EXPECT_THAT(ui_->uiStack(), IsEmpty());
    // The root shows again, with no touch layer left over once they linger out.
    EXPECT_TRUE(ui_->getUIRoot()->getResourceNode()->isVisible());
    director().runFrames(30);
    for (int z : {2, 12, 22})
        EXPECT_EQ(touchLayer(z), nullptr) << z;
}

TEST_F(GameUITest, APushWithinTheLingerTakesOverTheSameTouchLayer) {
    root();
    ui_->stackUI("test.plain");
    Ref<ViewBase> top = ui_->stackUI("test.plain");
    director().runFrames(2);
    engine::Node* layer = touchLayer(12);
    top->onClose();
    // About 0.17 s after the close, the old layer is still waiting to be removed. The new entry 2
    // takes over that very node, and the pending removal must then be dropped: it would fall due
    // within the next 30 frames and leave the new view without its layer.
    director().runFrames(10);
    ui_->stackUI("test.other");
    EXPECT_EQ(touchLayer(12), layer);
    director().runFrames(30);
    EXPECT_EQ(touchLayer(12), layer);
    // Beneath the stacked view nothing takes a tap: the root's button is covered.
    int rootTaps = 0;
    auto* button = dynamic_cast<engine::Button*>(
        widgettool::member(*ui_->getUIRoot()->getResourceNode(), "btn_plain"));
    ASSERT_NE(button, nullptr);
    button->setTouchEnabled(true);
    button->addClickEventListener([&](engine::Widget&) { ++rootTaps; });
    // With the top view's layout hidden, a blocked tap cannot be put down to that layout.
    ui_->getStackTopView()->getResourceNode()->setVisible(false);
    engine::touch::tap(engine::touch::centreOf(*button));
    EXPECT_EQ(rootTaps, 0);
}

// View k is hidden only if view k + 1 is a cover or a blur; views further up do not count. In the
// third case the root stays hidden by the cover, although the plain view on top hides nothing. In
// the second the root shows, although the view directly above it is itself hidden.
TEST_F(GameUITest, OnlyTheViewDirectlyAboveDecidesWhetherALayoutShows) {
    struct Case {
        const char* name;
        std::vector<const char*> stack;
        std::vector<bool> shown;  // root first
    };
    const Case cases[] = {
        {"plain over plain", {"test.plain", "test.plain"}, {true, true, true}},
        {"a cover over a plain view", {"test.plain", "test.cover"}, {true, false, true}},
        {"a plain view over a cover", {"test.cover", "test.plain"}, {false, true, true}},
        {"a blur over a plain view", {"test.plain", "test.blur"}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->closeUIRoot();
        root();
        for (const char* name : c.stack)
            ui_->stackUI(name);
        director().runFrames(2);
        std::vector<bool> shown{ui_->getUIRoot()->getResourceNode()->isVisible()};
        for (int i = 1; i <= ui_->getUIStackTopIdx(); ++i)
            shown.push_back(ui_->getStackViewByIdx(i)->getResourceNode()->isVisible());
        EXPECT_EQ(shown, c.shown);
    }
    // The blur captured the view below as its background, shown from the frame after the push.
    ViewBase* blur = ui_->getStackTopView();
    engine::Node* shot = blur->getChildByName("shotNode");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->isVisible());
    EXPECT_EQ(shot->getLocalZOrder(), -999);
    // Closing the top view shows the one below it again.
    blur->onClose();
    EXPECT_TRUE(ui_->getStackTopView()->getResourceNode()->isVisible());
}

TEST_F(GameUITest, TheCityIsStashedDuringABattleAndRebuiltWithItsStack) {
    ViewBase& city = root("city.view");
    ASSERT_NE(ui_->topUI(), nullptr);
    Ref<ViewBase> first = ui_->stackUI("test.plain", {1, "x"});
    Ref<ViewBase> second = ui_->stackUI("test.other", {2});
    // Long enough for both pushes to finish their openings, so that what is seen later comes from
    // the stash and the restore.
    director().runFrames(30);
    int rebuiltOnce = 0;
    dynamic_cast<CityView&>(city).setOnRebuildFunc([&] { ++rebuiltOnce; });
    test::PlainView::log().clear();

    // Closing the city takes it off the scene but keeps the object, the names of its stacked
    // entries and the plists it used. The switch back further down relies on all of this being
    // kept while another root is open.
    ui_->closeUIRoot();
    EXPECT_EQ(ui_->stashUI(), &city);
    EXPECT_THAT(ui_->stashUIStack(), ElementsAre("test.plain..stack1", "test.other..stack2"));
    EXPECT_EQ(city.getParent(), nullptr);
    EXPECT_THAT(ui_->cityPlistFilesTb(),
                ElementsAre("res/img/common_icon/common_icon.plist", "res/img/icon/icon.plist"));
    ViewBase& battle = root("battle.view");
    EXPECT_EQ(ui_->topUI(), nullptr);
    EXPECT_EQ(ui_->getUIRoot(), &battle);
    director().runFrames(5);
    test::PlainView::log().clear();

    ui_->closeUIRoot();
    // The city and both stacked views come back as the same objects under their old names and
    // indexes. The whole restore runs inside this call, with no frame in between.
    Ref<ViewBase> back = ui_->switchUI("city.view");
    EXPECT_EQ(back.get(), &city);
    EXPECT_EQ(ui_->stashUI(), nullptr);
    EXPECT_NE(ui_->topUI(), nullptr);
    EXPECT_THAT(ui_->uiStack(), ElementsAre("test.plain..stack1", "test.other..stack2"));
    EXPECT_EQ(ui_->getStackViewByIdx(1), first.get());
    EXPECT_EQ(ui_->getStackViewByIdx(2), second.get());
    EXPECT_EQ(first->stackIndex, 1);
    EXPECT_EQ(second->stackIndex, 2);
    // Each entry is created again with its first arguments and finished before the next one
    // starts. The onCreate lines lack " first", so PlainView added no new after-create function;
    // the onInit entries come from the functions added at the first creation, which are run again.
    EXPECT_THAT(test::PlainView::log(),
                ElementsAre("test.plain onCreate 1 x", "test.plain onInit", "test.plain onRebuild",
                            "test.other onCreate 2", "test.other onInit", "test.other onRebuild"));
    EXPECT_EQ(rebuiltOnce, 1);
    // No touch layers between restored entries; each got its touch block.
    for (int z : {2, 12})
        EXPECT_EQ(touchLayer(z), nullptr) << z;
    EXPECT_NE(second->getChildByName("touchNodeOnInit"), nullptr);
    frame();
    EXPECT_TRUE(second->getResourceNode()->isVisible());
    EXPECT_TRUE(first->getResourceNode()->isVisible());

    // The restored entries pop as pushed ones do.
    messages_.lines.clear();
    // Two restored entries minus the closed one gives the 1 in the message.
    second->onClose();
    EXPECT_THAT(messages_.lines, ElementsAre("MsgViewClose 1 test.other"));
    EXPECT_EQ(ui_->getStackTopView(), first.get());
}

TEST_F(GameUITest, ABattleRecordThatCannotBeFoughtStartsNoBattle) {
    ViewBase& city = root("city.view");
    ui_->stackUI("test.plain");
    test::LogCapture logs;
    // The record holds a battleId but no role data. The refusal has to come before the city is
    // closed, or the player would lose both the root and its stacked view.
    EXPECT_FALSE(ui_->switchUI("battle.view", {makeMap({{"battleId", "b1"}})}));
    EXPECT_EQ(logs.count(LogLevel::Error,
                         "refused: the battle record has neither roleData nor roleData2"),
              1u);
    EXPECT_EQ(ui_->getUIRoot(), &city) << "the player stays where they were";
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
}

TEST_F(GameUITest, SwitchingToTheShownRootChangesNothing) {
    ViewBase& city = root("city.view");
    ui_->stackUI("test.plain");
    // An empty result here means that there was nothing to switch, so a caller cannot read it as
    // an error. This is also why root(), which expects a view, is not used.
    EXPECT_FALSE(ui_->switchUI("city.view"));
    EXPECT_EQ(ui_->getUIRoot(), &city);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
    EXPECT_EQ(ui_->getUIRootName(), "city.view");
}

TEST_F(GameUITest, ANameWithoutAScreenThrowsAndPushesNothing) {
    root();
    ui_->stackUI("test.plain");
    try {
        ui_->stackUI("test.nope");
        ADD_FAILURE() << "no error";
    } catch (const ClientError& e) {
        EXPECT_STREQ(e.what(), "view:'views.test.nope' not found:");
    }
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
    // Layer 12 would have belonged to entry 2. The failed push must leave neither an entry nor a
    // layer, and no open message may follow in later frames.
    EXPECT_EQ(touchLayer(12), nullptr);
    director().runFrames(2);
    EXPECT_THAT(messages_.lines, ElementsAre("MsgViewOpen 1 test.plain"));
}

// Everywhere but stackUI a screen that is not built yet is skipped with one warning: a part of
// a screen made by createView, the kit's screens, and a control's screen, which also shows the
// toast. stackUI of such a name stays a programming error (above).
TEST_F(GameUITest, AScreenThatIsNotBuiltIsSkippedWithItsLogLine) {
    root();
    installUieasyHost();
    test::LogCapture log;
    EXPECT_EQ(ui_->createView("test.nope", &ui_->messageLayer()), nullptr);
    EXPECT_EQ(uieasy::screenHost().stackUI("test.nope", {}), nullptr);
    EXPECT_EQ(uieasy::host().stackUI("test.nope", {}), nullptr);
    EXPECT_EQ(uieasy::screenHost().createView("test.nope", ui_->messageLayer(), {}), nullptr);
    // One line for each of the four calls above: 1 + 1 + 1 + 1.
    EXPECT_EQ(log.count(LogLevel::Warn, "no screen test.nope: not opened"), 4u);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
    // Has to be checked before the control calls below, because their toasts are added to this
    // same layer.
    EXPECT_EQ(ui_->messageLayer().getChildrenCount(), 0u);

    EXPECT_FALSE(uieasy::screenHost().viewBuilt("test.nope", "btn_nope"));
    EXPECT_EQ(stackFromControl("btn_nope", "test.nope"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, "no screen test.nope for btn_nope: not opened"), 2u);
    size_t toasts = 0;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren()) {
        auto* view = dynamic_cast<ViewBase*>(child.get());
        // Adds 1 for a toast and 0 for other children. The two control calls above should give one
        // each.
        toasts += view && view->getViewName() == "common.tip";
    }
    EXPECT_EQ(toasts, 2u);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);

    EXPECT_TRUE(uieasy::screenHost().viewBuilt("test.plain", "btn_plain"));
    EXPECT_NE(stackFromControl("btn_plain", "test.plain", {Value(3)}), nullptr);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
}

TEST_F(GameUITest, ThePoppedToViewGetsAFreshTouchBlock) {
    root();
    Ref<ViewBase> lower = ui_->stackUI("test.plain");
    Ref<ViewBase> upper = ui_->stackUI("test.plain");
    director().runFrames(30);
    // The block from the view's own opening must be gone first; otherwise the one found after the
    // pop could be the old one.
    ASSERT_EQ(lower->getChildByName("touchNodeOnInit"), nullptr);
    upper->onClose();
    EXPECT_NE(lower->getChildByName("touchNodeOnInit"), nullptr);
    // The fresh block is there at once after the pop and gone within 25 frames, about 0.42 s.
    director().runFrames(25);
    EXPECT_EQ(lower->getChildByName("touchNodeOnInit"), nullptr);
}

TEST_F(GameUITest, TopLayerShowsWhileAnyCounterHoldsIt) {
    root();
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Hold);
    ui_->enableTopLayerSwallow("ErrorPanel", TopLayerHold::Hold);
    // Holds are counted by name. NETConnect goes from 1 back to 0 while ErrorPanel still stands at
    // 1, and that alone keeps the layer up.
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Release);
    EXPECT_TRUE(ui_->topLayer().isVisible());

    // While shown it swallows every touch.
    int taps = 0;
    auto* button = dynamic_cast<engine::Button*>(
        widgettool::member(*ui_->getUIRoot()->getResourceNode(), "btn_plain"));
    button->setTouchEnabled(true);
    button->addClickEventListener([&](engine::Widget&) { ++taps; });
    engine::touch::tap(engine::touch::centreOf(*button));
    EXPECT_EQ(taps, 0);

    ui_->enableTopLayerSwallow("ErrorPanel", TopLayerHold::Release);
    EXPECT_FALSE(ui_->topLayer().isVisible());
    // The same tap now lands, which also shows that the zero above was the layer's doing and not a
    // button that could not be hit.
    engine::touch::tap(engine::touch::centreOf(*button));
    EXPECT_EQ(taps, 1);

    // A release without a hold leaves nothing owed.
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Release);
    // If the release before it had been counted as minus one, this hold would only bring
    // NETConnect to 0 and the layer would stay hidden.
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Hold);
    EXPECT_TRUE(ui_->topLayer().isVisible());
    // NETConnect now stands at 2. A plain release would leave 1 and keep the layer up; with
    // ResetCount::Yes a single release drops them all.
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Hold);
    ui_->enableTopLayerSwallow("NETConnect", TopLayerHold::Release, ResetCount::Yes);
    EXPECT_FALSE(ui_->topLayer().isVisible());
}

TEST_F(GameUITest, DarkBackgroundsGoBehindTheTopmostDialog) {
    root();
    Ref<ViewBase> lower = ui_->stackUI("test.plain");
    Ref<ViewBase> upper = ui_->stackUI("test.plain");
    // False both when the view has no dark background and when it has one that is hidden.
    auto shown = [](ViewBase* v) {
        engine::Node* bg = v->getChildByName("darkBGLayer_");
        return bg && bg->isVisible();
    };
    ui_->showUniqueDarkBGLayer(1);
    EXPECT_TRUE(shown(upper.get()));
    // Gives the lower view a background of its own, so that the next call has one to hide and not
    // just one to show.
    ui_->getStackViewByIdx(1)->showDarkBackGroundLayer_(true, 2);
    ui_->showUniqueDarkBGLayer(1);
    EXPECT_FALSE(shown(lower.get()));
    EXPECT_TRUE(shown(upper.get()));

    // A view counted on the message layer takes precedence over the stack.
    Ref<ViewBase> dialog = ui_->createView("test.plain", &ui_->messageLayer());
    dialog->init();
    dialog->addToRootLayer("messageLayer");
    ui_->showUniqueDarkBGLayer(3);
    EXPECT_TRUE(shown(dialog.get()));
    EXPECT_FALSE(shown(upper.get()));
    // The count has to fall with the view, since it is what gives the message layer precedence
    // over the stack.
    dialog->removeFromParent();
    EXPECT_EQ(ui_->rootLayerCount("messageLayer"), 0);

    // When the top closes, the next dark background down shows again.
    ui_->resetLastDarkBGLayerShow();
    EXPECT_TRUE(shown(upper.get()));
    // Unlike the dialog, which was only taken off its parent, a stacked view that closes brings
    // back the next background without an explicit reset. The lower view's background was hidden,
    // not removed, so it can be shown again.
    upper->onClose();
    EXPECT_TRUE(shown(lower.get()));
}

// After 28 frames, about 0.47 s, nothing may have played; after 32, about 0.53 s, the delay of
// half a second has passed. Music is then started only if the city is the root and its track is
// not already the last one played.
TEST_F(GameUITest, TheCityMusicReturnsHalfASecondAfterTheLastViewCloses) {
    struct Case {
        const char* name;
        const char* rootName;
        std::string lastMusic;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"back in the city", "city.view", "music/embattle", {"music/main_scene"}},
        {"the city music plays already", "city.view", "music/main_scene", {}},
        {"another root", "test.plain", "music/embattle", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->closeUIRoot();
        root(c.rootName);
        // Set after the root is open, so that the opening cannot overwrite it. Clearing music_
        // likewise leaves out whatever the opening played.
        GVARS.lastPalyMusic = c.lastMusic;
        music_.clear();
        ui_->stackUI("test.plain")->onClose();
        director().runFrames(28);
        EXPECT_THAT(music_, IsEmpty());
        director().runFrames(4);
        EXPECT_EQ(music_, c.played);
    }
}

TEST_F(GameUITest, TheNativeSideOpensViewsThroughTheStack) {
    root();
    const SdkUiRoutes::StackUI open = sdkUiRoutes().stackUI();
    ASSERT_TRUE(open);
    open("test.other", makeMap({{"orderId", 7}}));
    ASSERT_TRUE(ui_->isTheViewInTop("test.other"));
    EXPECT_EQ(ui_->getStackTopView()->initArgs()[0].get("orderId"), Value(7));
    // Clean has to take the route back, so that the native side finds an empty one and not one
    // that leads into a released stack.
    ui_->clean();
    EXPECT_FALSE(sdkUiRoutes().stackUI());
}

TEST_F(GameUITest, CleanReleasesTheClientAndLeavesNoLiveCallbacks) {
    root("city.view");
    // No frame runs before clean, so the push is still unfinished. Together with the connecting
    // display and the running 0.1 s timer below, this gives clean pending work of several kinds to
    // cancel.
    ui_->stackUI("test.plain");
    ui_->showConnecting();
    ui_->createSimpleView({}, &ui_->baseLayer(), "helper")->viewSchedule([] {}, 0.1);
    ui_->clean();
    EXPECT_EQ(ui_->getUIRoot(), nullptr);
    EXPECT_THAT(ui_->uiStack(), IsEmpty());
    EXPECT_EQ(ui_->topUI(), nullptr);
    EXPECT_EQ(ui_->connectingNode(), nullptr);
    EXPECT_EQ(ui_->redDotManager(), nullptr);
    EXPECT_EQ(ui_->viewLayer().getChildrenCount(), 0u);
    EXPECT_EQ(ui_->baseLayer().getChildByName("helper"), nullptr);
    ui_.reset();
    EXPECT_EQ(gGameUI, nullptr);
    // 1.5 s is well past the 0.1 s timer and the half-second music delay, so a callback that
    // outlived the GameUI would have fired by now.
    director().runFrames(90);
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(GameUITest, TemplatesLoadHiddenAndGiveClonesOfTheirNodes) {
    ui_->addCommonUIResourceNode();
    size_t templates = 0;
    for (const Ref<engine::Node>& child : ui_->baseLayer().getChildren()) {
        // The z order of -99 is what tells the templates from the base layer's other children.
        if (child->getLocalZOrder() != -99) continue;
        ++templates;
        EXPECT_FALSE(child->isVisible()) << child->getName();
    }
    EXPECT_EQ(templates, 8u);

    // A leaf by name, a panel by name and a node by its dotted path.
    Ref<engine::Node> count = ui_->getCommonUINode("ui_common_ui", "lab_count");
    // The result is a clone with no parent, so it lives only through the returned Ref until the
    // caller adds it to a node.
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getParent(), nullptr);
    EXPECT_EQ(count->getName(), "lab_count");
    Ref<engine::Node> item = ui_->getCommonUINode("ui_common_ui", "panel_item");
    ASSERT_TRUE(item);
    EXPECT_NE(item->getChildByName("img_frame"), nullptr);
    EXPECT_TRUE(ui_->getCommonUINode("ui_tips_hero", "panel_hero.lab_name"));
    // A node that cannot be found gives an empty Ref and not an exception, so callers have to
    // check.
    EXPECT_FALSE(ui_->getCommonUINode("ui_common_ui", "lab_none"));
    EXPECT_FALSE(ui_->getCommonUINode("ui_sample", "btn_back"));

    // A second load replaces the first set.
    ui_->addCommonUIResourceNode();
    templates = 0;
    for (const Ref<engine::Node>& child : ui_->baseLayer().getChildren())
        templates += child->getLocalZOrder() == -99;
    // If the second load added to the first set, there would be 16.
    EXPECT_EQ(templates, 8u);
}

}  // namespace
