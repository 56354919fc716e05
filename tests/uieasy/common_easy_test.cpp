/*
 * Exercises the shared screen helpers on real engine nodes: tables and scrolling rows, spliced
 * text, colours, experience arithmetic, line splitting, random picks and the coin shower. The
 * tests call the C++ functions directly, and some go a second time through a uieasy::Table filled
 * by addCommonEasy, where options and results travel as Value records. The scrolling helpers keep
 * their state in user fields on the view, so the order of the events inside those tests matters.
 * The random test seeds the general generator that the code under test draws from, and the coin
 * test steps the director by hand.
 */
#include "uieasy/common_easy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/table_view.h"
#include "log_capture.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "uieasy/table.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class UieasyScreen : public PresentationFixture {};

// Builds the event record a scroll handler receives: the event's name and a handle to the view
// that moved. The handlers act on this one name, so a test renames the record to show that other
// events are ignored.
Value moved(engine::Node& target) {
    return makeMap({{"name", "CONTAINER_MOVED"}, {"target", Value::object(Ref<Node>(&target))}});
}

// A vertical scroll view 100 x 200 at the origin with ten rows 100 x 50 at y 0, 50 ... 450.
Ref<engine::ScrollView> rowsView() {
    Ref<engine::ScrollView> view = engine::ScrollView::create();
    view->setDirection(engine::ScrollDirection::Vertical);
    view->setContentSize({100, 200});
    view->setInnerContainerSize({100, 500});
    for (int i = 0; i < 10; ++i) {
        Ref<Node> row = Node::create();
        row->setContentSize({100, 50});
        // With the anchor in the middle, a row's position is its centre. The window checks below
        // compare that one y value and not the row's edges.
        row->setAnchorPoint({0.5, 0.5});
        row->setPosition(50, 50.0 * i);
        view->addChild(row);
    }
    return view;
}

// Lists the visible flags in child order, so entry i belongs to the row placed at y = 50 * i.
std::vector<bool> shown(const engine::ScrollView& view) {
    std::vector<bool> out;
    for (const Ref<Node>& row : view.getChildren())
        out.push_back(row->isVisible());
    return out;
}

TEST_F(UieasyScreen, TableViewsNeedTheirDataHandlersAndFillFromTheTop) {
    Ref<Node> parent = addNode();
    uieasy::TableViewOptions o;
    o.node = parent.get();
    o.size = Size(100, 120);
    o.fCell = [](engine::TableView&) { return 6; };
    o.fSize = [](engine::TableView&, int) { return Size(100, 40); };
    // Each option missing in turn: nothing is built.
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(missing);
        uieasy::TableViewOptions partial = o;
        // The shared options leave this handler out, so it is filled in here. Each pass then lacks
        // exactly the one option its number selects.
        partial.fRefresh = [](engine::TableView&, int) { return engine::TableViewCell::create(); };
        if (missing == 0) partial.node = nullptr;
        if (missing == 1) partial.size.reset();
        if (missing == 2) partial.fCell = {};
        if (missing == 3) partial.fSize = {};
        if (missing == 4) partial.fRefresh = {};
        EXPECT_EQ(uieasy::createTableView(partial), nullptr);
    }
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // Through the table, with the handlers as function values.
    uieasy::Table t;
    uieasy::addCommonEasy(t);
    std::vector<int64_t> refreshed;
    Value options = makeMap({
        {"node", Value::object(parent)},
        {"size", makeMap({{"width", 100}, {"height", 120}})},
        {"pos", makeList({10, 20})},
        {"name", "heroes"},
        {"fCell", Value::function([](Args) { return Value(6); })},
        {"fSize", Value::function([](Args) {
             return makeList({100, 40});
         })},
        {"fRefresh", Value::function([&](Args args) {
             // Records which cells are asked for. The index is the second argument, as in the C++
             // handler, and counts from 0.
             refreshed.push_back(args[1].asInt());
             return Value::object(engine::TableViewCell::create());
         })},
    });
    Value handle = t.call("createTableView", options);
    auto* view = dynamic_cast<engine::TableView*>(handle.objectPtr());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), parent.get());
    EXPECT_EQ(view->getName(), "heroes");
    EXPECT_EQ(view->getPosition(), Vec2(10, 20));
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0, 0));
    // Cells are made on demand: a view 120 high holds three cells of 40, so three of the six are
    // built.
    EXPECT_EQ(refreshed, (std::vector<int64_t>{0, 1, 2}));
    // Filling from the top puts cell 0 highest in the content: 6 * 40 = 240 high, less its own 40,
    // leaves its lower edge at 200.
    EXPECT_EQ(view->offsetFromIndex(0), Vec2(0, 200));
}

TEST_F(UieasyScreen, RowsOutsideTheWidenedWindowHideOnceTheFirstEventHasPassed) {
    Ref<engine::ScrollView> view = rowsView();
    scene().addChild(view);
    view->setInnerContainerPosition({0, -100});
    // The first event only marks the view.
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(moved(*view)), std::nullopt);
    EXPECT_TRUE(view->getUserField("firstAdded_").truthy());
    EXPECT_EQ(shown(*view), std::vector<bool>(10, true));
    // Window 50 .. 350 (exclusive): rows 3 to 7.
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(moved(*view)), 7);
    EXPECT_EQ(shown(*view),
              (std::vector<bool>{false, false, true, true, true, true, true, false, false, false}));
    // While rows are added, and for other events, nothing changes.
    view->setInnerContainerPosition({0, 0});
    view->setUserField("isInAsyncAdding_", Value(true));
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(moved(*view)), std::nullopt);
    view->setUserField("isInAsyncAdding_", Value(false));
    Value other = moved(*view);
    other.asTable().set("name", Value("SCROLLING"));
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(other), std::nullopt);
    // The first row is inside the window again by now, yet it is still hidden, which proves that
    // the two ignored events left the flags alone.
    EXPECT_FALSE(shown(*view)[0]);
    // Window -50 .. 250: rows 1 to 5.
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(moved(*view)), 5);
    // Scrolled past every row: none visible answers 1.
    view->setInnerContainerPosition({0, -2000});
    EXPECT_EQ(uieasy::hideSCItemsOnScroll(moved(*view)), 1);
}

TEST_F(UieasyScreen, ListItemsHideByWindowAndByWorldSpan) {
    Ref<engine::ListView> list = engine::ListView::create();
    list->setDirection(engine::ScrollDirection::Vertical);
    list->setContentSize({100, 200});
    scene().addChild(list);
    // As with the plain scroll view, the first event marks the list and gives no answer. The
    // second call gets past the mark and stops because the list is empty.
    EXPECT_EQ(uieasy::hideListItemsOnScroll(moved(*list)), std::nullopt);
    // No rows yet: nothing.
    EXPECT_EQ(uieasy::hideListItemsOnScroll(moved(*list)), std::nullopt);
    for (int i = 0; i < 8; ++i) {
        Ref<engine::Widget> row = engine::Widget::create();
        row->setContentSize({100, 50});
        list->pushBackCustomItem(row);
    }
    // The rows need their positions before the window is worked out, and no frame runs in this
    // test, so the layout is forced. Eight rows of 50 make 400 against a view of 200, so some must
    // fall outside.
    list->forceDoLayout();
    list->jumpToTop();
    std::optional<int> last = uieasy::hideListItemsOnScroll(moved(*list));
    ASSERT_TRUE(last);
    const auto items = list->getItems();
    EXPECT_TRUE(items.front()->isVisible());
    // The last visible index equals the number of visible rows here because the list stands at its
    // top, so the visible rows are an unbroken run from row 1.
    EXPECT_EQ(*last, static_cast<int>(std::count_if(items.begin(), items.end(),
                                                    [](auto* w) { return w->isVisible(); })));
    EXPECT_FALSE(items.back()->isVisible());

    // By world span; _refreshView shows every row once and is cleared.
    list->setUserField("_refreshView", Value(true));
    uieasy::hideOffScreenViewItems(moved(*list));
    for (auto* w : list->getItems())
        EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(list->getUserField("_refreshView").truthy());
    uieasy::hideOffScreenViewItems(moved(*list));
    // The pointers copied into items earlier still hold, since the list has kept its rows
    // throughout.
    EXPECT_FALSE(items.back()->isVisible());
}

TEST_F(UieasyScreen, TextPiecesSitEdgeToEdge) {
    Ref<Node> parent = addNode();
    std::vector<uieasy::TextPiece> pieces = uieasy::getSplicingStringConfig(2);
    // Called without a style, the function fills every piece with the default font, size and
    // colour. The caller then sets the text and may override any field, as the first piece does
    // with its size.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].fontPath, "font_yq/FZShengSKSJW_Da1.ttf");
    EXPECT_EQ(pieces[0].fontSize, 10);
    EXPECT_EQ(pieces[0].color, (engine::Color4B{155, 102, 68, 255}));
    pieces[0].str = "abcd";
    pieces[0].fontSize = 20;
    pieces[0].name = "first";
    pieces[1].str = "xyz";
    uieasy::getSplicingString(parent.get(), pieces);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    auto* first = dynamic_cast<engine::Label*>(parent->getChildByName("first"));
    ASSERT_NE(first, nullptr);
    // The second piece was given no name, so it is fetched by its place among the children.
    Node* second = parent->getChildren()[1].get();
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0, 0.5));
    EXPECT_EQ(first->getPosition(), Vec2(0, 0));
    // The x of a piece is the measured width of the one before it. Reading that width from the
    // label keeps the check independent of font metrics.
    EXPECT_EQ(second->getPosition(), Vec2(first->getContentSize().width, 0));
    EXPECT_EQ(first->getTextColor(), (engine::Color4B{155, 102, 68, 255}));
    // A null parent must be tolerated. There is nothing to compare, the call just has to return.
    uieasy::getSplicingString(nullptr, pieces);
}

// Through the table the pieces are records that getSplicingString takes back; no style, nothing.
TEST_F(UieasyScreen, TextPieceRecordsRoundTrip) {
    uieasy::Table t;
    uieasy::addCommonEasy(t);
    // The style overrides the size and colour, while the font path it leaves out falls back to the
    // default.
    const Value pieces = t.call("getSplicingStringConfig", 2,
                                makeMap({{"fontSize", 24}, {"color", makeList({1, 2, 3})}}));
    ASSERT_EQ(pieces.asTable().length(), 2u);
    EXPECT_EQ(pieces.get(1).get("fontPath"), Value("font_yq/FZShengSKSJW_Da1.ttf"));
    EXPECT_EQ(pieces.get(1).get("fontSize"), Value(24));
    // get hands back a record that shares its contents with the list, so setting the text here is
    // seen when the same list is passed on below.
    pieces.get(1).set("str", "ab");
    pieces.get(2).set("str", "c");
    Ref<Node> parent = addNode();
    t.call("getSplicingString", Value::object(parent), pieces);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    auto* first = dynamic_cast<engine::Label*>(parent->getChildren()[0].get());
    ASSERT_NE(first, nullptr);
    // A colour of three numbers becomes opaque: alpha is filled in as 255.
    EXPECT_EQ(first->getTextColor(), (engine::Color4B{1, 2, 3, 255}));
    EXPECT_EQ(first->getString(), "ab");
    // Unlike the C++ call, which falls back to defaults, the table's function answers nil when no
    // style is given.
    EXPECT_TRUE(t.call("getSplicingStringConfig", 2).isNil());
}

TEST_F(UieasyScreen, ColoursAsHexadecimalText) {
    // Each channel takes two upper-case digits, so 8 becomes 08. With a format, the whole text
    // including 0x replaces %s.
    EXPECT_EQ(uieasy::rgbToHex(engine::Color3B{255, 8, 0}), "0xFF0800");
    EXPECT_EQ(uieasy::rgbToHex(engine::Color3B{255, 8, 0}, "#C%s#"), "#C0xFF0800#");
    // Without a colour the answer is a fixed lower-case white and the format is not applied.
    EXPECT_EQ(uieasy::rgbToHex(std::nullopt, "#C%s#"), "0xffffff");
}

TEST_F(UieasyScreen, LevelProgressFromTheExperienceTable) {
    // The experience needed to leave a level stands in the row of the next level: going from 1 to
    // 2 costs a player 6 and a card 250. The table is in place while this object lives.
    fixture::ScopedStore store({{"levelup_exp", R"({
        "1": {"player_exp": 0, "card_exp": 0}, "2": {"player_exp": 6, "card_exp": 250},
        "3": {"player_exp": 0, "card_exp": 300}})"}});
    using uieasy::IsPlayer;
    struct Case {
        IsPlayer who;
        int64_t level;
        double exp;
        double percent;
    };
    // In order: 3 of 6 is half; 10 of 6 is capped at 100; 125 of 250 is half; a next row costing 0
    // gives 0 instead of a division by zero; a level with no next row counts as full.
    for (Case c : {Case{IsPlayer::Yes, 1, 3, 50}, Case{IsPlayer::Yes, 1, 10, 100},
                   Case{IsPlayer::No, 1, 125, 50}, Case{IsPlayer::Yes, 2, 5, 0},
                   Case{IsPlayer::No, 3, 40, 100}}) {
        SCOPED_TRACE(c.level);
        EXPECT_DOUBLE_EQ(uieasy::getLevelExpPer(c.who, c.level, c.exp), c.percent);
    }
    // Within one level the gain is the plain difference, 100 - 40.
    EXPECT_DOUBLE_EQ(uieasy::getLevelExpTotalUp(IsPlayer::No, 2, 40, 2, 100), 60);
    // Across levels the rows climbed through are added up: 250 + 300, less the 200 already held,
    // plus the 10 now held, is 360.
    EXPECT_DOUBLE_EQ(uieasy::getLevelExpTotalUp(IsPlayer::No, 1, 200, 3, 10), 250 + 300 - 190);
    // Row 3 costs a player 0 and rows 4 and 5 do not exist, so they add nothing and only the final
    // 1 remains.
    EXPECT_DOUBLE_EQ(uieasy::getLevelExpTotalUp(IsPlayer::Yes, 2, 0, 5, 1), 1);
}

TEST_F(UieasyScreen, LongTextsSplitIntoLinesThatFit) {
    // The test metric: each character advances half the font size, 10 px at size 20.
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // The split counts characters, not bytes, so twelve Chinese characters break like twelve
    // letters. Five characters of 10 px fit into 50, but the first line comes out with four,
    // giving 4, 5 and 3. Empty text yields one empty line, not an empty list.
    const Case cases[] = {
        {"short", 100, {"short"}},
        {"abcdefghijkl", 50, {"abcd", "efghi", "jkl"}},
        {"一二三四五六七八九十百千", 50, {"一二三四", "五六七八九", "十百千"}},
        {"WW", 15, {"W", "W"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uieasy::widthlimitArray(c.text, 20, c.width), c.lines);
    }
    test::LogCapture log;
    // One character needs 10 px and the limit is 5, so nothing can fit. The text comes back
    // unsplit and a message is logged, instead of the split looping on.
    EXPECT_EQ(uieasy::widthlimitArray("W", 20, 5), std::vector<std::string>{"W"});
    EXPECT_TRUE(log.contains("lineWidth is too short!! lineWidth:5 str:W"));
}

TEST_F(UieasyScreen, TheWaveToShowIsTheFirstNonEmptyCandidate) {
    Value candidates = makeTable();
    // Key 1 is left unset, so the search has to step over a gap. Candidate 2 is already a list of
    // entries and is returned as it is; candidate 3 is not reached.
    candidates.asTable().set(2, makeList({makeList({101, 1, 1}), makeList({102, 1, 1})}));
    candidates.asTable().set(3, makeList({103, 1, 1}));
    Value answer = uieasy::getRealDataByTableList(candidates);
    ASSERT_EQ(answer.asTable().length(), 2u);
    EXPECT_EQ(answer.get(2).get(1).toNumber(), 102);

    // Here the first filled candidate is a single entry, not a list of entries. It is wrapped in a
    // list, so callers can read answer[1][1] in both cases.
    answer = uieasy::getRealDataByTableList(makeList({makeTable(), makeList({103, 1, 1})}));
    ASSERT_EQ(answer.asTable().length(), 1u);
    EXPECT_EQ(answer.get(1).get(1).toNumber(), 103);
    // A number is no candidate, so the result is an empty table. A nil argument also gives a
    // table, not nil.
    EXPECT_EQ(uieasy::getRealDataByTableList(makeList({makeTable(), 5})).asTable().length(), 0u);
    EXPECT_TRUE(uieasy::getRealDataByTableList(Value()).isTable());
}

TEST_F(UieasyScreen, RandomPicksMoveElementsOutOfTheList) {
    generalRandom().seed64(7);
    // Seeded like the general generator, this one replays the same draws. The expectation holds
    // while randomTable makes one draw from 1 to the remaining length per pick, then removes that
    // element.
    Random mirror(7);
    Value list = makeList({1, 2, 3, 4, 5});
    std::vector<double> expected;
    {
        std::vector<double> rest{1, 2, 3, 4, 5};
        for (int i = 0; i < 3; ++i) {
            const auto at =
                static_cast<size_t>(mirror.nextInt(1, static_cast<int64_t>(rest.size())));
            expected.push_back(rest[at - 1]);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at - 1));
        }
    }
    Value picked = uieasy::randomTable(list, 3);
    ASSERT_EQ(picked.asTable().length(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(picked.get(static_cast<int64_t>(i + 1)).toNumber(), expected[i]);
    EXPECT_EQ(list.asTable().length(), 2u);
    std::set<double> all;
    // Picked and remaining elements together must still be the five different values, so none was
    // lost or copied.
    for (const Value& v : {picked.get(1), picked.get(2), picked.get(3), list.get(1), list.get(2)})
        all.insert(v.toNumber());
    EXPECT_EQ(all.size(), 5u);

    // By default every element; more than there are stops at the end.
    EXPECT_EQ(uieasy::randomTable(list).asTable().length(), 2u);
    EXPECT_EQ(list.asTable().length(), 0u);
    EXPECT_EQ(uieasy::randomTable(makeList({1}), 4).asTable().length(), 1u);
}

TEST_F(UieasyScreen, CoinShowerIsCappedAndEndsWithTheFirstArrival) {
    // The radius grows in steps with the number of icons; 11, 26 and 41 each give a larger one
    // than the count checked before.
    EXPECT_EQ(uieasy::coinBurstRadius(10), 70);
    EXPECT_EQ(uieasy::coinBurstRadius(11), 80);
    EXPECT_EQ(uieasy::coinBurstRadius(26), 100);
    EXPECT_EQ(uieasy::coinBurstRadius(41), 130);
    Ref<Node> parent = addNode();
    // Of the 50 asked for, ten icons are made. Holding a Ref keeps the batch readable after it has
    // left its parent at the end.
    Ref<Node> batch = uieasy::playCoinIconFlyAnimate(parent.get(), "yinliang", 50, 10, 0.5,
                                                     {100, 100}, {900, 900});
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getParent(), parent.get());
    EXPECT_EQ(batch->getLocalZOrder(), 1080);
    ASSERT_EQ(batch->getChildrenCount(), 10u);
    for (const Ref<Node>& icon : batch->getChildren()) {
        EXPECT_FALSE(icon->isVisible());
        EXPECT_DOUBLE_EQ(icon->getScale(), 0.5);
        // The icons start scattered by up to 10 px around the starting point, so the x is checked
        // with that tolerance.
        EXPECT_NEAR(icon->getPositionX(), 100, 10);
    }
    director().runFrames(3, 1.0 / 60);
    EXPECT_TRUE(batch->getChildren()[0]->isVisible());
    // The burst points lie in the lower half of the disc of radius 70 (z-order = 1080 - y).
    for (const Ref<Node>& icon : batch->getChildren()) {
        // Recovers the burst height from the draw order. The slack of 1 in the limits below covers
        // the rounding of y to a whole z-order.
        const double y = 1080 - icon->getLocalZOrder();
        EXPECT_LE(y, 100 + 1);
        EXPECT_GE(y, 100 - 70 - 1);
    }
    // Two more seconds are enough for an icon to arrive, upon which the batch removes itself from
    // the parent.
    director().runFrames(120, 1.0 / 60);
    EXPECT_EQ(batch->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(UieasyScreen, LayersBarsAndTheBlurredBackdrop) {
    Ref<engine::LayerColor> black = uieasy::addBlackLayer();
    EXPECT_EQ(black->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(black->getOpacity(), 150);
    // The layer comes back unattached; the caller decides where to add it.
    EXPECT_EQ(black->getParent(), nullptr);

    Ref<Node> parent = addNode();
    Ref<engine::ProgressTimer> bar = uieasy::createProgressBar(parent.get(), "bar.astc", {5, 6});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getParent(), parent.get());
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate along x alone make the bar fill from left to
    // right at full height.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.5));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5, 0.5));
    EXPECT_EQ(bar->getPosition(), Vec2(5, 6));

    Ref<Node> view = addNode();
    Ref<Node> widget = Node::create();
    // The backdrop needs a child of this name on the view. The reversed call at the end has none
    // and so adds no picture.
    view->addChild(widget, 0, "resNode");
    Ref<Node> background = addNode();
    uieasy::getBlurBg(view.get(), background.get());
    Node* shot = view->getChildByName("shotNode");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getLocalZOrder(), -999);
    ASSERT_NE(shot->getProgramState(), nullptr);
    // The screen's own content must be showing once the backdrop has been taken.
    EXPECT_TRUE(widget->isVisible());
    uieasy::getBlurBg(background.get(), view.get());
    EXPECT_EQ(background->getChildByName("shotNode"), nullptr);
}

}  // namespace
