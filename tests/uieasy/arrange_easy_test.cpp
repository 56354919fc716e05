/*
 * Checks the layout helpers by comparing node positions, sizes, anchors and stacking order with
 * worked-out numbers, and the order in which a player's heroes are sorted. Layout takes effect
 * within the call, so no frame is stepped. The node lists hold raw pointers while the fixture
 * keeps the owning references, so nodes last as long as the test. The sorting fixture adds a host
 * that looks up cards by id and a small handbook table.
 */
#include "uieasy/arrange_easy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "uieasy/host.h"

namespace {

using engine::Size;
using engine::Vec2;
using uieasy::Nodes;

class UieasyArrange : public PresentationFixture {
protected:
    // n nodes of the size, anchored at their centre unless told otherwise.
    Nodes make(size_t n, Size size, Vec2 anchor = {0.5, 0.5}) {
        Nodes out;
        for (size_t i = 0; i < n; ++i) {
            Ref<engine::Node> node = engine::Node::create();
            node->setContentSize(size);
            node->setAnchorPoint(anchor);
            // The returned list does not own its nodes; without this reference the node would be
            // destroyed at the end of the loop body.
            held_.push_back(node);
            out.push_back(node.get());
        }
        return out;
    }
    // One node for each width, all of the same height and anchored at their centre.
    Nodes make(const std::vector<double>& widths, double height = 10) {
        Nodes out;
        for (double w : widths)
            out.push_back(make(1, {w, height}).front());
        return out;
    }
    static std::vector<Vec2> positions(const Nodes& nodes) {
        std::vector<Vec2> out;
        for (engine::Node* n : nodes)
            out.push_back(n->getPosition());
        return out;
    }
    static std::vector<double> xs(const Nodes& nodes) {
        std::vector<double> out;
        for (engine::Node* n : nodes)
            out.push_back(n->getPositionX());
        return out;
    }

    std::vector<Ref<engine::Node>> held_;
};

TEST_F(UieasyArrange, AScrollGridFillsRowsFromTheTopOfWhatItSizes) {
    Ref<engine::ScrollView> scroll = engine::ScrollView::create();
    Nodes items = make(7, {100, 50});
    uieasy::ScrollArrangeParams p;
    p.node = scroll.get();
    p.items = items;
    p.oneLine = 3;
    p.gap = {10, 20};
    p.changeSize = true;
    // Three columns of 100 + 10 make the width 330. The first centre is at 10 + 50 = 60 and the
    // next 110 further; rows step down by 70, from 185 to 115 to 45.
    uieasy::arrangeItemsForScrollView(p);
    // Three rows of (50 + 20) px under a top at 210: the first row's centres at 210 - 25.
    EXPECT_EQ(scroll->getContentSize(), Size(330, 210));
    EXPECT_EQ(positions(items),
              (std::vector<Vec2>{
                  {60, 185}, {170, 185}, {280, 185}, {60, 115}, {170, 115}, {280, 115}, {60, 45}}));

    // Shorter than the visible area: laid from its top, the fitted size inside.
    p.maxSize = Size(400, 600);
    p.topPadding = 5;
    p.leftPadding = 7;
    // x gains the left padding: 60 + 7 = 67. The first row lies at 600 - 5 - 25 = 570 and the
    // third 140 lower, at 430.
    uieasy::arrangeItemsForScrollView(p);
    EXPECT_EQ(scroll->getContentSize(), Size(400, 600));
    EXPECT_DOUBLE_EQ(scroll->getInnerContainerSize().width, 400);
    EXPECT_EQ(items[0]->getPosition(), Vec2(67, 570));
    EXPECT_EQ(items[6]->getPosition(), Vec2(67, 430));

    // Taller than the visible area: the inner container takes the grid's height.
    p.maxSize = Size(400, 100);
    // The grid needs 5 + 3 * 70 = 215, more than the 100 visible, so rows are measured from 215:
    // 215 - 5 - 25 = 185.
    uieasy::arrangeItemsForScrollView(p);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 215));
    EXPECT_EQ(items[0]->getPosition(), Vec2(67, 185));

    // Without sizing the rows go down from 0.
    Nodes two = make(2, {40, 40}, {0, 0});
    uieasy::ScrollArrangeParams plain;
    plain.node = scroll.get();
    plain.items = two;
    plain.oneLine = 1;
    uieasy::arrangeItemsForScrollView(plain);
    EXPECT_EQ(positions(two), (std::vector<Vec2>{{10, 0}, {10, -40}}));
}

TEST_F(UieasyArrange, AnEmptyGridEmptiesOnlyASizedNode) {
    Ref<engine::Node> panel = engine::Node::create();
    panel->setContentSize({300, 200});
    uieasy::ScrollArrangeParams p;
    p.node = panel.get();
    // An empty list and no list differ: with sizing on, the empty one sets the height to 0 and
    // keeps the width, while a missing one leaves the node as it is.
    p.items = Nodes{};
    uieasy::arrangeItemsForScrollView(p);
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    p.changeSize = true;
    uieasy::arrangeItemsForScrollView(p);
    EXPECT_EQ(panel->getContentSize(), Size(300, 0));
    p.items.reset();
    panel->setContentSize({300, 200});
    uieasy::arrangeItemsForScrollView(p);
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
}

TEST_F(UieasyArrange, RowsAndColumns) {
    Nodes row = make(3, {40, 10});
    // Mirrored, the row runs to the left of 0 with the last node nearest: -15, then -15 - 40 = -55
    // and -95. Earlier nodes get the higher z order.
    uieasy::arrangeItemsHorizontal(row, {15, 0}, {0, 0}, uieasy::Mirror::Yes);
    EXPECT_EQ(xs(row), (std::vector<double>{-95, -55, -15}));
    EXPECT_EQ(row[0]->getLocalZOrder(), 2);
    EXPECT_EQ(row[2]->getLocalZOrder(), 0);
    uieasy::arrangeItemsHorizontal(row);
    EXPECT_EQ(positions(row), (std::vector<Vec2>{{0, 13}, {40, 13}, {80, 13}}));

    Nodes pair = make(2, {100, 10});
    // Two widths of 100 and a gap of 10 put the centres 110 apart, 55 either side of 500; y is 20
    // + 5.
    uieasy::centerDistributeItems(pair, {500, 20}, {10, 5});
    EXPECT_EQ(positions(pair), (std::vector<Vec2>{{445, 25}, {555, 25}}));

    Nodes column = make(3, {10, 30}, {0, 0});
    // The first centre is half a height below 0, at -15, and the others follow 30 + 10 apart. The
    // anchor is set to the centre although the nodes came with (0, 0).
    uieasy::arrangeItemsTop2Bottom(column, -1, {0, 10});
    EXPECT_EQ(positions(column), (std::vector<Vec2>{{0, -15}, {0, -55}, {0, -95}}));
    EXPECT_EQ(column[0]->getAnchorPoint(), Vec2(0.5, 0.5));
}

TEST_F(UieasyArrange, NodesOfDifferentWidthsAboutACentre) {
    // Five: the middle node stays where it is, the others half a gap and a gap from its edges.
    Nodes five = make({10, 20, 30, 40, 50});
    five[2]->setPosition(100, 0);
    // The middle node spans 85 to 115. Its left neighbour, 20 wide, ends 2 before that at 83, so
    // its centre is 73; the next, 10 wide, ends 4 before 63, giving 54. The middle node keeps its
    // own y too, while the others take 7.
    uieasy::nodesCenter(five, {100, 7}, 4);
    EXPECT_EQ(xs(five), (std::vector<double>{54, 73, 100, 137, 186}));
    EXPECT_DOUBLE_EQ(five[1]->getPositionY(), 7);
    EXPECT_DOUBLE_EQ(five[2]->getPositionY(), 0);

    // Even counts leave half a gap each side of the centre; seven are spaced alike on both sides.
    Nodes four = make({10, 10, 10, 10});
    uieasy::nodesCenter(four, {0, 0}, 4);
    EXPECT_EQ(xs(four), (std::vector<double>{-21, -7, 7, 21}));
    Nodes seven = make({10, 10, 10, 10, 10, 10, 10});
    uieasy::nodesCenter(seven, {0, 0}, 4);
    EXPECT_EQ(xs(seven), (std::vector<double>{-40, -26, -12, 0, 12, 26, 40}));
}

TEST_F(UieasyArrange, LinesOfNodesAndTheirHolders) {
    Nodes line = make({10, 20, 30}, 8);
    line[0]->setPosition(5, 9);
    // The first node stays at x 5 and the nodes become left anchored: 5 + 10 + 2 = 17, then 17 +
    // 20 + 2 = 39. The returned 60 is the sum of the widths without the gaps.
    EXPECT_DOUBLE_EQ(uieasy::setNodesInOneLine(line, 2), 60);
    EXPECT_EQ(positions(line), (std::vector<Vec2>{{5, 9}, {17, 9}, {39, 9}}));
    EXPECT_EQ(line[0]->getAnchorPoint(), Vec2(0, 0.5));

    Nodes three = make({40, 10, 20});
    three[0]->setPosition(100, 50);
    // The first node is the centre, spanning 80 to 120. The second goes to its left, ending at 77,
    // and the third to its right, starting at 123.
    uieasy::setNodesInOneLineCenter(*three[0], *three[1], *three[2], 3);
    EXPECT_EQ(positions(three), (std::vector<Vec2>{{100, 50}, {72, 50}, {133, 50}}));

    Ref<engine::Node> panel = engine::Node::create();
    panel->setContentSize({0, 40});
    Nodes anchorNode = make({1});
    anchorNode[0]->setPosition(300, 0);
    Nodes parts = make({10, 20});
    // The panel takes the width 10 + 5 + 20 = 35 and the x of the anchor node; the parts start at
    // 0 and stand at half the panel's height.
    uieasy::setMoreNodeCenter({panel.get(), anchorNode[0], parts, 5});
    EXPECT_EQ(positions(parts), (std::vector<Vec2>{{0, 20}, {15, 20}}));
    EXPECT_EQ(panel->getContentSize(), Size(35, 40));
    EXPECT_DOUBLE_EQ(panel->getPositionX(), 300);

    // A container stays centred on where it first stood, however often it is filled.
    Ref<engine::Node> box = engine::Node::create();
    box->setPosition(200, 60);
    uieasy::arrangeMulChildInHorCenter(box.get(), make({30, 30}), {10, 0});
    EXPECT_DOUBLE_EQ(box->getPositionX(), 165);
    EXPECT_EQ(box->getContentSize(), Size(70, 0));
    Nodes wider = make({50, 50, 50});
    // The centre is still the first x of 200: a width of 170 gives 200 - 85 = 115. Measured from
    // the 165 left by the first fill, the box would drift left on every call.
    uieasy::arrangeMulChildInHorCenter(box.get(), wider, {10, 0});
    EXPECT_DOUBLE_EQ(box->getPositionX(), 115);
    EXPECT_EQ(xs(wider), (std::vector<double>{0, 60, 120}));
    EXPECT_DOUBLE_EQ(box->getPositionY(), 60);

    for (engine::Node* n : wider)
        box->addChild(Ref<engine::Node>(n));
    EXPECT_EQ(uieasy::moveAllChildren(box.get(), {1, 2}), box.get());
    EXPECT_EQ(xs(wider), (std::vector<double>{1, 61, 121}));
    uieasy::moveThatNodes(wider, {-1, -2});
    EXPECT_EQ(wider[2]->getPosition(), Vec2(120, 0));
}

class UieasyOwnCards : public UieasyArrange {
protected:
    void SetUp() override {
        UieasyArrange::SetUp();
        uieasy::Host host;
        // A missing card comes back as an empty Value inside a filled optional; that is how the
        // sort sees a hero the player lacks, here 9 and 10.
        host.getCard = [this](const Value& id) -> std::optional<Value> {
            auto it = cards_.find(id.toInt());
            return it == cards_.end() ? Value() : it->second;
        };
        uieasy::setHost(host);
    }
    void TearDown() override {
        uieasy::setHost({});
        UieasyArrange::TearDown();
    }
    static Value card(int level, int star, int quality = 1, int starStep = 1) {
        return makeMap(
            {{"level", level}, {"star", star}, {"quality", quality}, {"starStep", starStep}});
    }

    std::map<int64_t, Value> cards_ = {
        {1, card(60, 1)},    {2, card(50, 7)},    {3, card(50, 1)},       {4, card(50, 1)},
        {5, card(40, 3, 2)}, {6, card(40, 3, 2)}, {7, card(40, 3, 2, 2)}, {8, card(40, 3, 3)},
    };
    // Heroes 3 and 4 alone have an aptitude, so the others tie on it and are told apart by the
    // later criteria.
    fixture::ScopedStore store_{{{"card_handbook", R"({"3": {"qualification": 16},
                                                      "4": {"qualification": 14}})"}}};
};

TEST_F(UieasyOwnCards, OwnHeroesSortByLevelAptitudeStarQualityStepAndId) {
    Ref<engine::Node> head = engine::Node::create();
    // Hero 2 is given as a node with its id in a field, which the sort must treat like a plain id.
    head->setUserField("_cardId", 2);
    std::vector<Value> heroes = {Value(5), Value(10), Value(3), Value(1), Value::object(head),
                                 Value(6), Value(9),  Value(7), Value(4), Value(8)};
    // Every pair decides one way at most, and the order is transitive: a strict weak ordering.
    for (const Value& a : heroes) {
        EXPECT_FALSE(uieasy::sortOwnCard(a, a));
        for (const Value& b : heroes) {
            EXPECT_FALSE(uieasy::sortOwnCard(a, b) && uieasy::sortOwnCard(b, a));
            for (const Value& c : heroes) {
                if (uieasy::sortOwnCard(a, b) && uieasy::sortOwnCard(b, c)) {
                    EXPECT_TRUE(uieasy::sortOwnCard(a, c));
                }
            }
        }
    }
    // Comes after the checks above because std::sort has undefined behaviour with a comparison
    // that is not a strict weak ordering.
    std::sort(heroes.begin(), heroes.end(), uieasy::sortOwnCard);
    std::vector<Value> ids;
    for (const Value& h : heroes)
        ids.push_back(h.isObject() ? Value(2) : h);
    // Level first (60 before 50 whatever the stars), then the handbook aptitude, the star, the
    // quality, the step, the higher id; heroes the player lacks last.
    EXPECT_EQ(ids, (std::vector<Value>{1, 3, 4, 2, 8, 7, 6, 5, 10, 9}));
}

}  // namespace
