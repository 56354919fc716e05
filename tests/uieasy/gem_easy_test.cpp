/*
 * Checks the rules for gems: which ones are listed, what their lines add up to, their experience
 * and projected level, sorting, washing, and the labels and icons that show them. The tests write
 * gem records into gems_, which the fixture installs as module 44, and the functions under test
 * look gems up there by id. A record is a list read by position and its lines are lists as well,
 * so most cases vary one position and compare the result. An unknown gem mostly gives an empty
 * result, which has to be tested before it is dereferenced.
 */
#include "uieasy/gem_easy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/log.h"
#include "config/tsv.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "log_capture.h"
#include "strict_weak_order.h"
#include "uieasy/table.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/labeltool.h"

namespace {

using namespace uieasy;

constexpr int64_t kGemItem = 70012;   // gem quality 2, base experience 100, max level 10
constexpr int64_t kGemItem3 = 70013;  // gem quality 3

// A line {type, kind, value, max, quality}; quality left out when 0.
Value line(int64_t type, int64_t kind, double value, double max = 0, int64_t quality = 0) {
    Value l = makeList({type, kind, value, max});
    // Without a quality the list ends after four fields, so the readers also meet lines where the
    // fifth is absent.
    if (quality) l.asTable().append(Value(quality));
    return l;
}

class Gems : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        // The module holds the same table as gems_, so gems added later are seen without
        // installing it again.
        modules_.set(44, gems_);
        previousLevel_ = debugLevel();
        // The level is changed only after the old one is saved, and TearDown puts that back, since
        // it is shared with other tests.
        setDebugLevel(1);  // the info log: the experience line and the toasts' stand-in
    }
    void TearDown() override {
        setDebugLevel(previousLevel_);
        KitWidgets::TearDown();
    }
    int previousLevel_ = 0;
    // A gem of the item at a level with the lines; position 7 the treasure holding it.
    Value& addGem(int64_t id, int64_t level, Value lines, int64_t item = kGemItem,
                  int64_t holder = 0) {
        // Positions the tests use: 1 level, 2 experience gained within the level, 3 wash level, 5
        // item, 6 lines, 7 holder, 8 lock, 9 the lock flags of the wash slots. The last two are
        // absent unless a test sets them.
        Value gem = makeList({level, 0, 0, 0, item, lines, holder});
        gems_.set(id, gem);
        stored_ = gem;
        // The returned handle shares its table with the stored record, so a set() chained to
        // addGem reaches the gem in gems_. It refers to stored_, which the next addGem points at
        // another gem, so use it at once.
        return stored_;
    }
    // One base line of 10.7, then extra lines of types 4 to 8 with values 1 to 5, maximums 10 to
    // 50 and qualities 2 to 6.
    static Value fiveExtras() {
        Value l = makeList({line(1, 1, 10.7, 20)});
        for (int64_t n = 1; n <= 5; ++n)
            l.asTable().append(line(3 + n, 3, n, 10 * n, n + 1));
        return l;
    }
    Value gems_ = makeTable();
    Value stored_;
};

TEST_F(Gems, ListsFreeGemsAndMountedOnesOnlyWhenAsked) {
    addGem(1, 1, makeList({line(1, 1, 5)}));
    addGem(2, 1, makeList({line(1, 1, 5)}), kGemItem, 901);
    addGem(3, 1, makeList({line(1, 1, 5)}), kGemItem, -1);
    gems_.set("version", Value(7));  // not a gem
    // Gem 2 sits in holder 901 and joins the count only with Mounted::Include. A holder of -1
    // keeps gem 3 out either way.
    EXPECT_EQ(gemGetData()->count, 1);
    EXPECT_EQ(gemGetData(Mounted::Include)->count, 2);
    EXPECT_TRUE(gemGetData(Mounted::Include)->gems.get(2).isTable());
    EXPECT_FALSE(gemGetData(Mounted::Include)->gems.get(3).isTable());

    // A copy is the player's record no longer.
    Value copy = gemGetData(Mounted::Exclude, Copy::Yes)->gems;
    // Writing level 9 into the copy must leave the player's gem at level 1. Without Copy::Yes a
    // caller should treat the result as read only.
    copy.get(1).set(1, Value(9));
    EXPECT_EQ(gems_.get(1).getInt(1), 1);

    // With no gem module there is no list at all, which is not the same as an empty one.
    modules_.set(44, Value());
    EXPECT_FALSE(gemGetData());
    EXPECT_FALSE(gemGetOneData(Value(1)));
}

TEST_F(Gems, ActiveTotalsCountBaseLinesAndTheExtraLinesTheLevelOpens) {
    // Extra lines are numbered among themselves, whatever base lines stand between.
    Value lines =
        makeList({line(4, 3, 1), line(1, 1, 10), line(4, 3, 2), line(2, 2, 3), line(5, 3, 4)});
    // The first three extra lines open at levels 2, 4 and 6. At level 4 the two lines of type 4
    // are added up, 1 + 2 = 3, and at level 6 the third extra line brings type 5 with 4.
    const struct {
        int64_t level;
        std::map<int64_t, double> totals;
    } cases[] = {
        {1, {{1, 10}, {2, 3}}},
        {2, {{1, 10}, {2, 3}, {4, 1}}},
        {4, {{1, 10}, {2, 3}, {4, 3}}},
        {6, {{1, 10}, {2, 3}, {4, 3}, {5, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        addGem(1, c.level, lines.deepCopy());
        EXPECT_EQ(*gemGetOneDataAllActiveAttr(Value(1)), c.totals);
    }
    // A single line still counts; a gem without lines gives an empty map.
    addGem(2, 1, makeList({line(3, 1, 7)}));
    EXPECT_EQ(*gemGetOneDataAllActiveAttr(Value(2)), (std::map<int64_t, double>{{3, 7}}));
    // This record ends at position 5, so it has no lines to read: the gem is known and gives an
    // empty map, while the unknown gem 4 gives no map.
    gems_.set(3, makeList({1, 0, 0, 0, kGemItem}));
    EXPECT_TRUE(gemGetOneDataAllActiveAttr(Value(3))->empty());
    EXPECT_FALSE(gemGetOneDataAllActiveAttr(Value(4)));
}

TEST_F(Gems, ExperienceSumsTheLevelRowsOfTheGemsQuality) {
    // Quality 2: levels 2, 3, 4 need 20, 25, 30.
    addGem(1, 1, makeList({line(1, 1, 5)})).set(2, Value(5));
    test::LogCapture log;
    // At level 1 no level row counts yet: 100 base + 0 for levels + 5 of its own = 105. Without
    // the base only the 5 is left.
    EXPECT_EQ(*gemGetUpCostExp(Value(1)), 105);
    EXPECT_EQ(log.count(LogLevel::Info, " base 100 levelExp 0 self 5"), 1u);
    EXPECT_EQ(*gemGetUpCostExp(Value(1), WithBase::No), 5);

    addGem(2, 4, makeList({line(1, 1, 5)})).set(2, Value(7));
    EXPECT_EQ(*gemGetUpCostExp(Value(2), WithBase::No), 20 + 25 + 30 + 7);
    // Entry 0 stands for level 1, so level n is at n - 1. Level 4 is at entry 3 with 20 + 25 + 30
    // = 75, and the gem's own 7 plays no part in this list.
    const std::vector<double> toLevel = *gemGetExpToTheLv(Value(2));
    ASSERT_EQ(toLevel.size(), 10u);
    EXPECT_EQ(toLevel[0], 0);
    EXPECT_EQ(toLevel[3], 75);
    EXPECT_EQ(toLevel[9], 20 + 25 + 30 + 35 + 40 + 45 + 50 + 55 + 60);

    // A gem row without maxLevel has an empty list; an unknown item has none.
    tsv::common("gem").get(kGemItem).set("maxLevel", Value());
    EXPECT_TRUE(gemGetExpToTheLv(Value(2))->empty());
    addGem(3, 1, makeList({line(1, 1, 5)}), 99999);
    EXPECT_FALSE(gemGetUpCostExp(Value(3)));
    EXPECT_FALSE(gemGetExpToTheLv(Value(3)));
}

TEST_F(Gems, WashSlotsTakeTheQualityOfTheirOwnExtraLine) {
    // The base line stands between the extra lines: slot 2's line is at position 4.
    Value lines =
        makeList({line(4, 3, 1, 10, 3), line(1, 1, 10), line(2, 2, 5), line(5, 3, 2, 10, 6)});
    addGem(1, 2, lines).set(9, makeList({true, false}));
    const std::vector<GemWashSlot> slots = *gemGetAttrRelated(Value(1));
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0].isLock);
    EXPECT_TRUE(slots[0].isActive);
    EXPECT_EQ(slots[0].idx, 1);
    EXPECT_EQ(slots[0].quality, 3);
    EXPECT_FALSE(slots[1].isLock);
    EXPECT_FALSE(slots[1].isActive);  // opens at level 4
    EXPECT_EQ(slots[1].idx, 4);
    EXPECT_EQ(slots[1].quality, 6);

    const GemLines all = *gemGetAllAttr(Value(1));
    EXPECT_EQ(all.base.size(), 2u);
    EXPECT_EQ(all.other.size(), 2u);

    // A gem with a single line has neither.
    addGem(2, 2, makeList({line(1, 1, 10)})).set(9, makeList({true}));
    EXPECT_FALSE(gemGetAttrRelated(Value(2)));
    EXPECT_FALSE(gemGetAllAttr(Value(2)));
}

TEST_F(Gems, MaxLevelAndEmptyAnswerWithTheirToasts) {
    test::LogCapture log;
    addGem(1, 10, makeList({line(1, 1, 10)}));
    addGem(2, 9, makeList({line(1, 1, 10)}));
    EXPECT_TRUE(gemIsMaxLv(Value(1)));
    EXPECT_FALSE(gemIsMaxLv(Value(2)));
    EXPECT_FALSE(gemIsMaxLv(Value(3)));
    // Three gems were asked about and only the one at level 10 logs the line; neither the lower
    // gem nor the unknown one does.
    EXPECT_EQ(log.count(LogLevel::Info, "The gem is at its highest level."), 1u);

    EXPECT_FALSE(gemIsEmpty());
    // Gems set in treasures do not count.
    gems_.get(1).set(7, Value(900));
    gems_.get(2).set(7, Value(901));
    EXPECT_TRUE(gemIsEmpty());
    EXPECT_EQ(log.count(LogLevel::Info, "You have no free gem."), 1u);
    modules_.set(44, Value());
    EXPECT_TRUE(gemIsEmpty());
    // Still one: a missing module answers empty without a second toast.
    EXPECT_EQ(log.count(LogLevel::Info, "You have no free gem."), 1u);
}

// Each gem differs from gem 7 in one respect, so its place shows one step of the order: gem
// quality, main attribute, level, wash level, number of lines, then lock. Gem 9 has no main
// attribute and comes before attribute 1.
TEST_F(Gems, SortIsAStrictWeakOrderingOverItsSteps) {
    addGem(1, 3, makeList({line(2, 1, 1)}), kGemItem3);        // higher gem quality
    addGem(2, 3, makeList({line(1, 1, 1)}));                   // lower main attribute
    addGem(3, 5, makeList({line(2, 1, 1)}));                   // higher level
    addGem(4, 3, makeList({line(2, 1, 1)})).set(3, Value(2));  // higher wash level
    addGem(5, 3, makeList({line(2, 1, 1), line(4, 3, 1)}));    // more lines
    addGem(6, 3, makeList({line(2, 1, 1)})).set(8, Value(1));  // locked
    addGem(7, 3, makeList({line(2, 1, 1)}));
    addGem(8, 3, makeList({line(2, 1, 1)}));         // ties with 7
    gems_.set(9, makeList({3, 0, 0, 0, kGemItem}));  // no lines, no main attribute
    std::vector<Value> ids;
    for (int64_t i = 1; i <= 9; ++i)
        ids.push_back(Value(i));
    ids.push_back(Value(99));  // unknown: last
    std::vector<Value> sorted = ids;
    // The reversed input puts 8 ahead of 7. A stable sort keeps that order only if gemSort ranks
    // neither before the other, which is why the result ends in 8, 7.
    std::reverse(sorted.begin(), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(), gemSort);
    std::vector<int64_t> order;
    for (const Value& v : sorted)
        order.push_back(v.asInt());
    EXPECT_EQ(order, (std::vector<int64_t>{1, 9, 2, 3, 4, 5, 6, 8, 7, 99}));

    // std::stable_sort has undefined behaviour with a comparison that is not a strict weak
    // ordering, so the ids are also checked for that, the unknown one included.
    expectStrictWeakOrdering(ids, gemSort);
}

TEST_F(Gems, LabelsShowBaseLinesAndTheExtraSlotsActiveOrWithTheirOpenLevel) {
    addGem(1, 2, fiveExtras());
    Ref<engine::Text> name = labeltool::newText("old");
    Ref<engine::Text> value = labeltool::newText("old");
    Ref<engine::Text> max = labeltool::newText("old");
    Ref<engine::Text> secondName = labeltool::newText("old");
    std::vector<Ref<engine::Text>> extra;
    std::vector<Ref<engine::ImageView>> signs;
    std::vector<GemExtraLabels> sets;
    for (int i = 0; i < 5; ++i) {
        extra.push_back(labeltool::newText("old"));
        signs.push_back(engine::ImageView::create());
        // The middle label is left out on purpose: a set may hold null pointers for the labels a
        // screen lacks.
        sets.push_back({extra.back().get(), nullptr, signs.back().get()});
    }
    gemRefreshAttr(Value(1), {{name.get(), value.get(), max.get()}, {secondName.get()}}, sets);

    EXPECT_EQ(at(*name, "").text, "Strength");
    // The value 10.7 is shown rounded, and the label is moved to start where the name ends.
    EXPECT_EQ(at(*value, "").text, " +11");
    EXPECT_EQ(at(*value, "").position.x, name->getContentSize().width);
    EXPECT_EQ(at(*max, "").text, "(Max:20)");
    EXPECT_FALSE(at(*secondName, "").visible);  // no second base line

    // Level 2 opens extra line 1 only; the others show the level they open at.
    EXPECT_EQ(at(*extra[0], "").text, "HP +1");
    // The first extra line has quality 2, which picks both the dark colour and the sign
    // gem_xilian_2. A slot that is not open yet gets sign 0 whatever its line's quality.
    const ui::Color dark3 = *ui::ITEM_QUALITY_COLOR_DARK.find(2);
    EXPECT_EQ(extra[0]->getTextColor(), (engine::Color4B{dark3.r, dark3.g, dark3.b, dark3.a}));
    EXPECT_EQ(at(*extra[1], "").text, "Attack(Lv.4 to unlock)");
    EXPECT_EQ(at(*extra[4], "").text, "Magic Defence(Lv.10 to unlock)");
    EXPECT_EQ(at(*signs[0], "").picture, "res/ui/Resources/5_xiaotubiao_yq/gem_xilian_2.astc");
    EXPECT_EQ(at(*signs[1], "").picture, "res/ui/Resources/5_xiaotubiao_yq/gem_xilian_0.astc");

    // Without open levels nothing is active and every slot shows level 0.
    tsv::common("config").set("GEM_OTHER_ATTR_OPEN_LEVEL", Value());
    // The emptied row takes effect once the config is loaded again. With no open levels even the
    // slot that level 2 had opened shows as closed.
    easy::loadConfig();
    gemRefreshAttr(Value(1), {}, sets);
    for (const Ref<engine::Text>& t : extra)
        EXPECT_NE(t->getString().find("(Lv.0 "), std::string::npos) << t->getString();

    // A gem with a single line leaves every label as it was.
    addGem(2, 10, makeList({line(1, 1, 10)}));
    Ref<engine::Text> untouched = labeltool::newText("old");
    // The two label arguments are the same object, so a write to either one would change the text
    // "old".
    gemRefreshAttr(Value(2), {{untouched.get(), untouched.get(), nullptr}}, {});
    EXPECT_EQ(at(*untouched, "").text, "old");
}

// Through the table the label sets are records of handles; the style's defaults go back into it.
TEST_F(Gems, TheTableTakesLabelSetsAsRecordsAndWritesTheStyleDefaults) {
    uieasy::Table t;
    addGemEasy(t);
    addGem(1, 2, fiveExtras());
    Ref<engine::Text> name = labeltool::newText("old");
    Ref<engine::Text> value = labeltool::newText("old");
    Ref<engine::Text> extra = labeltool::newText("old");
    // The constant handle still shares its table with the callee, which is how the defaults show
    // up in it after the call. A value the caller gave, here size 20, is kept.
    const Value style = makeMap({{"fontSize", 20}});
    t.call(
        "gemRefreshAttr", 1,
        makeList({makeMap({{"labName", Value::object(name)}, {"labValue", Value::object(value)}})}),
        makeList({makeMap({{"lab", Value::object(extra)}})}), style);
    EXPECT_EQ(at(*name, "").text, "Strength");
    EXPECT_EQ(at(*extra, "").text, "HP +1");
    EXPECT_EQ(name->getFontSize(), 20);
    EXPECT_EQ(style.getNumber("fontSize"), 20);
    const ui::Color def = ui::TEXT_COLOR[9];
    EXPECT_EQ(labeltool::colorOf(style.get("defColor")),
              (engine::Color4B{def.r, def.g, def.b, def.a}));
    EXPECT_EQ(style.get("XLColorStyle"), Value("ITEM_QUALITY_COLOR_DARK"));
}

TEST_F(Gems, OneBaseLineShrinksTheBackgroundFromWhatTheFirstCallRemembered) {
    Ref<engine::Node> background = engine::Node::create();
    background->setContentSize({300, 200});
    Ref<engine::Node> node = engine::Node::create();
    node->setPositionY(50);
    addGem(1, 1, makeList({line(1, 1, 10), line(4, 3, 1)}));
    addGem(2, 1, makeList({line(1, 1, 10), line(2, 2, 1)}));
    // The second call must give the same numbers as the first. One base line makes the background
    // 28 lower, 200 to 172, and moves the node up by 28, 50 to 78. Working from the current size
    // instead would give 144 and 106 the second time.
    for (int i = 0; i < 2; ++i) {
        gemRefreshAttrArrange(Value(1), background.get(), node.get());
        EXPECT_EQ(background->getContentSize(), engine::Size(300, 172));
        EXPECT_EQ(node->getPositionY(), 78);
    }
    // Two base lines need the full height, so the remembered size and position come back.
    gemRefreshAttrArrange(Value(2), background.get(), node.get());
    EXPECT_EQ(background->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(node->getPositionY(), 50);
}

TEST_F(Gems, DisplayDataAndTheSmallIconNameTheGemByQualityAndMainAttribute) {
    addGem(1, 1, makeList({line(2, 1, 5), line(3, 1, 5), line(4, 3, 1)}), kGemItem3);
    const GemUIRes res = *getGemUIRes(Value(1));
    EXPECT_EQ(res.gemQuality, 3);
    EXPECT_EQ(res.attrType, 3);  // the last kind-1 line
    EXPECT_EQ(res.icon, "treasure_icon/gem_3_3.astc");
    EXPECT_EQ(res.name, "Blue intelligence gem");  // "gem_name_3_3"
    EXPECT_EQ(res.color, *ui::ITEM_QUALITY_COLOR_BRIGHT.find(3));
    EXPECT_EQ(getGemUIRes(Value(1), NameColors::Dark)->color, *ui::ITEM_QUALITY_COLOR_DARK.find(3));
    addGem(2, 1, makeList({line(2, 2, 5)}));
    // A gem whose lines are all of other kinds has no main attribute and reports -1.
    EXPECT_EQ(getGemUIRes(Value(2))->attrType, -1);
    EXPECT_FALSE(getGemUIRes(Value(3)));

    Ref<engine::Node> icon = gemCreateGemItemUI(Value(kGemItem3), Value(1), 40);
    ASSERT_TRUE(icon);
    // The tags count up from the one passed in: 40 gives 41 for the background and 42 for the icon
    // above it.
    EXPECT_EQ(at(*icon, "img_item_bg").drawTag, 41);
    EXPECT_EQ(at(*icon, "img_icon").drawTag, 42);
    EXPECT_EQ(at(*icon, "img_icon").picture, "treasure_icon/gem_3_3.astc");
    EXPECT_EQ(at(*icon, "img_icon").scaleX, 0.65);
    // An unknown gem shows the placeholder art; an unknown item the item icon's placeholder.
    EXPECT_EQ(at(*gemCreateGemItemUI(Value(kGemItem3), Value(9)), "img_icon").picture,
              ui::UNKNOWN_COMMON_ICON);
    EXPECT_TRUE(has(*gemCreateGemItemUI(Value(99999), Value(1)), "lab_error"));
    EXPECT_FALSE(gemCreateGemItemUI(Value(), Value(1)));
}

TEST_F(Gems, EatenGemsGiveTheirExperienceTimesTheConversion) {
    addGem(1, 1, makeList({line(1, 1, 5)}));                              // base experience 100
    addGem(2, 3, makeList({line(1, 1, 5)}), kGemItem3).set(2, Value(4));  // 200 + 30 + 40 + 4
    // The configured factor is one half: 100 gives 50, and 274 gives 137.
    EXPECT_EQ(*gemEatExp(Value(1)), 50);
    EXPECT_EQ(*gemEatExp(Value(2)), 137);
    EXPECT_FALSE(gemEatExp(Value(9)));
    // Without the row the factor is 1.
    Value config = alterConfigs->config;
    const Value kept = config.get("GEM_EAT_EXP_CONVERSION");
    config.set("GEM_EAT_EXP_CONVERSION", Value());
    EXPECT_EQ(*gemEatExp(Value(1)), 100);
    // The row is put back because the config object is shared beyond this test.
    config.set("GEM_EAT_EXP_CONVERSION", kept);
}

TEST_F(Gems, TheProjectedLevelIsTheLastWhoseCumulativeExperienceTheTotalReaches) {
    // Quality 2 cumulates 0, 20, 45, 75 ...; quality 3 reaches level 10 with 110 from level 9.
    addGem(1, 1, makeList({line(1, 1, 5)}));
    addGem(2, 9, makeList({line(1, 1, 5)}), kGemItem3);
    addGem(3, 10, makeList({line(1, 1, 5)}));
    // The food is added to what the gem has already gathered. For gem 1, 44 lies between 20 and 45
    // and gives level 2, while exactly 45 reaches level 3. Gem 2 starts from level 9, so 109 falls
    // one short; 900 is far too much and still stops at level 10.
    const struct {
        int64_t gem;
        double food;
        int64_t level;
        bool atMax;
    } cases[] = {
        {1, 0, 1, false},   {1, 44, 2, false},  {1, 45, 3, false},  {1, 74.5, 3, false},
        {2, 109, 9, false}, {2, 110, 10, true}, {2, 900, 10, true}, {3, 0, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gem " << c.gem << " food " << c.food);
        const GemProjection p = *gemProjectLevel(Value(c.gem), c.food);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.atMax, c.atMax);
    }
    EXPECT_FALSE(gemProjectLevel(Value(9), 10));
}

TEST_F(Gems, FoodIsFreeUnlockedAndNotTheTarget) {
    addGem(1, 1, makeList({line(1, 1, 5)}));
    addGem(2, 1, makeList({line(1, 1, 5)})).set(8, Value(1));
    addGem(3, 1, makeList({line(1, 1, 5)}), kGemItem, 901);
    addGem(4, 1, makeList({line(1, 1, 5)}), kGemItem, -1);
    addGem(5, 1, makeList({line(1, 1, 5)})).set(8, Value(false));
    addGem(6, 1, makeList({line(1, 1, 5)})).set(8, Value(0));  // as the server sends "unlocked"
    const struct {
        int64_t gem;
        bool food;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false},
                 {5, true}, {6, true},  {7, false}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gem);
        // Target 7 is not among the gems, so it can't affect the other rows; the line after the
        // loop makes gem 1 its own target.
        EXPECT_EQ(gemIsFood(Value(c.gem), Value(7)), c.food);
    }
    EXPECT_FALSE(gemIsFood(Value(1), Value(1)));
}

TEST_F(Gems, AWashKeepsTheTickedActiveLinesAndPaysForEach) {
    // Five extra lines leading, the main line last; level 10 opens them all.
    Value lines = fiveExtras();
    Value reordered = makeList({});
    for (int64_t i = 2; i <= 6; ++i)
        reordered.asTable().append(lines.get(i));
    reordered.asTable().append(lines.get(1));
    const Value q5 = tsv::commonRow("gem", Value(70015));
    const Value q4 = tsv::commonRow("gem", Value(70014));
    addGem(1, 10, reordered.deepCopy(), 70015).set(9, makeList({0, 0, 0, 0, 0}));
    addGem(2, 5, reordered.deepCopy(), 70016).set(9, makeList({1}));  // lines 1 and 2 active
    const std::vector<GemWashSlot> all = *gemGetAttrRelated(Value(1));
    const std::vector<GemWashSlot> two = *gemGetAttrRelated(Value(2));
    EXPECT_FALSE(all[0].isLock);  // a flag of 0 is no lock
    ASSERT_EQ(two.size(), 5u);    // a short flag list reads false for the rest
    EXPECT_TRUE(two[0].isLock);
    EXPECT_FALSE(two[4].isLock);
    // ticked goes by slot and may be shorter than the slot list; slots beyond its end count as not
    // ticked. idx lists the slots to be washed, counted from 0, unlike GemWashSlot::idx, which
    // starts at 1. For quality 5 the cost rises with each kept line, 4, 8, 12 for none, one and
    // two, and drops to 0 when nothing is left to wash.
    const struct {
        const char* name;
        Value row;
        const std::vector<GemWashSlot>* slots;
        std::vector<bool> ticked;
        int64_t count, total, cost;
        std::vector<int64_t> idx;
        std::array<bool, 5> lock;
    } cases[] = {
        {"q5 none kept", q5, &all, {}, 0, 5, 4, {0, 1, 2, 3, 4}, {}},
        {"q5 two kept",
         q5,
         &all,
         {false, true, false, true},
         2,
         5,
         12,
         {0, 2, 4},
         {false, true, false, true, false}},
        {"q4 one kept", q4, &all, {true}, 1, 5, 4, {1, 2, 3, 4}, {true}},
        {"all kept",
         q5,
         &all,
         {true, true, true, true, true},
         5,
         5,
         0,
         {},
         {true, true, true, true, true}},
        {"inactive lines neither wash nor keep",
         q5,
         &two,
         {true, false, true, true},
         1,
         2,
         8,
         {1},
         {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case slots 3 and 4 are ticked but not open on the level 5 gem. They are left
        // out of count, total, idx and lock, so one of two active lines is kept, slot 1 alone is
        // washed and the cost is 8.
        const GemWashOrder o = gemWashOrder(c.row, *c.slots, c.ticked);
        EXPECT_EQ(o.count, c.count);
        EXPECT_EQ(o.total, c.total);
        EXPECT_EQ(o.cost.id, 991);
        EXPECT_EQ(o.cost.count, c.cost);
        EXPECT_EQ(o.idx, c.idx);
        EXPECT_EQ(o.lock, c.lock);
    }
    const GemWashOrder none = gemWashOrder(q5, {}, {});
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.cost.count, 0);
}

// The text entry and the line of kind 7 drop out before places are counted, so type 7 moves from
// fourth to second. Quality 9 is outside the known range and reads as 2, while 6 is kept. Level 4
// opens both extra lines, so their values count in the totals, and type 6 is missing from them.
TEST_F(Gems, LinesOfTheWrongShapeAreSkippedAndOddQualitiesReadTwo) {
    Value lines = makeList(
        {line(5, 3, 1, 10, 9), Value("bad"), line(6, 7, 2), line(7, 3, 3, 10, 6), line(1, 1, 10)});
    addGem(1, 4, lines).set(9, makeList({0, 0}));
    const std::vector<GemWashSlot> slots = *gemGetAttrRelated(Value(1));
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].quality, 2);
    EXPECT_EQ(slots[1].quality, 6);
    EXPECT_EQ(slots[1].idx, 2);  // the place among the lines that count
    EXPECT_EQ(*gemGetOneDataAllActiveAttr(Value(1)),
              (std::map<int64_t, double>{{1, 10}, {5, 1}, {7, 3}}));
}

}  // namespace
