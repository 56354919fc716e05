/*
 * Checks where item tips land on the screen, which view a touched item opens, and how tip nodes,
 * full-screen layers and equipment attribute lines are built. The placement tests put a 100 x 100
 * node and a tip of known size on the design screen and compare exact positions, so gaps and edge
 * margins are fixed by the numbers in the cases. The touch test never opens a real view: the
 * fixture replaces the host's stackUI with a recorder and the test reads the recorded calls. The
 * last test reaches the same placements through the function table.
 */
#include "uieasy/tips_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "uieasy/box_easy.h"
#include "uieasy/host.h"
#include "uieasy/table.h"
#include "utils_ui/ui/labeltool.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// Nodes on the 1920 x 1080 design screen: the scene's origin is the screen's lower left corner.
class UieasyTips : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        uieasy::Host host;
        // Records the request and returns no node, so a touch can be checked by view name and
        // arguments without any view being built.
        host.stackUI = [this](std::string_view name, const std::vector<Value>& args) -> Node* {
            stacked_.push_back({std::string(name), args});
            return nullptr;
        };
        uieasy::setHost(std::move(host));
    }
    void TearDown() override {
        // The installed callback captures this fixture, so it has to be replaced before the
        // fixture is destroyed.
        uieasy::setHost({});
        PresentationFixture::TearDown();
    }

    // The default anchor is the middle, so a position is the centre of the box and its edges lie
    // half a size away.
    static Ref<Node> box(Size size, Vec2 pos = {}, Vec2 anchor = {0.5, 0.5}) {
        Ref<Node> n = Node::create();
        n->setContentSize(size);
        n->setAnchorPoint(anchor);
        n->setPosition(pos);
        return n;
    }
    // The scene keeps its own reference, which is why callers may pass touched(...).get() straight
    // on and drop the returned Ref.
    Ref<Node> touched(Vec2 pos) {
        Ref<Node> n = box({100, 100}, pos);
        scene().addChild(n);
        return n;
    }

    struct Stacked {
        std::string view;
        std::vector<Value> args;
    };
    std::vector<Stacked> stacked_;
};

TEST_F(UieasyTips, TheCommonStylePicksTheFirstSideWithRoom) {
    struct Case {
        const char* what;
        Vec2 node;
        Size tip;
        Vec2 expected;
    };
    // Sides are tried in the order above, below, left, right, with 30 px between node and tip.
    // Above: 540 + 50 + 30 + 100 = 720. A node at y 1000 would need 1000 + 50 + 30 + 200 = 1280,
    // more than 1080, so the tip goes below at 1000 - 50 - 30 - 100 = 820. The tip 1000 px high
    // fits neither way and moves to the left: 1700 - 50 - 30 - 150 = 1470.
    const Case cases[] = {
        {"above", {960, 540}, {300, 200}, {960, 720}},
        {"below near the top", {960, 1000}, {300, 200}, {960, 820}},
        {"left when neither above nor below", {1700, 540}, {300, 1000}, {1470, 540}},
        {"right when not left either", {100, 540}, {300, 1000}, {330, 540}},
        {"the screen centre without room", {960, 540}, {1900, 1100}, {960, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty parent at the origin makes its space equal to the screen's, so the expected
        // positions are screen coordinates.
        Ref<Node> parent = box({0, 0}, {0, 0}, {0, 0});
        scene().addChild(parent);
        Ref<Node> node = touched(c.node);
        Ref<Node> tip = box(c.tip);
        EXPECT_EQ(uieasy::showItemInfoCommonStyle(tip.get(), node.get(), parent.get()), tip.get());
        EXPECT_EQ(tip->getParent(), parent.get());
        // A tip that had no parent is added to the given one at this z-order; showItemInfoStyleLR
        // uses 0 instead.
        EXPECT_EQ(tip->getLocalZOrder(), 999);
        EXPECT_EQ(tip->getPosition(), c.expected);
        parent->removeFromParent();
        node->removeFromParent();
    }
}

TEST_F(UieasyTips, StylesOneAndTwoShiftATipBackOnTheScreen) {
    Ref<Node> parent = box({0, 0}, {0, 0}, {0, 0});
    scene().addChild(parent);
    // 20 px from the left edge: the tip's left edge lands 13 px inside the screen.
    Ref<Node> tip = box({300, 200});
    uieasy::showItemInfoStyle1(tip.get(), touched({20, 540}).get(), parent.get());
    // Centred over the node the tip would reach from -130 to 170, so it is pushed right until its
    // centre is at 163. The height is not affected by the shift.
    EXPECT_DOUBLE_EQ(tip->getPositionX() - 150, 13);
    EXPECT_DOUBLE_EQ(tip->getPositionY(), 720);
    // Near the right edge, below.
    uieasy::showItemInfoStyle1(tip.get(), touched({1900, 540}).get(), parent.get(),
                               uieasy::Below::Yes);
    // Unshifted, the right edge would be 1900 + 150 = 2050; the centre is drawn back to 1757.
    // Below::Yes mirrors the height: 540 - 50 - 30 - 100 = 360.
    EXPECT_DOUBLE_EQ(tip->getPositionX() + 150, 1920 - 13);
    EXPECT_DOUBLE_EQ(tip->getPositionY(), 360);
    // Near the bottom edge: the tip's bottom lands 13 px above the screen's bottom.
    uieasy::showItemInfoStyle2(tip.get(), touched({500, 30}).get(), parent.get());
    EXPECT_DOUBLE_EQ(tip->getPositionY() - 100, 13);
    // Style 2 sets the tip beside the node and corrects only the height: 500 + 50 + 30 + 150 = 730
    // to the right, and 500 - 50 - 30 - 150 = 270 with Left::Yes.
    EXPECT_DOUBLE_EQ(tip->getPositionX(), 730);
    uieasy::showItemInfoStyle2(tip.get(), touched({500, 1070}).get(), parent.get(),
                               uieasy::Left::Yes);
    EXPECT_DOUBLE_EQ(tip->getPositionY() + 100, 1080 - 13);
    EXPECT_DOUBLE_EQ(tip->getPositionX(), 270);
}

TEST_F(UieasyTips, PlacementsWorkInTheParentsSpaceAndKeepATipsParent) {
    // The offset of (100, 50) tells the parent's space apart from the screen's: every expected
    // position below is the screen position less this offset.
    Ref<Node> parent = box({0, 0}, {100, 50}, {0, 0});
    scene().addChild(parent);
    Ref<Node> holder = Node::create();
    scene().addChild(holder);
    Ref<Node> tip = box({300, 200});
    holder->addChild(tip, 7);
    uieasy::showItemInfoStyle1(tip.get(), touched({960, 540}).get(), parent.get());
    EXPECT_EQ(tip->getParent(), holder.get());
    EXPECT_EQ(tip->getLocalZOrder(), 7);
    // Screen position (960, 720) less (100, 50). The point is given in the space of the parent
    // argument, although the tip hangs under holder.
    EXPECT_EQ(tip->getPosition(), Vec2(860, 670));

    // Style LR without room on either side: the centre, at z-order 0 for a new tip.
    Ref<Node> wide = box({1000, 200});
    // On the left the tip would begin at 960 - 50 - 30 - 1000 = -120 and on the right it would end
    // at 2040, so neither side fits in 1920.
    uieasy::showItemInfoStyleLR(wide.get(), touched({960, 540}).get(), parent.get());
    EXPECT_EQ(wide->getParent(), parent.get());
    EXPECT_EQ(wide->getLocalZOrder(), 0);
    EXPECT_EQ(wide->getPosition(), Vec2(860, 490));

    // Without a tip there is nothing to return; without a node the tip itself comes back.
    EXPECT_EQ(uieasy::showItemInfoStyle1(nullptr, tip.get(), parent.get()), nullptr);
    EXPECT_EQ(uieasy::showItemInfoStyle2(tip.get(), nullptr, parent.get()), tip.get());
}

TEST_F(UieasyTips, StylesThreeAndFourStayInsideTheParent) {
    struct Case {
        const char* what;
        bool four;
        Vec2 node;
        Vec2 expected;
    };
    // These styles measure room in the 1000 x 600 parent, not on the screen. Style 3 keeps 15 px
    // from the node: 100 + 50 + 15 + 100 = 265 above, 800 - 50 - 15 - 150 = 585 beside. Style 4
    // keeps 6 px above and 5 px beside, and holds the tip 15 px off the side edges: 15 + 150 = 165
    // and 1000 - 15 - 150 = 835. Beside the node the top stays 10 px under the parent's: 600 - 10
    // - 100 = 490.
    const Case cases[] = {
        {"3 above", false, {200, 100}, {200, 265}},
        {"3 beside, kept under the top", false, {800, 500}, {585, 490}},
        {"3 beside, to the right on the left half", false, {200, 450}, {415, 450}},
        {"4 above, clamped from the left", true, {100, 100}, {165, 256}},
        {"4 above, clamped from the right", true, {950, 100}, {835, 256}},
        {"4 beside", true, {800, 500}, {595, 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Node> parent = box({1000, 600}, {0, 0}, {0, 0});
        scene().addChild(parent);
        Ref<Node> node = box({100, 100}, c.node);
        // Here the node is a child of the parent, so its position is already in the space the tip
        // is placed in.
        parent->addChild(node);
        Ref<Node> tip = box({300, 200});
        if (c.four)
            uieasy::showItemInfoStyle4(tip.get(), node.get(), parent.get());
        else
            uieasy::showItemInfoStyle3(tip.get(), node.get(), parent.get());
        EXPECT_EQ(tip->getPosition(), c.expected);
        parent->removeFromParent();
    }
}

TEST_F(UieasyTips, AnItemTouchOpensItsOwnScreen) {
    // The rows refer to each other through attribute1: 18011 names 8011, which names 101. Rows
    // 1102 and 18099 leave attribute1 out on purpose, to reach the -1 arguments.
    fixture::ScopedStore store({{"item", R"({
        "101": {"itemType": 1}, "1101": {"itemType": 2, "attribute1": 101},
        "1102": {"itemType": 2},
        "8011": {"itemType": 11, "attribute1": 101}, "18011": {"itemType": 12, "attribute1": 8011},
        "18099": {"itemType": 12},
        "5001": {"itemType": 17, "attribute1": 5101, "attribute2": 1},
        "5101": {"itemType": 18, "attribute1": 1},
        "40001": {"itemType": 20}, "50001": {"itemType": 21, "attribute1": 40001},
        "10001": {"itemType": 3}})"}});
    struct Case {
        int64_t itemId;
        const char* view;
        std::vector<Value> args;
    };
    // Types 1 and 20 pass their own id, types 2 and 21 the id in attribute1. For 18011 the chain
    // is followed twice, giving 101 and 8011; where the link is absent each argument becomes -1.
    const Case cases[] = {
        {101, "city.card.handbookitem", {101}},
        {1101, "city.card.handbookitem", {101}},
        {1102, "city.card.handbookitem", {-1}},
        {8011, "city.card.handbookitem", {101, 8011}},
        {18011, "city.card.handbookitem", {101, 8011}},
        {18099, "city.card.handbookitem", {-1, -1}},
        {5001, "common.tips.tip_shenbing", {1}},
        {5101, "common.tips.tip_shenbing", {1}},
        {40001, "common.tips.tip_baowu", {40001}},
        {50001, "common.tips.tip_baowu", {40001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // The recorder only appends, so it is emptied before each case for the count of one to
        // hold.
        stacked_.clear();
        uieasy::showTipsView(0, makeMap({{"itemId", c.itemId}, {"count", 1}}), nullptr);
        ASSERT_EQ(stacked_.size(), 1u);
        EXPECT_EQ(stacked_[0].view, c.view);
        // Stops the test on a size mismatch, since the loop indexes both lists by the expected
        // size.
        ASSERT_EQ(stacked_[0].args.size(), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(stacked_[0].args[i].toNumber(), c.args[i].toNumber());
    }

    // Any other item, and any other type, go to the tips entrance with all five arguments.
    stacked_.clear();
    Ref<Node> node = touched({10, 10});
    const Value data = makeMap({{"itemId", 10001}});
    uieasy::showTipsView(0, data, node.get(), Value(), makeMap({{"index", 1}}));
    uieasy::showTipsView(13, makeMap({{"skillId", 5}}), node.get());
    ASSERT_EQ(stacked_.size(), 2u);
    EXPECT_EQ(stacked_[0].view, "common.tips.tips_entrance");
    ASSERT_EQ(stacked_[0].args.size(), 5u);
    EXPECT_EQ(stacked_[0].args[0].toNumber(), 0);
    EXPECT_EQ(stacked_[0].args[1].get("itemId").toNumber(), 10001);
    // The node travels as an object value and must be the very same pointer at the other end.
    EXPECT_EQ(stacked_[0].args[2].objectPtr(), node.get());
    EXPECT_EQ(stacked_[0].args[4].get("index").toNumber(), 1);
    EXPECT_EQ(stacked_[1].args[0].toNumber(), 13);

    // An item without a row opens nothing.
    stacked_.clear();
    uieasy::showTipsView(0, makeMap({{"itemId", 999}}), node.get());
    EXPECT_TRUE(stacked_.empty());
}

TEST_F(UieasyTips, TipNodesByTypeAndTheInPlacePopup) {
    EXPECT_EQ(uieasy::tipNodeName(Value(0)), "views.common.tips.tips_item");
    EXPECT_EQ(uieasy::tipNodeName(Value(9)), "views.common.tips.tips_guild");
    EXPECT_EQ(uieasy::tipNodeName(Value(14)), "views.common.tips.tips_hero");
    EXPECT_EQ(uieasy::tipNodeName(Value(23)), "views.common.tips.tips_player");
    EXPECT_EQ(uieasy::tipNodeName(Value(30)), "views.common.tips.tips_other");
    // A type outside the mapping, and a null type, give an empty name rather than a default one.
    EXPECT_EQ(uieasy::tipNodeName(Value(2)), "");
    EXPECT_EQ(uieasy::tipNodeName(Value()), "");

    std::vector<int64_t> made;
    // The maker notes each type it is asked for, so the later check on made also proves that types
    // 2 and 20 never reached it.
    uieasy::registerTipNode("views.common.tips.tips_hero", [&](const Value& type, const Value&) {
        made.push_back(type.asInt());
        return box({300, 200});
    });
    EXPECT_EQ(uieasy::getTipsAccType(Value(2), makeTable()), nullptr);
    EXPECT_EQ(uieasy::getTipsAccType(Value(20), makeTable()), nullptr);

    Ref<Node> node = touched({960, 540});
    Ref<Node> tip = uieasy::showTipsPopup(Value(12), makeTable(), node.get());
    ASSERT_TRUE(tip);
    EXPECT_EQ(made, std::vector<int64_t>{12});
    // The parent defaults to the node; above it, and popping in.
    EXPECT_EQ(tip->getParent(), node.get());
    // In the node's own space its centre is (50, 50), so above means 50 + 50 + 30 + 100 = 230.
    EXPECT_EQ(tip->getPosition(), Vec2(50, 230));
    EXPECT_DOUBLE_EQ(tip->getScale(), 0.5);
    // Thirty frames of 1/60 s let half a second pass, enough for the scale to reach its end value.
    director().runFrames(30, 1.0 / 60);
    EXPECT_DOUBLE_EQ(tip->getScale(), 1);

    Ref<Node> still =
        uieasy::showTipsPopup(Value(10), makeTable(), node.get(), nullptr, {}, uieasy::NoAnim::Yes);
    ASSERT_TRUE(still);
    EXPECT_DOUBLE_EQ(still->getScale(), 1);
    EXPECT_EQ(uieasy::showTipsPopup(Value(), makeTable(), node.get()), nullptr);
    // The maker refers to the local made, so an empty function takes its place before that goes
    // out of scope.
    uieasy::registerTipNode("views.common.tips.tips_hero", {});
}

TEST_F(UieasyTips, FullScreenLayersSitUnderThePanel) {
    Ref<Node> view = addNode();
    // The layer is placed relative to a child named panel_up; a view without one gets no layer.
    EXPECT_EQ(uieasy::createFullScreenLayerForTips(view.get()), nullptr);
    Ref<Node> panel = Node::create();
    view->addChild(panel, 5, "panel_up");
    Ref<Node> layer = uieasy::createFullScreenLayerForTips(view.get(), uieasy::Dim::Yes);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getName(), "layer_tips");
    // One below the panel's 5, so the panel is drawn over the layer.
    EXPECT_EQ(layer->getLocalZOrder(), 4);
    EXPECT_EQ(layer->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(layer->getOpacity(), 100);
    EXPECT_EQ(view->getChildByName("layer_tips"), layer.get());
    Ref<Node> clear = uieasy::createFullScreenLayer(panel.get());
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->getOpacity(), 0);
}

TEST_F(UieasyTips, EquipmentAttributesLineUpInRowsInTheirOrder) {
    // Zero and negative values get no line: 201 keeps only attack, and 202 drops hp. Row 202 lists
    // its attributes out of display order to show that the order does not come from the row.
    fixture::ScopedStore store({{"equip", R"({
        "201": {"strength": 0, "attack": 24, "hp": 0},
        "202": {"intelligence": 1, "strength": 1, "agility": 1, "hp": -5},
        "203": {"attack": 0}})"}});
    // The template is 30 high, which sets the row step in the heights below.
    Ref<Node> templ = box({0, 30}, {}, {0, 0});
    for (const char* name : {"lab_name", "lab_value"}) {
        Ref<engine::Label> label = labeltool::newLabel("", 20);
        label->setAnchorPoint({0, 0.5});
        templ->addChild(label, 0, name);
    }
    auto linesOf = [](const Node& parent) {
        std::vector<std::pair<Vec2, std::string>> out;
        for (const Ref<Node>& line : parent.getChildren()) {
            auto* value = dynamic_cast<engine::Label*>(line->getChildByName("lab_value"));
            out.emplace_back(line->getPosition(), value ? value->getString() : "");
        }
        return out;
    };

    Ref<Node> one = addNode();
    uieasy::EquipAttrsOptions options;
    options.beginPos = {0, 100};
    // The result is the height left under the last row: 100 - 30 = 70.
    EXPECT_EQ(uieasy::createEquipAttrs(201, templ.get(), one.get(), options), 70);
    ASSERT_EQ(one->getChildrenCount(), 1u);
    EXPECT_EQ(linesOf(*one)[0].second, "+24");
    Node* line = one->getChildren()[0].get();
    Node* name = line->getChildByName("lab_name");
    Node* value = line->getChildByName("lab_value");
    // The value label follows the measured width of the name with 10 px between, so positions
    // depend on the text and are not fixed numbers.
    EXPECT_DOUBLE_EQ(value->getPositionX(),
                     name->getPositionX() + name->getContentSize().width + 10);
    EXPECT_DOUBLE_EQ(line->getContentSize().width,
                     name->getContentSize().width + value->getContentSize().width + 10);

    // Three lines two to a row: the second row holds one; values through the value text.
    Ref<Node> three = addNode();
    options.gap = {200, 10};
    // Returning nullopt for an attribute falls back to the usual "+" text, as the agility line
    // shows.
    options.valueText = [](std::string_view attr, double v) -> std::optional<std::string> {
        if (attr == "agility") return std::nullopt;
        return "=" + numberToText(v);
    };
    // The second row sits at 100 - 30 - 10 = 60, and the result is 60 - 30 = 30: no gap is taken
    // off after the last row.
    EXPECT_EQ(uieasy::createEquipAttrs(202, templ.get(), three.get(), options), 30);
    const auto lines = linesOf(*three);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(Vec2(0, 100), std::string("=1")));    // strength
    EXPECT_EQ(lines[1], std::make_pair(Vec2(200, 100), std::string("+1")));  // agility
    EXPECT_EQ(lines[2], std::make_pair(Vec2(0, 60), std::string("=1")));     // intelligence

    Ref<Node> none = addNode();
    // Zero means no lines were made, both for a row of zeros and for an unknown id. A null id is
    // told apart by nullopt.
    EXPECT_EQ(uieasy::createEquipAttrs(203, templ.get(), none.get(), options), 0);
    EXPECT_EQ(uieasy::createEquipAttrs(999, templ.get(), none.get(), options), 0);
    EXPECT_EQ(uieasy::createEquipAttrs(Value(), templ.get(), none.get(), options), std::nullopt);
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

TEST_F(UieasyTips, TheTableHoldsThePlacementsAsFunctions) {
    uieasy::Table t;
    uieasy::addTipsEasy(t);
    uieasy::addBoxEasy(t);
    EXPECT_EQ(t.moduleOf("showItemInfoStyle1"), "tips_easy");
    EXPECT_EQ(t.moduleOf("showTips"), "box_easy");
    Ref<Node> parent = box({0, 0}, {0, 0}, {0, 0});
    scene().addChild(parent);
    Ref<Node> tip = box({300, 200});
    Ref<Node> node = touched({960, 540});
    // Called with (tip, node, parent) style 1 places above, style 2 to the right.
    t.call("showItemInfoStyle2", Value::object(tip), Value::object(node), Value::object(parent));
    EXPECT_EQ(tip->getPosition(), Vec2(1190, 540));
    // The trailing true takes the place of Below::Yes, hence 360 instead of 720.
    t.call("showItemInfoStyle1", Value::object(tip), Value::object(node), Value::object(parent),
           true);
    EXPECT_EQ(tip->getPosition(), Vec2(960, 360));
}

}  // namespace
