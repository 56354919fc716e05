/*
 * Checks how the tips host places, animates and closes a tip. touched() puts a node in the running
 * scene, open() sends type, data and node through uieasy::showTipsView and takes the resulting
 * host from the top of the view stack, and centre() and box() give the tip's place and size as
 * figures to compare. Placement is read right after opening, while a tap that should count waits
 * until advance() has passed the input guard. Closed hosts are followed through weak references,
 * which show whether they were freed.
 */
#include "views/common/tips/tips_entrance.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene.h"
#include "engine/touch_injection.h"
#include "engine/ui/widget.h"
#include "uieasy/member_args.h"
#include "uieasy/tips_easy.h"
#include "views/common/item_widgets_fixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

constexpr int64_t kPotion = 901;
constexpr int64_t kChest = 920;

// A tips node maker registered for the life of the object; the one before comes back after it.
class ScopedTipNode {
public:
    // previous_ is read in the initialiser list, before the body registers the new maker under the
    // same name. Read any later, it would hold the new maker, and the destructor would not bring
    // the old one back.
    ScopedTipNode(std::string_view name, uieasy::TipNodeMaker maker)
        : name_(name), previous_(uieasy::tipNodeMaker(name)) {
        uieasy::registerTipNode(name_, std::move(maker));
    }
    ~ScopedTipNode() { uieasy::registerTipNode(name_, previous_); }

private:
    std::string name_;
    uieasy::TipNodeMaker previous_;
};

class TipsHost : public test::ItemWidgetsFixture {
public:
    // A touched node on the screen: its centre at the point.
    Ref<Node> touched(Vec2 centre, Size size = {100, 100}) {
        Ref<Node> node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint({0.5, 0.5});
        node->setPosition(centre);
        // A parent in the running scene makes this a live touched node; the node in
        // ATouchedNodeThatIsGoneCentresTheTip has none.
        director().getRunningScene()->addChild(node);
        return node;
    }
    // The host the arguments open, through the kit's routing.
    UITipsPanel* open(const Value& type, const Value& data, Node* node,
                      const Value& placeFn = Value(), const Value& params = Value()) {
        uieasy::showTipsView(type, data, node, placeFn, params);
        // The host is whatever tips panel is on top afterwards. With an older tip still open, a
        // non-null result alone does not prove that a new one was stacked.
        return dynamic_cast<UITipsPanel*>(ui_->getStackTopView());
    }
    UITipsPanel* openItem(int64_t id, Node* node) {
        return open(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}, {"count", 1}}), node);
    }
    // The tip's centre on the screen and its shown size.
    static Vec2 centre(const Node& tip) {
        // getPosition() is in the parent's coordinates, hence the conversion. The result is the
        // centre only for a tip anchored in its middle.
        return tip.getParent()->convertToWorldSpace(tip.getPosition());
    }
    static Size box(const Node& tip) { return tip.getBoundingBox().size; }
    int stacked() const { return ui_->getUIStackTopIdx(); }
};

TEST_F(TipsHost, TheTipLandsOnTheFirstSideWithRoom) {
    // The tall nodes are 900 high around y 540, so they span 90 to 990 and leave 90 above and
    // below. The last one is also 1900 wide, from x 10 to 1910, which leaves 10 on either side.
    const struct {
        const char* what;
        Vec2 node;
        Size size;
        const char* side;
    } cases[] = {
        {"above", {960, 540}, {100, 100}, "up"},
        {"below a node at the top", {960, 1000}, {100, 100}, "down"},
        {"left of a tall node", {1700, 540}, {100, 900}, "left"},
        {"right of a tall node at the left", {100, 540}, {100, 900}, "right"},
        {"the centre when nothing fits", {960, 540}, {1900, 900}, "centre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Node> node = touched(c.node, c.size);
        UITipsPanel* host = openItem(kPotion, node.get());
        ASSERT_TRUE(host);
        ASSERT_TRUE(host->tip());
        const Node& tip = *host->tip();
        const Size t = box(tip);
        Vec2 expected;
        const std::string side = c.side;
        // Half the tip, half the node and a gap of 30 lie between the two centres. For a 100 high
        // node at y 540 and a tip 200 high, the tip's centre is at 540 + 100 + 50 + 30 = 720.
        if (side == "up") expected = {c.node.x, c.node.y + t.height / 2 + c.size.height / 2 + 30};
        if (side == "down") expected = {c.node.x, c.node.y - t.height / 2 - c.size.height / 2 - 30};
        if (side == "left") expected = {c.node.x - t.width / 2 - c.size.width / 2 - 30, c.node.y};
        if (side == "right") expected = {c.node.x + t.width / 2 + c.size.width / 2 + 30, c.node.y};
        if (side == "centre") expected = {960, 540};
        EXPECT_EQ(centre(tip), expected);
        host->onClose();
        node->removeFromParent();
    }
}

TEST_F(TipsHost, ATipAboveANodeAtAnEdgeKeeps13Inside) {
    for (const double x : {20.0, 1900.0}) {
        SCOPED_TRACE(x);
        Ref<Node> node = touched({x, 300});
        UITipsPanel* host = openItem(kPotion, node.get());
        const Node& tip = *host->tip();
        const double half = box(tip).width / 2;
        // Centred over x 20 the tip would cross the left edge, so its left side is held at 13; x
        // 1900 does the same on the right, at 1920 - 13 = 1907.
        if (x < 960)
            EXPECT_DOUBLE_EQ(centre(tip).x - half, 13);
        else
            EXPECT_DOUBLE_EQ(centre(tip).x + half, 1920 - 13);
        host->onClose();
    }
}

TEST_F(TipsHost, ASkillTipSitsLeftOfItsIconAndTheFirstSkillsLower) {
    // This maker fixes the tip at 400 by 300, so the expected position below can be written in
    // plain numbers. It is unregistered when the test's scope ends.
    const ScopedTipNode hero(uieasy::tipNodeName(Value(ui::TIPS_TYPE["skill"])),
                             [](const Value&, const Value&) -> Ref<Node> {
                                 Ref<engine::Widget> tip = engine::Widget::create();
                                 tip->setContentSize({400, 300});
                                 tip->setAnchorPoint({0.5, 0.5});
                                 return tip;
                             });
    Ref<Node> icon = touched({300, 900});
    for (const Value& index : {Value(2), Value(1)}) {
        SCOPED_TRACE(index.describe());
        UITipsPanel* host = open(Value(ui::TIPS_TYPE["skill"]), makeMap({{"cardId", 1}}),
                                 icon.get(), Value(), makeMap({{"index", index}}));
        // Screen edges are not considered.
        const double y = index == Value(1) ? 900 - 300.0 / 3 + 20 : 900;
        // x is 300 - 400 + 160 = 60, so a 400 wide tip reaches from -140 to 260, past the left
        // edge. y is 900 - 100 + 20 = 820 for skill 1 and 900 for skill 2.
        EXPECT_EQ(centre(*host->tip()), Vec2(300 - 400 + 160, y));
        host->onClose();
    }
}

TEST_F(TipsHost, APlacementFunctionPlacesTheTipAndAnythingElseCountsAsNone) {
    Ref<Node> node = touched({960, 540});
    int calls = 0;
    // The function gets the tip as args[0] and the touched node as args[1], and moves the tip
    // itself; its return value carries nothing.
    const Value place = Value::function([&](Args args) {
        ++calls;
        EXPECT_EQ(uieasy::margs::node(args[1]), node.get());
        uieasy::margs::node(args[0])->setPosition(111, 222);
        return Value();
    });
    UITipsPanel* host = openItem(kPotion, nullptr);
    host->onClose();
    host = open(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", kPotion}}), node.get(), place);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(centre(*host->tip()), Vec2(111, 222));
    host->onClose();
    // Not callable: the common style, above the node.
    host = open(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", kPotion}}), node.get(),
                Value("showItemInfoStyle2"));
    EXPECT_EQ(centre(*host->tip()).x, 960);
    EXPECT_GT(centre(*host->tip()).y, 540);
    host->onClose();
}

TEST_F(TipsHost, ATouchedNodeThatIsGoneCentresTheTip) {
    Ref<Node> gone = Node::create();
    gone->setPosition(100, 100);
    for (Node* node : {gone.get(), static_cast<Node*>(nullptr)}) {
        UITipsPanel* host = openItem(kPotion, node);
        EXPECT_EQ(centre(*host->tip()), Vec2(960, 540));
        host->onClose();
    }
}

TEST_F(TipsHost, TheTipPopsInTheNextFrame) {
    Ref<Node> node = touched({960, 540});
    UITipsPanel* host = openItem(kPotion, node.get());
    Node& tip = *host->tip();
    // The tip is at full size until the first frame sets it to 0.5. It is back at 1 by 0.01 + 0.1
    // + 0.11 = 0.22 s after opening, with its action ended.
    EXPECT_EQ(tip.getScaleX(), 1);
    advance(0.01);
    EXPECT_EQ(tip.getScaleX(), 0.5);
    advance(0.1);
    EXPECT_GT(tip.getScaleX(), 0.5);
    advance(0.11);
    EXPECT_EQ(tip.getScaleX(), 1);
    EXPECT_EQ(tip.getNumberOfRunningActions(), 0u);
}

TEST_F(TipsHost, ATapOnTheTipKeepsItAndATapOutsideClosesItWithoutReachingTheScreenBelow) {
    int below = 0;
    Ref<engine::Widget> button = engine::Widget::create();
    button->setContentSize({100, 100});
    button->setPosition({0, 0});
    button->setTouchEnabled(true);
    button->addClickEventListener([&](engine::Widget&) { ++below; });
    // A widget of the screen below, under the view stack's blocking layer as the screen's own are.
    ui_->getUIRoot()->addChild(button, 0);
    Ref<Node> node = touched({960, 540});
    UITipsPanel* host = openItem(kPotion, node.get());
    WeakRef<Node> weak(host);
    // The input guard of a stacked screen holds for 0.4 s.
    advance(0.2);
    tapBackdrop();
    EXPECT_TRUE(weak.lock());
    // 0.2 + 0.3 = 0.5 s is past the guard, so the next tap is delivered and the tip stays because
    // it was hit.
    advance(0.3);
    engine::touch::tap(engine::touch::centreOf(*host->tip()));
    advance(0.05);
    EXPECT_TRUE(weak.lock());
    EXPECT_EQ(stacked(), 1);
    tapBackdrop();
    advance(0.05);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(stacked(), 0);
    EXPECT_EQ(below, 0);
    // With nothing above it the button takes the tap.
    advance(0.5);
    tapBackdrop();
    // This count proves that tapBackdrop() lands on the button when nothing covers it, which gives
    // the 0 above its meaning.
    EXPECT_EQ(below, 1);
}

TEST_F(TipsHost, AChestsIconOpensItsTipOverTheChestsAndOneTapClosesOnlyTheTop) {
    Ref<Node> node = touched({960, 300});
    UITipsPanel* chest = openItem(kChest, node.get());
    WeakRef<Node> first(chest);
    advance(0.5);
    Node* ninth =
        chest->tip()->getChildByPath("panel_select_box.node_items")->getChildren()[8].get();
    engine::touch::tap(engine::touch::centreOf(*ninth));
    ASSERT_EQ(stacked(), 2);
    auto* over = dynamic_cast<UITipsPanel*>(ui_->getStackTopView());
    ASSERT_TRUE(over && over != chest);
    ASSERT_TRUE(over->tip());
    EXPECT_EQ(over->tip()->getChildByPath("panel_item_tip.lab_name")->inspectText(),
              langtool::getStr(Value("item_name_914")));
    WeakRef<Node> second(over);
    advance(0.5);
    tapBackdrop();
    advance(0.05);
    EXPECT_FALSE(second.lock());
    EXPECT_TRUE(first.lock());
    EXPECT_EQ(stacked(), 1);
    advance(0.5);
    tapBackdrop();
    advance(0.05);
    EXPECT_FALSE(first.lock());
}

TEST_F(TipsHost, ATypeWithoutANodeGivesAnEmptyHostThatClosesAtTheNextTap) {
    Ref<Node> node = touched({960, 540});
    UITipsPanel* host = open(Value(99), makeTable(), node.get());
    ASSERT_TRUE(host);
    EXPECT_EQ(host->tip(), nullptr);
    WeakRef<Node> weak(host);
    advance(0.5);
    tapBackdrop();
    advance(0.05);
    EXPECT_FALSE(weak.lock());
    // An item without a row opens nothing at all.
    openItem(99999, node.get());
    // The first host is already gone, so 0 means that openItem() stacked nothing.
    EXPECT_EQ(stacked(), 0);
}

}  // namespace
