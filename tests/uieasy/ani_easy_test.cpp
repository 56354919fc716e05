/*
 * Drives the screen shakes, coin bursts, result popup, panel entrance, bar fill, chest, guide hand
 * and loading figure on a hand-stepped frame clock, and checks where nodes stand and when
 * callbacks run. A test starts an effect, moves time on with step() or advance(), then reads
 * positions, opacities and the times its callbacks noted from now_. The host's closures give the
 * effects the fixture's root node and the slot position, so the host is installed in SetUp and
 * cleared in TearDown. Small skeletons with known event times make the expected callback times
 * computable.
 */
#include "uieasy/ani_easy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/random.h"
#include "content_overlay.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "uieasy/host.h"
#include "uieasy/table.h"

namespace {

using engine::Node;
using engine::Vec2;
namespace act = engine::actions;

// Also the base of the time tolerances: the end of an action shows at the first frame at or after
// it, so a measured time may be up to a frame late.
constexpr double kFrame = 1.0 / 60;

// The frame clock with the time of each frame, a root view in the host and skeletons of the
// result effect, the chest and the loading figure over the shipped content.
class UieasyAnim : public PresentationFixture {
protected:
    // The skeleton files are added before a test can create a skeleton from them. The host's
    // closures capture this and read root_ and slotPos_ when they are called, not when they are
    // installed.
    void SetUp() override {
        PresentationFixture::SetUp();
        content_.emplace();
        content_->add("res/spine/common/item_get/item_get.json",
                      R"({"bounds": [0, 0, 10, 10], "animations": {"shengjijiemian": {"duration": 2,
                          "events": [{"name": "inskill", "time": 0.5}]}}})");
        content_->add("res/spine/hero/hero_101/hero_101.json",
                      R"({"bounds": [0, 0, 10, 10], "skins": ["01", "02"],
                          "animations": {"walk": {"duration": 1}}})");
        // Two events of the same name, at 0.2 and 0.6 s of a 1 s animation, so a callback run on
        // each event would count two.
        content_->add("res/spine/common/chest/chest.json",
                      R"({"bounds": [0, 0, 10, 10], "animations": {"baoxiang_3": {"duration": 1,
                          "events": [{"name": "open", "time": 0.2}, {"name": "open", "time": 0.6}]}}})");
        root_ = addNode("city.view");
        uieasy::Host host;
        host.rootView = [this] { return root_.get(); };
        // Panel 2 is the one with a place; no panel or another number gives nullopt, which sends
        // the coins to the world origin.
        host.currencyWorldPos = [this](std::optional<CurrencyPanel> panel) -> std::optional<Vec2> {
            if (panel != CurrencyPanel{2}) return std::nullopt;
            return slotPos_;
        };
        uieasy::setHost(std::move(host));
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The host goes first because its closures hold this and would
        // dangle once the fixture is destroyed.
        uieasy::setHost({});
        content_.reset();
        PresentationFixture::TearDown();
    }

    // One frame; the time after it.
    double step() {
        // now_ moves on after the frame has run, so a callback fired inside the frame reads the
        // time before it, one kFrame less than what step() returns.
        director().stepFrame(kFrame);
        now_ += kFrame;
        return now_;
    }
    void advance(double seconds) {
        // Runs whole frames until the time is reached, rounding up: 0.25 s is 15 frames, 0.31 s is
        // 19. The 1e-9 absorbs the rounding error summed up in now_, which could otherwise add a
        // frame when the time is an exact multiple of kFrame.
        const double end = now_ + seconds - 1e-9;
        while (now_ < end)
            step();
    }

    std::optional<test::ContentOverlay> content_;
    Ref<Node> root_;
    Vec2 slotPos_{1500, 1000};
    double now_ = 0;
};

// The low point of -90 is due at 1/15 s, which is frame 4, and the end at 14/15 s, frame 56. The
// loop runs on to 2 s, so the final position is read long after the last step.
TEST_F(UieasyAnim, PresetSixMovesTheRootViewAndEndsAtTheRestAfterFourteenFifteenths) {
    root_->setPosition(0, 0);
    uieasy::screenShake(6);
    double lowest = 0;
    double lowestAt = 0;
    double endedAt = -1;
    while (now_ < 2) {
        const double t = step();
        if (root_->getPositionY() < lowest) {
            lowest = root_->getPositionY();
            lowestAt = t;
        }
        // Keeps the first frame at which no action carries the shake tag; -1 means the shake has
        // not ended yet.
        if (endedAt < 0 && !root_->getActionByTag(uieasy::kShakeTag)) endedAt = t;
    }
    EXPECT_DOUBLE_EQ(lowest, -90);
    EXPECT_NEAR(lowestAt, 1.0 / 15, kFrame + 1e-9);
    EXPECT_NEAR(endedAt, 14.0 / 15, kFrame + 1e-9);
    EXPECT_EQ(root_->getPosition(), Vec2(0, 0));
}

TEST_F(UieasyAnim, PresetsOutsideOneToSixShakeAsPresetOne) {
    for (int preset : {0, 7, -3}) {
        SCOPED_TRACE(preset);
        const auto& steps = uieasy::shakerSettings(preset);
        const auto& one = uieasy::shakerSettings(1);
        ASSERT_EQ(steps.size(), one.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].x, one[i].x);
    }
    Ref<Node> n = addNode();
    uieasy::screenShake(7, n.get());
    double highest = 0;
    // The comma expression steps first and reads x after it, so the peak is taken from each frame
    // just drawn.
    while (now_ < 0.5)
        highest = std::max(highest, (step(), n->getPositionX()));
    EXPECT_DOUBLE_EQ(highest, 2);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

// At 0.3 s the fade must have finished, which shows that starting a shake stops the earlier shake
// and not the node's other actions. The second shake starts at 0.1 s and lasts 0.4 s, so it ends
// at 0.5 s and is gone at the last check, at 0.55 s.
TEST_F(UieasyAnim, AShakeLeavesTheNodesOtherActionsRunningAndRestartsAnEarlierShake) {
    // A fade whose end step reports, running on the shaken node while two shakes start.
    bool faded = false;
    root_->runAction(act::sequence({act::fadeTo(0.3, 100), act::call([&] { faded = true; })}));
    uieasy::screenShake(3);
    advance(0.1);
    uieasy::screenShake(3);
    advance(0.2);
    EXPECT_TRUE(faded);
    EXPECT_EQ(root_->getOpacity(), 100);
    // The second shake started again from its beginning: 0.4 s of steps after 0.1 s.
    EXPECT_NE(root_->getActionByTag(uieasy::kShakeTag), nullptr);
    advance(0.25);
    EXPECT_EQ(root_->getActionByTag(uieasy::kShakeTag), nullptr);
    EXPECT_EQ(root_->getPosition(), Vec2(0, 0));
}

TEST_F(UieasyAnim, JoltsEndWhereTheyStarted) {
    Ref<Node> n = addNode();
    uieasy::shockScreenAni(n.get(), {0, 0});
    uieasy::shockScreenAniY(nullptr);
    advance(0.6);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    // This one places the node at (568, 320) at once, although it stood at (0, 0), and shakes
    // about that point. Along Y, x must stay 568 while y is above 320 at 0.15 s.
    uieasy::screenShakeInPub(n.get(), uieasy::ShakeAxis::Y, 0.1, 2, 8);
    EXPECT_EQ(n->getPosition(), Vec2(568, 320));
    advance(0.15);
    EXPECT_DOUBLE_EQ(n->getPositionX(), 568);
    EXPECT_GT(n->getPositionY(), 320);
    advance(0.6);
    EXPECT_EQ(n->getPosition(), Vec2(568, 320));
}

TEST_F(UieasyAnim, CoinBurstCallsFirstAndFinalAsTheirCoinsArrive) {
    fixture::ScopedStore store(
        {{"item", R"({"10001": {"itemIcon": "item_icon/10001", "itemIconCoin": "10001_coin"},
                      "20": {"itemIconCoin": "x"}})"}});
    struct Case {
        double count;
        int firstCalls;
        int finalCalls;
    };
    // One coin is both the first and the last, so it makes both calls. A count of 2.9 is floored
    // to 2 coins, and 0 makes no coin and no call.
    for (Case c : {Case{1, 1, 1}, Case{20, 1, 1}, Case{0, 0, 0}, Case{2.9, 1, 1}}) {
        SCOPED_TRACE(c.count);
        Ref<Node> parent = addNode();
        std::vector<std::string> calls;
        std::vector<double> at;
        uieasy::BurstOptions o;
        o.oriPos = {100, 100};
        o.firstCb = [&] {
            calls.push_back("first");
            at.push_back(now_);
        };
        o.finalCb = [&] {
            calls.push_back("final");
            at.push_back(now_);
        };
        uieasy::CYNBurstIntoOneAni(parent.get(), 10001, c.count, CurrencyPanel{2}, std::move(o));
        // The coins are children of the parent as soon as the call returns, before a frame has
        // run, so they can be counted here.
        const size_t coins = parent->getChildrenCount();
        EXPECT_EQ(coins, static_cast<size_t>(std::floor(c.count)));
        advance(1.5);
        ASSERT_EQ(calls.size(), static_cast<size_t>(c.firstCalls + c.finalCalls));
        if (!calls.empty()) {
            EXPECT_EQ(calls.front(), "first");
            EXPECT_EQ(calls.back(), "final");
            // 0.4 + 0.17 + 0.5 after its start; coin i starts (i - 1) * 0.002 s late.
            EXPECT_NEAR(at.front() - (now_ - 1.5), 1.07, 2 * kFrame);
            // With 20 coins the last starts 19 * 0.002 = 0.038 s after the first, a little over
            // two frames; with 2 coins the gap is 0.002 s and both calls may fall in the same
            // frame.
            EXPECT_NEAR(at.back() - at.front(), (std::floor(c.count) - 1) * 0.002, kFrame + 1e-9);
        }
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        parent->removeFromParent();
    }
    // An item without an icon or a missing parent: nothing.
    Ref<Node> parent = addNode();
    // Item 20 has a coin icon but no itemIcon, and that is enough to make no coins.
    uieasy::CYNBurstIntoOneAni(parent.get(), 20, 5, CurrencyPanel{2});
    uieasy::CYNBurstIntoOneAni(nullptr, 10001, 5, CurrencyPanel{2});
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(UieasyAnim, CoinsBurstWithinNinetyPixelsAndLandOnTheSlot) {
    fixture::ScopedStore store({{"item", R"({"10001": {"itemIcon": "i", "itemIconCoin": "c"}})"}});
    Ref<Node> parent = addNode();
    parent->setPosition(200, 50);
    // The effect draws from the general generator and expected repeats the same sequence from the
    // same seed. A draw from the general generator between this line and the burst would shift the
    // two apart.
    generalRandom().seed64(41);
    Random expected(41);
    uieasy::BurstOptions o;
    o.oriPos = {10, 20};
    uieasy::CYNBurstIntoOneAni(parent.get(), 10001, 3, CurrencyPanel{2}, std::move(o));
    // Held here: each coin removes itself when it lands.
    std::vector<Ref<Node>> coins = parent->getChildren();
    ASSERT_EQ(coins.size(), 3u);
    for (const Ref<Node>& coin : coins) {
        EXPECT_FALSE(coin->isVisible());
        EXPECT_DOUBLE_EQ(coin->getScale(), 0.6);
    }
    // At 0.45 s even the third coin, 0.004 s late, has finished its 0.4 s burst, and the flight
    // that ends at about 1.07 s has not begun, so the coins stand on their burst points.
    advance(0.45);
    for (const Ref<Node>& coin : coins) {
        // Draws are matched in coin order, x before y. The braces matter: a braced list is
        // evaluated left to right, while the order of arguments in parentheses is unspecified and
        // could swap the two draws.
        const Vec2 burst{10 + static_cast<double>(expected.nextInt(-90, 90)),
                         20 + static_cast<double>(expected.nextInt(-90, 90))};
        EXPECT_TRUE(coin->isVisible());
        EXPECT_NEAR(coin->getPositionX(), burst.x, 1e-6);
        EXPECT_NEAR(coin->getPositionY(), burst.y, 1e-6);
    }
    // At 1.15 s all have landed. The slot at (1500, 1000) seen from a parent at (200, 50) is
    // (1300, 950).
    advance(0.7);
    // The slot's screen point in the parent's space.
    for (const Ref<Node>& coin : coins) {
        EXPECT_EQ(coin->getParent(), nullptr);
        EXPECT_NEAR(coin->getPositionX(), slotPos_.x - 200, 1e-6);
        EXPECT_NEAR(coin->getPositionY(), slotPos_.y - 50, 1e-6);
    }
}

// A panel the bar gives no place for (none, or one outside 1 to 5): the coins still fly, to the
// world origin.
TEST_F(UieasyAnim, CoinsWithoutAPanelOfTheBarLandOnTheWorldOrigin) {
    fixture::ScopedStore store({{"item", R"({"10001": {"itemIcon": "i", "itemIconCoin": "c"}})"}});
    // The world origin seen from a parent at (200, 50) is (-200, -50), expected for all three
    // cases. The trace prints -1 for no panel.
    for (std::optional<CurrencyPanel> panel :
         {std::optional<CurrencyPanel>(), std::optional(CurrencyPanel{0}),
          std::optional(CurrencyPanel{7})}) {
        SCOPED_TRACE(panel ? static_cast<int>(*panel) : -1);
        Ref<Node> parent = addNode();
        parent->setPosition(200, 50);
        uieasy::CYNBurstIntoOneAni(parent.get(), 10001, 2, panel);
        std::vector<Ref<Node>> coins = parent->getChildren();
        ASSERT_EQ(coins.size(), 2u);
        advance(1.2);
        for (const Ref<Node>& coin : coins) {
            EXPECT_EQ(coin->getParent(), nullptr);
            EXPECT_NEAR(coin->getPositionX(), -200, 1e-6);
            EXPECT_NEAR(coin->getPositionY(), -50, 1e-6);
        }
        parent->removeFromParent();
    }
}

// A result popup's root with the effect parent, the title and the close hint in it.
struct Popup {
    // The default initialisers below create the three nodes before this body runs, so they can be
    // added to the root here.
    explicit Popup(Ref<Node> r) : root(std::move(r)) {
        for (const Ref<Node>& n : {effects, title, hint})
            root->addChild(n);
    }
    Ref<Node> root;
    Ref<Node> effects = Node::create();
    Ref<Node> title = Node::create();
    Ref<Node> hint = Node::create();
};

TEST_F(UieasyAnim, ResultPopupRunsItsStepsAfterTheEffectsEventSixTenthsApart) {
    Popup popup(addNode());
    Ref<Node> root = popup.root;
    Ref<Node> effects = popup.effects;
    Ref<Node> title = popup.title;
    Ref<Node> hint = popup.hint;
    std::vector<std::pair<std::string, double>> steps;
    uieasy::PopupWinOptions o;
    o.pos = {30, 40};
    o.scale = {1.5, 0.5};
    o.process1 = [&](Node& r) {
        EXPECT_EQ(&r, root.get());
        steps.emplace_back("process1", now_);
    };
    o.process2 = [&](Node&) { steps.emplace_back("process2", now_); };
    // The title and the hint become transparent within the call itself, before the first frame.
    uieasy::playPopupWinCommonAni1(root.get(), effects.get(), title.get(), hint.get(), o);
    EXPECT_EQ(title->getOpacity(), 0);
    EXPECT_EQ(hint->getOpacity(), 0);
    advance(0.31);
    EXPECT_DOUBLE_EQ(title->getScale(), 0.8);
    EXPECT_EQ(title->getOpacity(), 255);
    // The clock now stands at 0.5 s: the title has grown from 0.8 to its full scale, and the
    // effect, due at 0.2 s, is in its parent with the given position and scale.
    advance(0.17);
    EXPECT_DOUBLE_EQ(title->getScale(), 1);
    ASSERT_EQ(effects->getChildrenCount(), 1u);
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(effects->getChildren()[0].get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getCurrentAnimationName(), "shengjijiemian");
    EXPECT_TRUE(effect->isTwoColorTint());
    EXPECT_EQ(effect->getPosition(), Vec2(30, 40));
    EXPECT_DOUBLE_EQ(effect->getScaleX(), 1.5);
    EXPECT_DOUBLE_EQ(effect->getScaleY(), 0.5);
    advance(2.5);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].first, "process1");
    EXPECT_EQ(steps[1].first, "process2");
    // The effect starts at 0.2 s and fires "inskill" 0.5 s into its pass.
    EXPECT_NEAR(steps[0].second, 0.2 + 0.5 + 0.1, 2 * kFrame);
    EXPECT_NEAR(steps[1].second - steps[0].second, 0.6, 2 * kFrame);
    EXPECT_EQ(hint->getOpacity(), 255);
    EXPECT_TRUE(hint->isVisible());
}

// The popup goes at 0.3 s, after the effect has started but before its event at 0.7 s. The 2 s
// that follow cover the times at which both steps would have run.
TEST_F(UieasyAnim, ResultPopupClosedBeforeTheEventRunsNoStep) {
    auto popup = std::make_unique<Popup>(addNode());
    int ran = 0;
    uieasy::PopupWinOptions o;
    o.process1 = [&](Node&) { ++ran; };
    o.process2 = [&](Node&) { ++ran; };
    uieasy::playPopupWinCommonAni1(popup->root.get(), popup->effects.get(), popup->title.get(),
                                   popup->hint.get(), o);
    advance(0.3);
    popup->root->removeFromParent();
    // Removing the root drops the scene's hold on it; the struct's own references must go too, or
    // they would keep the nodes alive.
    popup.reset();
    advance(2);
    EXPECT_EQ(ran, 0);
    uieasy::playPopupWinCommonAni1(nullptr, nullptr, nullptr, nullptr, {});
}

TEST_F(UieasyAnim, PanelStripsSlideInFourHundredthsApartAndCallBackAsTheyBegin) {
    std::vector<Ref<Node>> panels;
    std::vector<Node*> raw;
    for (int i = 0; i < 3; ++i) {
        panels.push_back(addNode("panel" + std::to_string(i)));
        panels.back()->setPosition(50, 0);
        raw.push_back(panels.back().get());
    }
    // Opacity 200 tells a strip that fades back to its own opacity from one that always ends at
    // 255.
    panels[1]->setOpacity(200);
    std::vector<std::pair<std::string, double>> began;
    // Inside a frame now_ is still the time before it: the frame ends kFrame later.
    uieasy::stripViewEnterAni(raw, 0.4,
                              [&](Node& n) { began.emplace_back(n.getName(), now_ + kFrame); });
    // The call itself hides the strips and shifts them 100 to the right, from 50 to 150. Cascading
    // is switched on so that children fade with their strip.
    for (const Ref<Node>& p : panels) {
        EXPECT_EQ(p->getOpacity(), 0);
        EXPECT_DOUBLE_EQ(p->getPositionX(), 150);
        EXPECT_TRUE(p->isCascadeOpacityEnabled());
    }
    advance(1);
    ASSERT_EQ(began.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(began[i].first, "panel" + std::to_string(i));
        // The first frame at or after 0, 0.04 and 0.08 s.
        EXPECT_GE(began[i].second, 0.04 * static_cast<double>(i) - 1e-9);
        EXPECT_LT(began[i].second, 0.04 * static_cast<double>(i) + kFrame + 1e-9);
        EXPECT_NEAR(panels[i]->getPositionX(), 50, 1e-9);
    }
    EXPECT_EQ(panels[0]->getOpacity(), 255);
    EXPECT_EQ(panels[1]->getOpacity(), 200);
}

TEST_F(UieasyAnim, ProgressFillPassesThroughAHundredOncePerRound) {
    // A bar that records every percentage it is given.
    struct Bar : Node, engine::ProgressTarget {
        double getPercentage() const override { return percent; }
        void setPercentage(double p) override {
            percent = p;
            // A repeated value is kept once, so the list shows changes and not the number of
            // frames.
            if (set.empty() || set.back() != p) set.push_back(p);
        }
        double percent = 0;
        std::vector<double> set;
    };
    Ref<Bar> bar = makeRef<Bar>();
    scene().addChild(bar);
    uieasy::barProgressAni(bar.get(), 40, 20, 0.1, 2);
    advance(0.5);
    // 40 -> 100, 0 -> 100, 0 -> 20.
    std::vector<double> ends;
    for (double p : bar->set)
        if (p == 0 || p == 20 || p == 40 || p == 100) ends.push_back(p);
    EXPECT_EQ(ends, (std::vector<double>{40, 100, 0, 100, 0, 20}));
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 20);
    // The percentage may fall only by dropping to 0 at the start of a new round; otherwise it must
    // rise.
    for (size_t i = 1; i < bar->set.size(); ++i) {
        if (bar->set[i] < bar->set[i - 1]) {
            EXPECT_EQ(bar->set[i], 0);
        }
    }
}

TEST_F(UieasyAnim, ChestCallsBackOnceAlthoughItsAnimationOpensTwice) {
    auto chest = engine::SkeletonAnimation::createWithFile("res/spine/common/chest/chest.skel");
    ASSERT_TRUE(chest);
    scene().addChild(chest);
    int opened = 0;
    uieasy::openBoxAni(chest.get(), [&] { ++opened; });
    EXPECT_EQ(chest->getCurrentAnimationName(), "baoxiang_3");
    // Long enough to pass both "open" events, at 0.2 and 0.6 s.
    advance(1.2);
    EXPECT_EQ(opened, 1);
    Ref<Node> plain = addNode();
    // A node that is not a skeleton never runs the callback, and a null node with an empty
    // callback is accepted.
    uieasy::openBoxAni(plain.get(), [&] { ++opened; });
    uieasy::openBoxAni(nullptr, {});
    EXPECT_EQ(opened, 1);
}

TEST_F(UieasyAnim, GuideHandAndPopInKeepTheirShape) {
    Ref<Node> parent = addNode();
    Ref<Node> holder = uieasy::showHandAni(parent.get(), {0, 1}, true);
    ASSERT_TRUE(holder);
    // The mirroring sits on the holder, so the hand's own scale can grow to 1.2 without undoing
    // it. The hand's position (20, -20) is in the holder's space, where x is flipped.
    EXPECT_DOUBLE_EQ(holder->getScaleX(), -1);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    Node* hand = holder->getChildren()[0].get();
    EXPECT_EQ(hand->getAnchorPoint(), Vec2(0, 1));
    advance(0.5);
    EXPECT_NEAR(hand->getScale(), 1.2, 1e-9);
    EXPECT_NEAR(hand->getPositionX(), 20, 1e-9);
    EXPECT_NEAR(hand->getPositionY(), -20, 1e-9);

    Ref<Node> popup = addNode();
    // A scale other than 1 shows that the popup springs back to the scale it had, not to 1.
    popup->setScale(1.25);
    uieasy::playCommonPopupAni(popup.get());
    EXPECT_DOUBLE_EQ(popup->getScale(), 0.5);
    advance(0.25);
    EXPECT_DOUBLE_EQ(popup->getScale(), 1.25);
}

TEST_F(UieasyAnim, TheLoadingFigureWalksAndItsDotsHopInTurn) {
    Ref<Node> parent = addNode();
    uieasy::showLoadingAni(parent.get(), "loading", "tip");
    const double cx = 960, cy = 540;
    std::vector<engine::Label*> labels;
    engine::SkeletonAnimation* figure = nullptr;
    // Labels are gathered in child order, and the indexes below rely on it: 0 is the word, 1 to 3
    // the dots, 4 the tip.
    for (const Ref<Node>& c : parent->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) labels.push_back(l);
        if (auto* f = dynamic_cast<engine::SkeletonAnimation*>(c.get())) figure = f;
    }
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getCurrentAnimationName(), "walk");
    EXPECT_EQ(figure->getSkin(), "01");
    EXPECT_EQ(figure->getPosition(), Vec2(cx, cy + 50));
    EXPECT_EQ(figure->getOpacity(), 0);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0]->getString(), "loading");
    EXPECT_EQ(labels[0]->getPosition(), Vec2(cx - 30, cy));
    EXPECT_EQ(labels[0]->getTextColor(), (engine::Color4B{255, 198, 0, 255}));
    EXPECT_EQ(labels[4]->getString(), "tip");
    EXPECT_EQ(labels[4]->getPosition(), Vec2(cx - 15, cy - 40));
    EXPECT_EQ(labels[4]->getTextColor(), (engine::Color4B{220, 235, 241, 255}));
    for (engine::Label* l : labels)
        EXPECT_EQ(l->getLocalZOrder(), 999);
    // The words are centred where they stand, and "loading" ends before its dots begin.
    auto centre = [](engine::Label* l) {
        const engine::Rect box = l->getBoundingBox();
        return Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    };
    EXPECT_EQ(centre(labels[0]), Vec2(cx - 30, cy));
    EXPECT_EQ(centre(labels[1]), Vec2(cx + 35, cy));
    EXPECT_EQ(centre(labels[4]), Vec2(cx - 15, cy - 40));
    EXPECT_LT(labels[0]->getBoundingBox().getMaxX(), labels[1]->getBoundingBox().getMinX());
    // Dot i is up 12 at 0.3 + 0.4 i s into each 1.4-s cycle and back 0.1 s later.
    auto up = [&](int dot) {
        for (int i = 0; i < 3; ++i) {
            const double h = labels[static_cast<size_t>(i) + 1]->getPositionY() - cy;
            EXPECT_NEAR(h, i == dot ? 12 : 0, 1e-9) << "dot " << i + 1 << " at " << now_;
        }
    };
    // The checks fall on the peaks: 0.3, 0.7 and 1.1 s for the three dots, then 1.7 s, which is
    // 0.3 s into the second 1.4 s cycle and the first dot's turn again.
    advance(0.3);
    up(0);
    EXPECT_EQ(figure->getOpacity(), 255);
    advance(0.4);
    up(1);
    advance(0.4);
    up(2);
    advance(0.6);
    up(0);
}

TEST_F(UieasyAnim, TheTableOffersTheMembers) {
    uieasy::Table t;
    uieasy::addAniEasy(t);
    EXPECT_EQ(t.moduleOf("screenShake"), "ani_easy");
    Ref<Node> n = addNode();
    // Called by name with the arguments as values, preset 6 must behave as in the direct call:
    // after 1/15 s, four frames, the node is at its low point of -90.
    t.call("screenShake", 6, Value::object(n));
    advance(1.0 / 15);
    EXPECT_NEAR(n->getPositionY(), -90, 1e-9);
}

}  // namespace
