// The item-source panel over the shipped tables and the test server: which views it shows and
// where, the sources list with its level, elite and exchange rules and their taps, the chain of
// ingredients, the recipe and the synthesis with its animation, and the equipment and skin
// cards' buttons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/common/obtain_way/drop_item_info.h"
#include "views/common/obtain_way/obtain_way_cards.h"
#include "views/common/obtain_way/obtain_way_main.h"
#include "views/common/obtain_way/obtain_way_panel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kPanel = "common.obtain_way.obtain_way";
constexpr int64_t kHeroFragment = 101;   // hero 1; chapter 1 of the story, shops, elite, ...
constexpr int64_t kFromFragments = 211;  // 7 of 2211, 2000 silver
// 222 needs 212, and 212 needs 201, which together give a chain three items deep to walk down and
// back.
constexpr int64_t kFromPieces = 222;     // 212 and 211
constexpr int64_t kTwoPieces = 212;      // 202 and 201
constexpr int64_t kBasic = 201;

// A hero record as the store holds it: a list without field names, so a value is known by its
// place alone and none may be left out. The id in the first place is the one part that varies.
Value hero(int64_t id) {
    return makeList({id, 3, 0, 3, 10, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// The normal story's chapter 1 with these levels passed (stars by level index), and chapters 2
// and 3 passed, which open the elite chapters.
Value chapterOne(std::vector<int> stars) {
    // Keys are level indexes counted from 1, so {3, 3} becomes level 1 with three stars and level
    // 2 with three stars. Levels beyond the list have no entry and count as not passed.
    Value levels = makeTable();
    for (size_t i = 0; i < stars.size(); ++i)
        levels.set(Value(static_cast<int64_t>(i + 1)), stars[i]);
    // Starts from three passed chapters and replaces the first, so chapters 2 and 3 stay passed
    // however few levels of chapter 1 are given.
    Value chapters = test::passedChapters(3).get("1");
    chapters.set("1", levels);
    return makeMap({{"1", chapters}});
}

// Messages of the panel and its views, in the order they were posted.
struct Heard {
    // The two lists run in parallel: firstArgs[i] belongs to names[i]. A test that clears one and
    // then reads the other by index must clear both.
    std::vector<std::string> names;
    std::vector<Value> firstArgs;
    // Registers under its own address, so an instance must stay where it is until its destructor
    // has run.
    Heard() {
        for (const char* n :
             {"refreshEquipments", "refreshBagItems", "obtain_way_cant_touch", "scroll2TargetLevel",
              "close_obtain_way", "active_a_skin", "item_synthsis_panel_close"})
            message::regMessage(n, this, [](Heard& h, std::string_view name, Args a) {
                // A message without arguments still adds an empty value, which keeps the two lists
                // the same length.
                h.names.emplace_back(name);
                h.firstArgs.push_back(a.empty() ? Value() : a[0]);
            });
    }
    // Takes back each name registered above. The two lists must stay the same, or a message posted
    // later would reach a Heard that no longer exists.
    ~Heard() {
        for (const char* n :
             {"refreshEquipments", "refreshBagItems", "obtain_way_cant_touch", "scroll2TargetLevel",
              "close_obtain_way", "active_a_skin", "item_synthsis_panel_close"})
            message::unRegMessage(n, this);
    }
};

// The panel runs on the real view stack above the city. Tests change the player's state by merging
// store updates like those a server sends, then open the panel and call its tap methods directly.
class ObtainWayTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    // The server goes up before the city opens. With no actions given it runs without scripted
    // replies, which is enough for tests that send no request.
    void serve(Value actions = makeTable()) {
        startServer(actions);
        openCity();
    }
    void progress(std::vector<int> stars) {
        // A merge adds to what is there, so the old chapters go first. Otherwise going from five
        // passed levels back to four would leave the fifth passed, and the elite form would stay
        // open.
        merge(makeMap({{"autoStoreDel", makeMap({{"3", makeMap({{"11", 1}})}})}}));
        merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"11", chapterOne(stars)}})}})}}));
    }
    // Counts are keyed by the item id as text. Items not named keep their count, so a test that
    // wants none of an item has to write a 0.
    void items(const Value& counts) { merge(makeMap({{"autoStore", makeMap({{"1", counts}})}})); }
    void ownHero(int64_t id) {
        merge(
            makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(id), hero(id)}})}})}}));
    }
    // The actions of a script of tests/fixtures/testserver/obtain_way/.
    void serveScript(const std::string& file) {
        auto text = readWholeFile(GAME_FIXTURES_DIR "/testserver/obtain_way/" + file);
        ASSERT_TRUE(text) << file;
        auto script = jsonDecode(*text);
        ASSERT_TRUE(script) << file;
        serve(script->get("ws").get("actions"));
    }
    // Returns null when the top view is not the panel, for example because it has closed itself.
    // The 0.5 s let the panel finish opening.
    ObtainWayPanel* open(int64_t id, Value params = Value()) {
        ui_->stackUI(kPanel, {Value(id), params});
        advance(0.5);
        return dynamic_cast<ObtainWayPanel*>(ui_->getStackTopView());
    }
    static engine::Node* in(ViewBase& v, std::string_view path) { return v.getResourceNode(path); }
    // A missing node counts as not shown, so a false result does not prove that the path exists.
    static bool shown(ViewBase& v, std::string_view path) {
        engine::Node* n = in(v, path);
        return n && n->isVisible();
    }
    // The names of the rows from top to bottom, each "get_" followed by the id of its level or
    // form. Without the list the result is empty.
    static std::vector<std::string> rows(ObtainWayMain& m) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ListView*>(in(m, "img_bg.panel_get.li_get_way"));
        if (list)
            for (engine::Widget* w : list->getItems())
                names.push_back(w->getName());
        return names;
    }
    static engine::Widget* row(ObtainWayMain& m, std::string_view name) {
        auto* list = dynamic_cast<engine::ListView*>(in(m, "img_bg.panel_get.li_get_way"));
        if (list)
            for (engine::Widget* w : list->getItems())
                if (w->getName() == name) return w;
        return nullptr;
    }
    // Turns a level or form id into the index that tapEntry takes. An id that is not listed gives
    // the size of the list, so it must not be used to read entries() before it is known to be
    // there.
    static size_t entryIndex(ObtainWayMain& m, int64_t id) {
        for (size_t i = 0; i < m.entries().size(); ++i)
            if (m.entries()[i].id == id) return i;
        return m.entries().size();
    }
    // Names the visible buttons in the order of this list, not of their place on the card. A
    // button that the layout lacks counts as hidden, so the equipment and skin cards can share the
    // helper.
    std::vector<std::string> buttons(ViewBase& card) {
        std::vector<std::string> names;
        for (const char* b : {"btn_equip", "btn_synth_way", "btn_obtain_way", "btn_active"})
            if (engine::Node* n = in(card, std::string("img_bg.") + b); n && n->isVisible())
                names.emplace_back(b);
        return names;
    }
};

// Forms are numbered from 1 to 52, so 0 and 53 are the first numbers outside on either side.
TEST(DropItemInfo, FormsAndNumbers) {
    EXPECT_EQ(drop_item_info::getDropForm().size(), 52u);
    EXPECT_EQ(drop_item_info::findForm(0), nullptr);
    EXPECT_EQ(drop_item_info::findForm(53), nullptr);
    ASSERT_NE(drop_item_info::findForm(1), nullptr);
    EXPECT_EQ(drop_item_info::findForm(1)->dropTips, "frag_get_way_battle_open");
    EXPECT_EQ(drop_item_info::findForm(40)->arg, 9);
    EXPECT_EQ(drop_item_info::findForm(42)->arg, 1002);
    EXPECT_EQ(drop_item_info::findForm(46)->arg, 5);
    EXPECT_EQ(drop_item_info::findForm(50)->arg, 5);
    for (int64_t f : {21, 22, 25}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(drop_item_info::formOpen(drop_item_info::findForm(f)->funcId));
    }
    // No ids at all means closed, while a 0 means open, so a form that is open from the start has
    // to carry the 0.
    EXPECT_FALSE(drop_item_info::formOpen({}));
    EXPECT_TRUE(drop_item_info::formOpen({0}));
    // One number or a list; values that are not whole numbers are skipped.
    EXPECT_THAT(drop_item_info::numbersOf(Value(5)), ElementsAre(5));
    EXPECT_THAT(drop_item_info::numbersOf(makeList({1, "x", 2.5, 3})), ElementsAre(1, 3));
    // Text is not converted, even when it reads as a number.
    EXPECT_THAT(drop_item_info::numbersOf(Value("5")), IsEmpty());
}

TEST(ObtainWayRules, CountsPicturesAndPlacement) {
    // The owned count is marked in colour when it falls short; with 7 of 7 there is enough and the
    // text stays plain.
    EXPECT_EQ(obtain_way::countMarkup(3, 7), "#C18#3#R#/7");
    EXPECT_EQ(obtain_way::countMarkup(7, 7), "7/7");
    // The picture follows the number of ingredients: several share one, a single ingredient has
    // its own. The disabled state adds "_s" to the same name.
    EXPECT_EQ(obtain_way::recipePicture(3).normal, "3_lingsansucai_yq/hecheng_duo.astc");
    EXPECT_EQ(obtain_way::recipePicture(3).disabled, "3_lingsansucai_yq/hecheng_duo_s.astc");
    EXPECT_EQ(obtain_way::recipePicture(1).normal, "3_lingsansucai_yq/hecheng_dan.astc");
    // Card 480 and sources 660 wide overlap by 60: the pair spans 1080 about the centre.
    const obtain_way::PairOffsets at = obtain_way::pairOffsets(480, 660);
    // The pair is 480 + 660 - 60 = 1080 wide and reaches from -540 to 540. The card's centre is
    // then at -540 + 240 = -300 and that of the sources at 540 - 330 = 210.
    EXPECT_DOUBLE_EQ(at.card, -300);
    EXPECT_DOUBLE_EQ(at.main, 210);
    // The card's left edge and the right edge of the sources are equally far from the centre, so
    // their sum is 0.
    EXPECT_DOUBLE_EQ((at.card - 240) + (at.main + 330), 0);
}

// Types are 26 for equipment, 11 for a skin and 2 for a fragment. For equipment opened from a slot
// the sources depend on owning none of it; a worn piece shows its card alone even with an owned
// count of 0, and the bag asks for the sources alone.
TEST(ObtainWayRules, ViewChoice) {
    const Value slot = makeMap({{"equipBehavior", true}, {"equipStatus", 2}});
    struct Case {
        const char* what;
        int64_t type;
        Value params;
        double owned;
        bool card, main;
    };
    for (const Case& c : {
             Case{"slot, none owned", 26, slot, 0, true, true},
             Case{"slot, owned", 26, slot, 1, true, false},
             Case{"worn slot", 26, makeMap({{"equipBehavior", true}, {"equipStatus", 0}}), 0, true,
                  false},
             Case{"bag", 26, makeMap({{"fromBag", true}}), 0, false, true},
             Case{"skin", 11, makeTable(), 0, true, true},
             Case{"fragment", 2, makeTable(), 0, false, true},
         }) {
        SCOPED_TRACE(c.what);
        const obtain_way::ViewChoice v = obtain_way::chooseViews(c.type, c.params, c.owned);
        EXPECT_EQ(v.card, c.card);
        EXPECT_EQ(v.main, c.main);
    }
}

TEST_F(ObtainWayTest, ADropTypeNumberGivesOneEntryAndUnknownFormsNone) {
    serve();
    auto entries = drop_item_info::sourceEntries(Value(kFromFragments));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].id, 5);
    // An item without a row gives no value at all, which differs from a row whose list comes out
    // empty.
    EXPECT_FALSE(drop_item_info::sourceEntries(Value(10001)));
    // A form the table lacks, one without a conf row and a level without rows add nothing.
    tsv::data("drop_item")
        .set(Value(10001), makeMap({{"dropType", makeList({99, 3, 0, "x"})},
                                    {"battleId", makeList({999999, 10101})}}));
    entries = drop_item_info::sourceEntries(Value(10001));
    ASSERT_TRUE(entries);
    // Of the six values in the row one is left. 99 and 0 lie outside the forms 1 to 52, "x" is no
    // number, and bad values must not keep the good level after them from being listed.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].id, 10101);
}

TEST_F(ObtainWayTest, LevelsOpenByTheirPredecessorAndTapToSweepOrToTheLevel) {
    // Stands in for the three screens a tap can open and notes their names and arguments, so the
    // taps can be checked without the real screens.
    test::StubViews stubs({"common.sweep", "city.zone.chapter", "city.zone.level"});
    serve();
    // Levels 1 and 2 are passed. That opens 10103 through its predecessor, while 10104 stays
    // closed because 10103 has not been passed.
    progress({3, 3});
    Heard heard;
    ObtainWayPanel* p = open(kHeroFragment);
    ASSERT_NE(p, nullptr);
    ObtainWayMain* m = p->mainView();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(p->card(), nullptr);
    // The levels come first, in order, and the other forms follow.
    EXPECT_THAT(rows(*m), ElementsAre("get_10101", "get_10102", "get_10103", "get_10104",
                                      "get_10105", "get_1", "get_15", "get_8", "get_21"));
    struct Case {
        int64_t level;
        bool open;
        int64_t stars;
    };
    for (const Case& c : {Case{10101, true, 3}, Case{10102, true, 3}, Case{10103, true, 0},
                          Case{10104, false, 0}, Case{10105, false, 0}}) {
        SCOPED_TRACE(c.level);
        const drop_item_info::SourceEntry& e = m->entries()[entryIndex(*m, c.level)];
        EXPECT_EQ(e.open, c.open);
        EXPECT_EQ(e.stars, c.stars);
        engine::Widget* r = row(*m, "get_" + std::to_string(c.level));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getChildByName("img_weikaiqi")->isVisible(), !c.open);
        EXPECT_EQ(r->getChildByName("img_qianwang")->isVisible(), c.open);
        EXPECT_FALSE(r->getChildByName("img_other")->isVisible());
    }
    // A closed level answers with the tip and opens nothing.
    m->tapEntry(entryIndex(*m, 10104));
    EXPECT_THAT(toasts(), ElementsAre("Clear the stage before it first."));
    EXPECT_THAT(stubs.openedLines(), IsEmpty());

    // 10103 is open but not passed, so the tap leads to the level itself: first its chapter, then
    // the level screen above it.
    m->tapEntry(entryIndex(*m, 10103));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[0].name, "city.zone.chapter");
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(1));
    EXPECT_EQ(stubs.opened()[1].name, "city.zone.level");
    EXPECT_EQ(stubs.opened()[1].args.at(1), Value(1));
    // The message tells the level screen which level to bring into view, so it carries the full id
    // and not the index within the chapter.
    ASSERT_THAT(heard.names, ElementsAre("scroll2TargetLevel"));
    EXPECT_EQ(heard.firstArgs[0], Value(10103));
    // The tap has left screens above the panel; they are cleared so that the next open starts from
    // the city.
    ui_->closeAllStackUI();
    advance(0.5);

    p = open(kHeroFragment);
    m = p->mainView();
    // 10101 is passed with three stars, so the same tap opens the sweep.
    m->tapEntry(entryIndex(*m, 10101));
    advance(0.1);
    // The stubs keep counting over the whole test, so the sweep is the third screen after the
    // chapter and the level.
    ASSERT_EQ(stubs.opened().size(), 3u);
    EXPECT_EQ(stubs.opened()[2].name, "common.sweep");
    EXPECT_EQ(stubs.opened()[2].args.at(0), Value(10101));
    const Value target = stubs.opened()[2].args.at(1);
    // The sweep is told what it is for: the fragment and how many of it are wanted, so the player
    // does not have to pick them again.
    EXPECT_EQ(target.get("targetId"), Value(kHeroFragment));
    EXPECT_EQ(target.getInt("targetCount"), obtain_way::sweepTargetCount(Value(kHeroFragment), {}));
    EXPECT_GT(target.getInt("targetCount"), 1);
}

TEST_F(ObtainWayTest, TheEliteFormNeedsFiveLevelsOfChapterOne) {
    // Four passed levels leave the form closed and the fifth opens it, even with one star: passing
    // counts, not the stars.
    serve();
    for (const auto& [stars, open] : std::vector<std::pair<std::vector<int>, bool>>{
             {{3, 3, 3, 3}, false}, {{3, 3, 3, 3, 1}, true}}) {
        SCOPED_TRACE(stars.size());
        progress(stars);
        auto entries = drop_item_info::sourceEntries(Value(kHeroFragment));
        ASSERT_TRUE(entries);
        // Levels and forms share one list and both have an id, so the test on level makes sure
        // that 15 is the form.
        auto elite = std::find_if(entries->begin(), entries->end(),
                                  [](const auto& e) { return !e.level && e.id == 15; });
        ASSERT_NE(elite, entries->end());
        EXPECT_EQ(elite->open, open);
        // The tip is filled in for an open entry as well, so whether to show it has to be decided
        // by open.
        EXPECT_EQ(elite->tipKey, "frag_get_way_not_open");
    }
    // The loop ended with the form open; this goes back to four levels so that the tap meets a
    // closed one.
    progress({3, 3, 3, 3});
    ObtainWayPanel* p = open(kHeroFragment);
    ObtainWayMain& m = *p->mainView();
    m.tapEntry(entryIndex(m, 15));
    EXPECT_THAT(toasts(), ElementsAre("Not open yet."));
}

TEST_F(ObtainWayTest, TheExchangeNeedsTheHeroAndInformationHasNoGoMark) {
    test::StubViews stubs({"common.universal_prop_exchange"});
    serve();
    // The player starts without hero 1, so the first list shows what is offered before the hero is
    // owned.
    merge(makeMap({{"autoStoreDel", makeMap({{"2", makeMap({{"1", 1}})}})}}));
    // Works the entries out anew on each call, so the two calls compare the state before and after
    // gaining the hero. Levels are left out, since they do not depend on it.
    auto ids = [] {
        std::vector<int64_t> out;
        const auto entries = drop_item_info::sourceEntries(Value(kHeroFragment));
        for (const auto& e : entries.value_or(std::vector<drop_item_info::SourceEntry>{}))
            if (!e.level) out.push_back(e.id);
        return out;
    };
    EXPECT_THAT(ids(), ElementsAre(1, 15, 8, 21));
    ownHero(1);
    // The exchange is form 26. It takes its place between 8 and 21 instead of being added at the
    // end.
    EXPECT_THAT(ids(), ElementsAre(1, 15, 8, 26, 21));
    ObtainWayPanel* p = open(kHeroFragment);
    ObtainWayMain& m = *p->mainView();
    engine::Widget* exchange = row(m, "get_26");
    ASSERT_NE(exchange, nullptr);
    // The entry uses the same go mark as the others but with its own word on it.
    EXPECT_EQ(dynamic_cast<engine::Text*>(exchange->getChildByPath("img_qianwang.sm_qianwang"))
                  ->getString(),
              "Exchange");
    m.tapEntry(entryIndex(m, 26));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(984));
    EXPECT_EQ(stubs.opened()[0].args.at(1), Value(kHeroFragment));
    ui_->closeAllStackUI();
    advance(0.5);

    // Entry 31 of this fragment merely informs: it leads nowhere, so the other picture replaces
    // the go mark.
    p = open(2211);
    ObtainWayMain& f = *p->mainView();
    engine::Widget* info = row(f, "get_31");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->getChildByName("img_qianwang")->isVisible());
    EXPECT_TRUE(info->getChildByName("img_other")->isVisible());
}

TEST_F(ObtainWayTest, TheCardAndTheSourcesStandSideBySide) {
    serve();
    const Value slot = makeMap({{"equipBehavior", true}, {"equipStatus", 2}});
    // Equipment from a slot with none owned needs both views, which are placed by the offsets of
    // the rules test.
    ObtainWayPanel* p = open(251, slot);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->card(), nullptr);
    ASSERT_NE(p->mainView(), nullptr);
    EXPECT_DOUBLE_EQ(p->card()->getPositionX(), -300);
    EXPECT_DOUBLE_EQ(p->mainView()->getPositionX(), 210);
    ui_->closeAllStackUI();
    advance(0.5);

    // The same item from the bag has no card, so the sources stand alone in the centre.
    p = open(251, makeMap({{"fromBag", true}}));
    EXPECT_EQ(p->card(), nullptr);
    ASSERT_NE(p->mainView(), nullptr);
    EXPECT_DOUBLE_EQ(p->mainView()->getPositionX(), 0);
    ui_->closeAllStackUI();
    advance(0.5);

    // A skin needs no parameters to show both views, and its card is a different view from the
    // equipment's.
    p = open(8011);
    ASSERT_NE(p->card(), nullptr);
    EXPECT_EQ(p->card()->getViewName(), "common.obtain_way.obtain_way_skin");
    EXPECT_NE(p->mainView(), nullptr);
}

TEST_F(ObtainWayTest, NoItemRowClosesThePanelAtOnce) {
    serve();
    Heard heard;
    // An empty id and an id without an item row both end the same way: nothing stays on the stack
    // and the player sees no message.
    for (const Value& id : {Value(), Value(999999)}) {
        SCOPED_TRACE(id.describe());
        ui_->stackUI(kPanel, {id});
        advance(0.5);
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
    EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(ObtainWayTest, TheChainWalksDownAndBack) {
    serve();
    Heard heard;
    // Opened from the bag, the panel has no card and shows the sources view at once, so mainView()
    // is there without a further tap.
    ObtainWayPanel* p = open(kFromPieces, makeMap({{"fromBag", true}}));
    ObtainWayMain& m = *p->mainView();
    // 222 can be made, so its recipe comes up. It is the opened item and there is nothing to go
    // back to, hence no return button.
    EXPECT_TRUE(shown(m, "img_bg.panel_synth"));
    EXPECT_FALSE(shown(m, "img_bg.btn_return"));
    m.pushChain(Value(kTwoPieces));
    m.pushChain(Value(kBasic));
    EXPECT_THAT(m.chain(), ElementsAre(Value(kFromPieces), Value(kTwoPieces), Value(kBasic)));
    // The strip is fetched once and read again after each step: its cells change, the list node
    // stays the same.
    auto* strip = dynamic_cast<engine::ListView*>(in(m, "img_bg.li_items"));
    ASSERT_EQ(strip->getItemCount(), 3u);
    // Arrows stand between cells, so the last cell has none. After cutting the chain back, the new
    // last cell must lose the arrow it had.
    EXPECT_TRUE(strip->getItem(1)->getChildByName("img_arrow")->isVisible());
    EXPECT_FALSE(strip->getItem(2)->getChildByName("img_arrow")->isVisible());
    // A basic piece shows its sources and the return button.
    EXPECT_TRUE(shown(m, "img_bg.panel_get"));
    EXPECT_TRUE(shown(m, "img_bg.btn_return"));
    // Return drops the last item, 201, and shows the one before it.
    m.tapReturn();
    EXPECT_THAT(m.chain(), ElementsAre(Value(kFromPieces), Value(kTwoPieces)));
    m.pushChain(Value(kBasic));
    // A tap on a cell keeps that cell and drops all behind it, here two at once.
    m.tapChainCell(0);
    EXPECT_THAT(m.chain(), ElementsAre(Value(kFromPieces)));
    EXPECT_EQ(strip->getItemCount(), 1u);
    EXPECT_FALSE(strip->getItem(0)->getChildByName("img_arrow")->isVisible());
    // Pushing an item already in the chain cuts back to it.
    m.pushChain(Value(kTwoPieces));
    m.pushChain(Value(kFromPieces));
    EXPECT_EQ(strip->getItemCount(), 1u);

    // The return button of a sources list on the opened item closes the panel; another screen
    // above the panel keeps it open.
    ui_->closeAllStackUI();
    advance(0.5);
    p = open(kBasic, makeMap({{"fromBag", true}}));
    test::StubViews stubs({"test.above"});
    ui_->stackUI("test.above");
    advance(0.5);
    // The panel is not on top now, so this tap must neither close it nor disturb the view above.
    p->mainView()->tapReturn();
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), "test.above");
    ui_->getStackTopView()->onClose();
    advance(0.5);
    ASSERT_EQ(ui_->getStackTopView(), p);
    // Opening and closing so far may have posted messages; from here the list holds what the
    // return tap causes.
    heard.names.clear();
    p->mainView()->tapReturn();
    advance(0.5);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_THAT(heard.names,
                ElementsAre("close_obtain_way", "refreshEquipments", "refreshEquipments"));
}

TEST_F(ObtainWayTest, TheRecipeShowsCountsPictureAndGlow) {
    serve();
    // Adds a third ingredient to 212, which has two of its own. With three cells there is one
    // exactly in the middle to check.
    tsv::commonRow("equip", kTwoPieces).set("fusionCostItem3", 203);
    items(makeMap({{"201", 1}}));
    // Silver is plentiful, so it is the missing materials that hold the synthesis back.
    setPlayer({{"silver", 100000}});
    ObtainWayPanel* p = open(kTwoPieces, makeMap({{"fromBag", true}}));
    ObtainWayMain& m = *p->mainView();
    ASSERT_EQ(m.plan().fusionList.size(), 3u);
    auto* button = dynamic_cast<engine::Button*>(in(m, "img_bg.panel_synth.img_btn_synth"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getRendererNormal()->getPictureName(), "3_lingsansucai_yq/hecheng_duo.astc");
    // From here on, items means this node and hides the helper of the same name until the test
    // ends.
    engine::Node* items = in(m, "img_bg.panel_synth.node_items");
    ASSERT_EQ(items->getChildrenCount(), 3u);
    // The cells spread about the centre: with three of them the first lies to the left and the
    // second at 0.
    EXPECT_LT(items->getChildByName("synth_1")->getPositionX(), 0);
    EXPECT_DOUBLE_EQ(items->getChildByName("synth_2")->getPositionX(), 0);
    EXPECT_FALSE(m.plan().canSynth);
    // The glow invites the player to synthesise, so it must not show while the plan says it cannot
    // be done.
    EXPECT_FALSE(in(m, "img_bg.btn_synth")->getChildByName("spine_glow")->isVisible());
    m.tapSynth();
    EXPECT_THAT(toasts(), ElementsAre("Not enough materials."));
    ui_->closeAllStackUI();
    advance(0.5);

    p = open(kFromFragments, makeMap({{"fromBag", true}}));
    ObtainWayMain& f = *p->mainView();
    ASSERT_EQ(f.plan().fusionList.size(), 1u);
    button = dynamic_cast<engine::Button*>(in(f, "img_bg.panel_synth.img_btn_synth"));
    EXPECT_EQ(button->getRendererNormal()->getPictureName(), "3_lingsansucai_yq/hecheng_dan.astc");
    // The materials view lists what is short.
    f.setStyle(ObtainWayMain::Style::Materials);
    // The materials style swaps the recipe for the list of what is needed, and the button that
    // leads there gives way to the one that leads back.
    EXPECT_TRUE(shown(f, "img_bg.panel_material"));
    EXPECT_TRUE(shown(f, "img_bg.btn_syn_right"));
    EXPECT_FALSE(shown(f, "img_bg.btn_material"));
    // The player owns none of 2211, of which 7 are needed, so it is on the list.
    EXPECT_NE(in(f, "img_bg.panel_material.sc_items")->getChildByName("need_2211"), nullptr);
    // The style survives walking the chain.
    f.pushChain(Value(2211));
    f.tapChainCell(0);
    EXPECT_EQ(f.style(), ObtainWayMain::Style::Materials);
}

TEST_F(ObtainWayTest, ASynthesisAnimatesAndAlwaysLiftsTheBlocker) {
    serveScript("fusion.json");
    // The second pass takes away what the animation needs. The panel must still get through to the
    // end, or the blocker would stay and the player could touch nothing.
    for (bool missingRow : {false, true}) {
        SCOPED_TRACE(missingRow);
        // An ingredient without an item row has no icon, so nothing flies.
        const int64_t ingredient = missingRow ? 2299 : 2211;
        tsv::commonRow("equip", kFromFragments).set("fusionCostItem1", ingredient);
        // Exactly the 7 that one synthesis takes, given for whichever ingredient this pass uses.
        items(makeMap({{std::to_string(ingredient), 7}}));
        setPlayer({{"silver", 100000}});
        Heard heard;
        ObtainWayPanel* p = open(kFromFragments, makeMap({{"fromBag", true}}));
        ObtainWayMain& m = *p->mainView();
        ASSERT_TRUE(m.plan().canSynth);
        EXPECT_TRUE(in(m, "img_bg.btn_synth")->getChildByName("spine_glow")->isVisible());
        m.tapSynth();
        // Waits for the server's answer, because the animation starts with the reply and not with
        // the tap.
        ASSERT_TRUE(settle());
        advance(0.02);
        ASSERT_FALSE(heard.names.empty());
        EXPECT_EQ(heard.names.front(), "obtain_way_cant_touch");
        EXPECT_EQ(heard.firstArgs.front(), Value(true));
        // While the icon flies, the blocker is up and the button is off, so a second tap cannot
        // send another request. The bag is refreshed at the end of the flight, within 0.2 s.
        if (!missingRow) {
            EXPECT_TRUE(p->blockerShown());
            EXPECT_FALSE(dynamic_cast<engine::Button*>(in(m, "img_bg.btn_synth"))->isEnabled());
            advance(0.2);
        }
        EXPECT_THAT(heard.names, testing::Contains("refreshBagItems"));
        advance(1.1);
        EXPECT_FALSE(p->blockerShown());
        // The message that lifts the blocker comes last in both passes, after the refresh.
        EXPECT_EQ(heard.names.back(), "obtain_way_cant_touch");
        EXPECT_EQ(heard.firstArgs.back(), Value(false));
        // Closes the panel while heard still exists, so the next pass opens a new panel on the
        // other ingredient.
        clearScreens();
    }
    const std::vector<std::string> sent = received();
    // One request in each of the two passes; the item without a row does not keep the request from
    // being sent.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "items/whileFusion"), 2);
}

TEST_F(ObtainWayTest, ARefusedSynthesisLeavesThePanelUsable) {
    serveScript("fusion.json");
    // The script refuses piece 213.
    items(makeMap({{"2213", 7}}));
    setPlayer({{"silver", 100000}});
    Heard heard;
    ObtainWayPanel* p = open(213, makeMap({{"fromBag", true}}));
    // By the player's own counts the synthesis is possible, so the request is sent and the refusal
    // comes from the server.
    ASSERT_TRUE(p->mainView()->plan().canSynth);
    p->mainView()->tapSynth();
    ASSERT_TRUE(settle());
    advance(1.5);
    // Nothing is posted on a refusal. The blocker goes up after a successful reply, so there is
    // none to lift.
    EXPECT_THAT(heard.names, IsEmpty());
    EXPECT_FALSE(p->blockerShown());
    // The button has to be usable again, or the player could not try once more without opening the
    // panel anew.
    EXPECT_TRUE(dynamic_cast<engine::Button*>(in(*p->mainView(), "img_bg.btn_synth"))->isEnabled());
}

TEST_F(ObtainWayTest, ASkinIsMadeThroughTheSkinRequest) {
    serveScript("fusion.json");
    ownHero(1);
    // Thirty of 18011 are what the skin 8011 is made from; the recipe itself is shown by the same
    // panel as for equipment.
    items(makeMap({{"18011", 30}}));
    setPlayer({{"silver", 100000}});
    Heard heard;
    ObtainWayPanel* p = open(8011);
    ObtainWayMain& m = *p->mainView();
    ASSERT_TRUE(m.plan().canSynth);
    EXPECT_TRUE(shown(m, "img_bg.panel_synth"));
    m.tapSynth();
    ASSERT_TRUE(settle());
    advance(1.5);
    const std::vector<std::string> sent = received();
    // The tap is the same as for equipment, but a skin has its own request. The second count makes
    // sure the item request is not sent along with it.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "skin/fusion"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "items/whileFusion"), 0);
    EXPECT_THAT(heard.names, testing::Contains("refreshBagItems"));
    EXPECT_FALSE(p->blockerShown());
}

TEST_F(ObtainWayTest, TheEquipmentCardChoosesItsButton) {
    serve();
    const Value slot = makeMap({{"equipBehavior", true}, {"equipStatus", 2}});
    // A slot-opened piece the player owns: equip, which runs endFunc and closes the panel.
    items(makeMap({{"251", 1}}));
    int ended = 0;
    Value params = makeMap({{"equipBehavior", true}, {"equipStatus", 1}});
    // The callback holds a reference to ended, which must outlive the panel; both live until the
    // end of this test.
    params.set("endFunc", Value::function([&ended](Args) {
                   ++ended;
                   return Value();
               }));
    ObtainWayPanel* p = open(251, params);
    ASSERT_NE(p->card(), nullptr);
    EXPECT_EQ(p->mainView(), nullptr);
    EXPECT_THAT(buttons(*p->card()), ElementsAre("btn_equip"));
    // The cast is unchecked and holds because equipment of type 26 gets this kind of card. A
    // skin's card is an ItemSynthsisPanel instead.
    static_cast<ObtainWayItem*>(p->card())->tapEquip();
    advance(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);

    struct Case {
        int64_t id;
        const char* button;
    };
    // Back to owning none, since an owned piece would keep its equip button.
    items(makeMap({{"251", 0}}));
    // A piece with a recipe leads to its synthesis, a basic one to its sources. Opened without
    // parameters, the card stands alone at first.
    for (const Case& c :
         {Case{241, "btn_synth_way"}, Case{212, "btn_synth_way"}, Case{kBasic, "btn_obtain_way"}}) {
        SCOPED_TRACE(c.id);
        p = open(c.id);
        ASSERT_NE(p->card(), nullptr);
        EXPECT_THAT(buttons(*p->card()), ElementsAre(c.button));
        // Equipment shows the level it needs in place of the description; the cards of 450 and 399
        // below show the reverse.
        EXPECT_TRUE(shown(*p->card(), "img_bg.lab_needlevel"));
        EXPECT_FALSE(shown(*p->card(), "img_bg.lab_detail"));
        clearScreens();
    }
    // Asking for the sources adds them beside the card, once.
    p = open(kBasic);
    EXPECT_EQ(p->mainView(), nullptr);
    // The card moves aside when the sources join it and ends at the same offsets as a pair that
    // opened together.
    static_cast<ObtainWayItem*>(p->card())->tapSources();
    advance(0.2);
    ASSERT_NE(p->mainView(), nullptr);
    EXPECT_DOUBLE_EQ(p->mainView()->getPositionX(), 210);
    EXPECT_DOUBLE_EQ(p->card()->getPositionX(), -300);
    clearScreens();

    // Gaining the piece while a slot-opened card is open switches it to equip.
    p = open(251, slot);
    EXPECT_THAT(buttons(*p->card()), ElementsAre("btn_synth_way"));
    items(makeMap({{"251", 1}}));
    // The store has changed already, but the open card looks at the count again when this message
    // arrives.
    message::postMessage("itemRefresh", {});
    EXPECT_THAT(buttons(*p->card()), ElementsAre("btn_equip"));
    clearScreens();

    // An item of type 26 outside 201-399 shows its description.
    tsv::common("item").set(Value(450), makeMap({{"itemType", 26},
                                                 {"itemQuality", 2},
                                                 {"itemName", "item_name_201"},
                                                 {"itemDesc", "item_desc_201"}}));
    p = open(450);
    ASSERT_NE(p->card(), nullptr);
    EXPECT_FALSE(shown(*p->card(), "img_bg.lab_needlevel"));
    EXPECT_TRUE(shown(*p->card(), "img_bg.lab_detail"));
    // The label must hold the text as well as be visible, since an empty one would look like a
    // blank card.
    EXPECT_FALSE(
        dynamic_cast<engine::Text*>(in(*p->card(), "img_bg.lab_detail"))->getString().empty());
    EXPECT_THAT(buttons(*p->card()), ElementsAre("btn_obtain_way"));
    clearScreens();

    // So does a piece in 201-399 without an equip row under its id or its attribute3.
    tsv::common("item").set(Value(399), makeMap({{"itemType", 26},
                                                 {"itemQuality", 2},
                                                 {"itemName", "item_name_201"},
                                                 {"itemDesc", "item_desc_201"}}));
    // 399 is inside the range of equipment ids, so it is the missing row, not the id, that makes
    // the card fall back to the description.
    p = open(399);
    ASSERT_NE(p->card(), nullptr);
    EXPECT_FALSE(shown(*p->card(), "img_bg.lab_needlevel"));
    EXPECT_TRUE(shown(*p->card(), "img_bg.lab_detail"));
    EXPECT_THAT(buttons(*p->card()), ElementsAre("btn_obtain_way"));
}

TEST_F(ObtainWayTest, TheSkinCardActivatesOnlyFromTheSkinPage) {
    serve();
    ownHero(1);
    items(makeMap({{"8011", 1}}));
    Heard heard;
    ObtainWayPanel* p = open(8011);
    ASSERT_NE(p->card(), nullptr);
    // The skin is owned, yet the card offers nothing, because it was not opened from the skin
    // page.
    EXPECT_THAT(buttons(*p->card()), IsEmpty());
    EXPECT_NE(in(*p->card(), "img_bg.node_spine")->getChildByName("spine_hero"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(in(*p->card(), "img_bg.img_quality_bg.lab_quality"))
                  ->getString(),
              "Fine");
    // From the skin page, activating posts the skin and closes the panel with its card.
    clearScreens();
    // Closing the panel also closes the card, and the card reports that itself.
    EXPECT_THAT(heard.names, testing::Contains("item_synthsis_panel_close"));
    // equipBehavior marks the skin page as the opener; with it the owned skin can be activated.
    p = open(8011, makeMap({{"equipBehavior", true}}));
    // Drops the closing message of the first panel, which would otherwise stand before the ones
    // checked by index.
    heard.names.clear();
    heard.firstArgs.clear();
    static_cast<ItemSynthsisPanel*>(p->card())->tapActive();
    advance(0.5);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    ASSERT_GE(heard.names.size(), 2u);
    // The skin is announced before the panel asks to be closed, so the page underneath learns the
    // choice while the panel is still there.
    EXPECT_EQ(heard.names[0], "active_a_skin");
    EXPECT_EQ(heard.firstArgs[0], Value(8011));
    EXPECT_EQ(heard.names[1], "close_obtain_way");
    EXPECT_THAT(heard.names, testing::Contains("item_synthsis_panel_close"));
}

}  // namespace
