// The bag's rules over the shipped tables and a small player: where items are listed and in
// which order, the buttons of an entry, the first step of a use, the count dialogs' limits and
// buttons, the timed chest's day rule and the refresh's change test, with the bad data the
// server may send.

#include "views/city/bag/bag_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/format.h"
#include "scoped_env.h"
#include "uieasy/card_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/bag/bag_actions.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using bag::BagEntry;
using bag::Button;
using bag::Dialog;
using bag::Order;
using bag::Panel;

// Calls the bag's rule functions directly, with no view opened, and compares their results with
// tables of expected values. The functions mostly take their state as arguments (item rows, a use
// state, limit inputs), so a case is built by hand from a shipped row, or from a changed copy of
// one. The treasure and gem test instead writes the player's records and reads them back through
// the current sources. The fixture loads the config and fixes the time zone at UTC before a test
// body runs, since dates and midnights depend on it.
Value row(int64_t id) {
    return tsv::commonRow("item", Value(id));
}

// A row of the item table with changes, for the cells the shipped rows do not show.
Value rowWith(int64_t id, std::initializer_list<std::pair<const char*, Value>> cells) {
    // The row from the table is shared, so the changes go into a deep copy. Without it a changed
    // price or attribute would still be there for later reads of the same item.
    Value r = row(id).deepCopy();
    for (const auto& [k, v] : cells)
        r.set(k, v);
    return r;
}

// Keys are numbers for plain items and texts such as "t2" for treasures, gems and timed entries.
// Turning both into text lets a test compare a mixed list with plain strings.
std::vector<std::string> keys(const std::vector<BagEntry>& entries) {
    std::vector<std::string> out;
    for (const BagEntry& e : entries)
        out.push_back(textOrNumberText(e.key));
    return out;
}

// Fixture for the rules: a city player, the loaded config and a fixed UTC zone.
class BagRules : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // The C library keeps the zone it last read, so setting TZ has an effect on local times
        // only after tzset.
        zone_.emplace("TZ", "UTC");
        tzset();
    }
    void TearDown() override {
        // The override has to end before tzset, or the library would read UTC again and keep it
        // for tests that follow.
        zone_.reset();
        tzset();
        CityFixture::TearDown();
    }
    // Takes the player's current sources and replaces just the item counts, so a test can choose
    // its items without touching the player.
    bag::BagSources sources(const Value& items) {
        bag::BagSources s = bag::currentSources();
        s.items = items;
        return s;
    }
    // Optional so that SetUp can start the override and TearDown can end it at a chosen moment,
    // rather than when the fixture is destroyed.
    std::optional<test::ScopedEnv> zone_;
};

// Type and key together pick the section. For hero fragments (type 2) key 18 gives index 2 and key
// 14 index 6, while key 12 belongs to no section. Gems (type 25) have a section for key 6 but none
// for key 7.
TEST_F(BagRules, SectionsByTypeAndKey) {
    const struct {
        int64_t type, key;
        const char* tab;  // nullptr: listed nowhere
        int index;
        const char* title;
    } cases[] = {
        {29, 1, "btn_xiaohao", 1, "Item fragments"},
        {30, 1, "btn_xiaohao", 3, "Chests"},
        {31, 1, "btn_xiaohao", 7, "Functional items"},
        {2, 18, "btn_jianghun", 2, "Hero fragments of grade ?"},
        {2, 14, "btn_jianghun", 6, "Hero fragments of grade B"},
        {2, 12, nullptr, 0, ""},
        {26, 6, "btn_zhuangbei", 2, "Red equipment"},
        {27, 1, "btn_canpian", 1, "White equipment fragments"},
        {9, 1, "btn_canpian", 8, "Trick plan fragments"},
        {20, 1, "btn_baowu", 2, "Treasures"},
        {25, 6, "btn_baoshi", 1, "Red gems"},
        {25, 7, nullptr, 0, ""},
        {1, 1, nullptr, 0, ""},
        {3, 1, nullptr, 0, ""},
        {15, 1, nullptr, 0, ""},
        {17, 1, nullptr, 0, ""},
        {19, 1, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " key " + std::to_string(c.key));
        const bag::Section* s = bag::getShowTagAndIdx(c.type, c.key);
        // An unlisted type must give a null section, and there is then nothing more to read from
        // it.
        if (!c.tab) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        // Fatal on purpose: the next three checks read through the pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->tab, c.tab);
        EXPECT_EQ(s->index, c.index);
        EXPECT_EQ(bag::sectionTitle(*s), c.title);
    }
    // The section keys: a hero fragment's hero's qualification, a gem's quality, else 1.
    EXPECT_EQ(bag::sectionKeyOf(row(101)), uieasy::getCardQualification(Value(1)));
    // Gem 70015 shows the quality being used as key; chest 920 below shows the fallback of 1.
    EXPECT_EQ(bag::sectionKeyOf(row(70015)), 5);
    EXPECT_EQ(bag::sectionKeyOf(row(920)), 1);
}

// As texts "1205" comes before "914", because '1' sorts before '9'. With QualityDown the key order
// turns round too: at equal quality 914 comes before 1205.
TEST_F(BagRules, OrdersCompareKeysAndQualitiesAsTextsAndEndInTheKey) {
    // The key fills both the first and the last field; the third stays nil, as the comparison is
    // expected to work from key and quality.
    auto entry = [](Value key, int64_t quality) { return BagEntry{key, quality, Value(), key}; };
    const struct {
        Order order;
        BagEntry a, b;
        bool before;
    } cases[] = {
        {Order::ByKey, entry(Value(1205), 4), entry(Value(914), 4), true},
        {Order::ByKey, entry(Value(914), 4), entry(Value(1205), 4), false},
        {Order::QualityUp, entry(Value(5), 3), entry(Value(1), 4), true},
        {Order::QualityUp, entry(Value(1205), 4), entry(Value(914), 4), true},
        {Order::QualityDown, entry(Value(1), 4), entry(Value(5), 3), true},
        {Order::QualityDown, entry(Value(914), 4), entry(Value(1205), 4), true},
        {Order::QualityDown, entry(Value(914), 4), entry(Value(914), 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.key.describe() + " / " + c.b.key.describe());
        // The last case compares an entry with its equal and expects false: a strict ordering, as
        // sorting needs, never puts an element before itself.
        EXPECT_EQ(bag::entryBefore(c.order, c.a, c.b), c.before);
    }
}

TEST_F(BagRules, TreasuresAndGemsFollowTheKitsOrders) {
    // Treasure 3 is worn, 1 and 2 free: 2 (qualification 16) before 1 (13), then the worn one.
    setRecord(ModulesRecord::treasureModule,
              makeMap({{"1", makeList({5, 40001, 0, 0, makeList({})})},
                       {"2", makeList({1, 40013, 0, 0, makeList({})})},
                       {"3", makeList({9, 40002, 1, 0, makeList({})})},
                       {"9", makeList({1})}}));  // no treasure id: not listed
    // Gems 7 and 8 of grade 4, 8 of a higher level; 9 set in treasure 1; 10 without an item.
    auto gem = [](int64_t item, int64_t level, int64_t holder) {
        // Level is the first field, the item id the fifth, and the seventh the treasure that holds
        // the gem, 0 when it is free.
        return makeList({level, 0, 0, 0, item, makeList({makeList({1, 1, 10, 20, 0})}), holder});
    };
    // Four entries, of which two may be listed: gem 9 has holder 1 and gem 10 is too short to have
    // an item id.
    setRecord(ModulesRecord::gemModule, makeMap({{"7", gem(70014, 1, 0)},
                                                 {"8", gem(70014, 4, 0)},
                                                 {"9", gem(70014, 1, 1)},
                                                 {"10", makeList({1})}}));
    // Reads the records written above through the same sources the bag itself uses, so the reading
    // of records is tested along with the sorting.
    const bag::SortedItems sorted = bag::sortItemsData(bag::currentSources());
    ASSERT_TRUE(sorted.contains("btn_baowu"));
    // List keys are the record's ids with a letter in front, "t" for treasures and "g" for gems.
    // Section 2 is the treasure section from the section table above. Treasure 3 comes last
    // although its level 9 is the highest, so being worn outweighs level.
    EXPECT_THAT(keys(sorted.at("btn_baowu").at(2)), ElementsAre("t2", "t1", "t3"));
    ASSERT_TRUE(sorted.contains("btn_baoshi"));
    // Both gems are item 70014, so the level decides: 4 before 1.
    EXPECT_THAT(keys(sorted.at("btn_baoshi").at(3)), ElementsAre("g8", "g7"));
    // Every gem of the record counts against the cap, the socketed one too.
    EXPECT_EQ(bag::gemCount(bag::playerRecord(44)), 4);
}

// Damaged timed records must not break the lookup of the good ones, and a key that leads nowhere
// must still give a usable answer.
TEST_F(BagRules, TimedEntriesAndKeysWithBadFields) {
    Value record = makeTable();
    // A good entry: start time, item id, day of the last opening as YYYYMMDD, and one more number.
    record.set(1, makeList({100, 942, "20260101", 1}));
    record.set(2, Value("not an entry"));
    record.set(3, makeList({"soon", 947}));
    const Value timed = bag::timedEntries(record);
    EXPECT_TRUE(timed.get(1).isTable());
    // An entry that is not a list is dropped, so reading its id gives nil.
    EXPECT_TRUE(timed.get(2).isNil());
    bag::BagSources s = sources(makeMap({{"940", 2}}));
    s.timed = timed;
    // "r1" is looked up in the timed entries: entry 1 names item 942, and the type comes from that
    // item's row.
    const bag::ItemConfig chest = bag::getItemConfig(Value("r1"), s);
    EXPECT_EQ(chest.itemId.toInt(), 942);
    EXPECT_EQ(chest.otherId.toInt(), 1);
    EXPECT_EQ(chest.type, "Recharge");
    // Entry 2 was dropped, so its key cannot be resolved and comes back as the item id itself.
    EXPECT_EQ(textOrNumberText(bag::getItemConfig(Value("r2"), s).itemId), "r2");
    // A plain number is its own item id and needs no timed entry.
    EXPECT_EQ(bag::getItemConfig(Value(940), s).itemId.toInt(), 940);
    // Field 3 as text or as the number a reply makes of it; anything else is never today.
    EXPECT_TRUE(bag::openedToday(timed.get(1), "20260101"));
    // The number 20260101 and the text "20260101" count as the same day.
    EXPECT_TRUE(bag::openedToday(makeList({1, 942, 20260101}), "20260101"));
    EXPECT_FALSE(bag::openedToday(makeList({1, 942, 20251231}), "20260101"));
    // A list around the right date is still not a date, so the chest counts as not opened today.
    // The next check covers an entry that ends before the field.
    EXPECT_FALSE(bag::openedToday(makeList({1, 942, makeList({20260101})}), "20260101"));
    EXPECT_FALSE(bag::openedToday(makeList({1, 942}), "20260101"));
    // The chest's key as a number or numeric text.
    EXPECT_EQ(bag::chestKey(rowWith(940, {{"attribute4", Value("941")}})), 941);
    // Text that is not a number gives no key rather than key 0; a chest row that names no key
    // gives the same empty result.
    EXPECT_EQ(bag::chestKey(rowWith(940, {{"attribute4", Value("key")}})), std::nullopt);
    EXPECT_EQ(bag::chestKey(row(910)), std::nullopt);
}

// The key and the row together decide the panel and its two buttons. Treasures and gems get panels
// of their own, so both common buttons are None for them.
TEST_F(BagRules, ButtonsByType) {
    // Field 1 is the start time. With a number there the timed recharge also offers Details; with
    // the text "x" that button goes away and Use stays.
    const Value started = makeList({100, 947});
    // Two cases mark the limits of selling. A price of "20" as text is no price, so the key loses
    // its Sell button. A timed entry with a true price of 5 still shows none, because its "r" key
    // rules selling out.
    const struct {
        const char* name;
        Value key;
        Value row;
        Value timed;
        Panel panel;
        Button left, right;
    } cases[] = {
        {"chest, not for sale", Value(910), row(910), Value(), Panel::Common, Button::None,
         Button::Use},
        {"sellable key", Value(941), row(941), Value(), Panel::Common, Button::Sell,
         Button::Details},
        {"item fragments", Value(944), row(944), Value(), Panel::Common, Button::Sell,
         Button::Synth},
        {"treasure fragments", Value(50001), row(50001), Value(), Panel::Common, Button::Synth,
         Button::Details},
        {"price that is no number", Value(941), rowWith(941, {{"itemPrice", Value("20")}}), Value(),
         Panel::Common, Button::None, Button::Details},
        {"timed recharge with a start", Value("r2"), row(947), started, Panel::Common,
         Button::Details, Button::Use},
        {"timed recharge without one", Value("r2"), row(947), makeList({"x", 947}), Panel::Common,
         Button::None, Button::Use},
        {"timed entry never sells", Value("r1"), rowWith(942, {{"itemPrice", Value(5)}}), Value(),
         Panel::Common, Button::None, Button::Use},
        {"treasure", Value("t1"), row(40001), Value(), Panel::Treasure, Button::None, Button::None},
        {"gem", Value("g1"), row(70014), Value(), Panel::Gem, Button::None, Button::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The timed record is passed in rather than looked up, so a case can pair any record with
        // any row.
        const bag::Buttons b = bag::buttonsFor(c.key, c.row, c.timed);
        EXPECT_EQ(b.panel, c.panel);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.right, c.right);
    }
}

// Each case starts from one ordinary state and changes a single circumstance, then checks which
// step the decision picks: a tip, a dialog or a request.
TEST_F(BagRules, TheFirstStepOfAUse) {
    using K = bag::UseStep::Kind;
    // 2026-01-01 20:40 UTC: 3 h 20 min to midnight.
    constexpr int64_t kNow = 1767300000;
    // The ordinary state: two of the item, 10 gems of 600, level 60 and no chest key. Cases copy
    // it and change what they test.
    auto state = [&](int64_t item,
                     std::initializer_list<std::pair<const char*, Value>> changes = {}) {
        bag::UseState s;
        s.itemId = Value(item);
        s.itemRow = rowWith(item, changes);
        s.owned = 2;
        s.gems = 10;
        s.gemCap = 600;
        s.today = "20260101";
        s.now = kNow;
        // 3 h 20 min is 12000 seconds. It is handed over with the date and the time, so the result
        // does not depend on the machine's clock.
        s.secondsToMidnight = 3 * 3600 + 20 * 60;
        s.playerLevel = 60;
        s.frames = makeTable();
        // In frames and titles the value 1 means owned for good; a larger value is the time at
        // which ownership ends. Frame 2004 has one hour left.
        s.frames.set(2005, Value(1));
        s.frames.set(2004, Value(kNow + 3600));
        s.titles = makeTable();
        s.titles.set(9, Value(1));
        return s;
    };
    // The tip text is compared for cases of kind Tip and stays empty for the others.
    struct Case {
        const char* name;
        bag::UseState s;
        K kind;
        std::string tip;
    };
    std::vector<Case> cases;
    {
        bag::UseState s = state(943);
        // Holding exactly the cap is enough to refuse: 600 of 600 leaves no room for a new gem.
        s.gems = 600;
        cases.push_back({"gem cap reached", s, K::Tip, "You hold the most gems allowed (600)."});
    }
    cases.push_back({"gem ore", state(943), K::UseDialog, ""});
    cases.push_back(
        {"key chest without key", state(940), K::Tip, "You have no key for this chest."});
    {
        bag::UseState s = state(940);
        // One key is enough to pass from the tip to the count dialog; how many chests it opens is
        // the dialog's concern.
        s.keysOwned = 1;
        cases.push_back({"key chest with a key", s, K::UseDialog, ""});
    }
    cases.push_back({"optional chest", state(920), K::ChooseDialog, ""});
    {
        bag::UseState s = state(942);
        // The third field equals the state's today, so the chest is refused; 12000 seconds are
        // told as 3 whole hours.
        s.timedRecord = makeList({100, 942, "20260101", 1});
        cases.push_back({"timed chest opened today, hours", s, K::Tip,
                         "Opened today already. Come back in 3 hours."});
        // push_back stored a copy of the state, so it can be changed here without altering the
        // case before. 2710 seconds are under an hour and give 45 minutes.
        s.secondsToMidnight = 45 * 60 + 10;
        cases.push_back({"timed chest opened today, minutes", s, K::Tip,
                         "Opened today already. Come back in 45 minutes."});
        // Any other day reopens the chest. It is then sent at once, without a count dialog.
        s.timedRecord = makeList({100, 942, "20251231", 1});
        cases.push_back({"timed chest opened yesterday", s, K::SendUse, ""});
    }
    cases.push_back(
        {"frame owned for good", state(2005), K::Tip, "You own this head frame for good already."});
    // Time-limited ownership does not refuse: the frame is sent for activation although it still
    // has an hour to run.
    cases.push_back({"frame owned for a time", state(2004), K::SendFrame, ""});
    cases.push_back(
        {"title owned for good", state(948), K::Tip, "You own this title for good already."});
    {
        bag::UseState s = state(948);
        s.titles = makeTable();
        // Item 948 leads to title 9. With an end time in place of 1 the same item passes from the
        // tip to a request.
        s.titles.set(9, Value(kNow + 60));
        cases.push_back({"title owned for a time", s, K::SendTitle, ""});
    }
    // The state's level is 60 and the row asks for 70.
    cases.push_back({"recharge above the level", state(946), K::Tip, "Usable from level 70."});
    {
        bag::UseState s = state(947);
        // Days are counted by date. A start on 2025-12-31 opens on 2026-01-02, so on the 1st the
        // tip names that day. A start one day earlier opens on the 1st and is sent.
        s.timedRecord = makeList({kNow - 86400, 947});
        cases.push_back({"timed recharge a day in", s, K::Tip, "Usable from [2026-01-02]."});
        s.timedRecord = makeList({kNow - 2 * 86400, 947});
        cases.push_back({"timed recharge two days in", s, K::SendUse, ""});
        // Without a numeric start there is no day to wait for, so the item is treated like an
        // ordinary one and opens the count dialog.
        s.timedRecord = makeList({"x", 947});
        cases.push_back({"timed recharge without a start", s, K::UseDialog, ""});
    }
    cases.push_back({"potion", state(901), K::UseDialog, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bag::UseStep step = bag::decideUse(c.s);
        EXPECT_EQ(step.kind, c.kind);
        if (c.kind == K::Tip) {
            // Compares the finished sentence and not the key, so a wrong argument such as the cap
            // or the hours is caught too.
            EXPECT_EQ(formatText(langtool::getStr(Value(step.tipKey)),
                                 Args(step.tipArgs.data(), step.tipArgs.size())),
                      c.tip);
        }
    }
    // The step carries the id of the frame to activate, which the request needs.
    EXPECT_EQ(bag::decideUse(state(2004)).id.toInt(), 2004);
}

// The inputs are, in order: owned, keys, gems held, gem cap, and whether the entry is timed. The
// upper limit is the smallest of what applies: 2 chests with 5 keys give 2, and 25 ore with 595 of
// 600 gems give 5.
TEST_F(BagRules, DialogLimitsAndTheirButtons) {
    const struct {
        const char* name;
        Dialog dialog;
        int64_t item;
        bag::LimitInput in;
        int64_t lower, upper, start;
        bool atOnce;
        const char* closeTip;
    } cases[] = {
        {"2 chests, 5 keys", Dialog::Use, 940, {2, 5, 0, 600, false}, 1, 2, 1, false, ""},
        {"5 chests, 2 keys", Dialog::Choose, 940, {5, 2, 0, 600, false}, 1, 2, 1, false, ""},
        {"no key", Dialog::Use, 940, {2, 0, 0, 600, false}, 0, 0, 0, false, "chose_box_empty_key"},
        {"25 ore, 595 of 600 gems", Dialog::Use, 943, {25, 0, 595, 600, false}, 1, 5, 1, false, ""},
        {"one ore", Dialog::Use, 943, {1, 0, 0, 600, false}, 1, 1, 1, true, ""},
        {"ore at the cap", Dialog::Use, 943, {4, 0, 600, 600, false}, 0, 0, 0, false, ""},
        {"timed recharge", Dialog::Use, 947, {3, 0, 0, 600, true}, 1, 1, 1, false, ""},
        {"none owned", Dialog::Use, 901, {0, 0, 0, 600, false}, 0, 0, 0, false, ""},
        {"sell one", Dialog::Sell, 941, {1, 0, 0, 600, false}, 0, 1, 1, false, ""},
        {"7 fragments at 3", Dialog::Synth, 944, {7, 0, 0, 600, false}, 1, 2, 2, false, ""},
        {"2 fragments at 3", Dialog::Synth, 944, {2, 0, 0, 600, false}, 0, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Synthesis divides by the row's cost, so 7 fragments at 3 give 2, and it starts at the
        // top. Selling may go down to 0 but starts at 1. When nothing can be done, all three
        // numbers are 0.
        const bag::Limits l = bag::limitsFor(c.dialog, row(c.item), c.in);
        EXPECT_EQ(l.lower, c.lower);
        EXPECT_EQ(l.upper, c.upper);
        EXPECT_EQ(l.start, c.start);
        // Only the single ore skips the dialog. One owned item on sale still asks for its count.
        EXPECT_EQ(l.useAtOnce, c.atOnce);
        EXPECT_EQ(l.closeTip, c.closeTip);
    }
    // The buttons' states: +10 needs room for ten; selling one owned starts at the top.
    auto states = [](int64_t lower, int64_t upper, int64_t count) {
        bag::Limits l;
        l.lower = lower;
        l.upper = upper;
        const bag::StepStates s = bag::stepStates(l, count);
        // The order minus, plus, ten, max is the one the expected lists below use.
        return std::vector<bool>{s.minus, s.plus, s.ten, s.max};
    };
    // 3 + 10 is exactly 13, so the ten button stays on; from 4 it would pass the top and goes off.
    EXPECT_THAT(states(1, 13, 3), ElementsAre(true, true, true, true));
    EXPECT_THAT(states(1, 13, 4), ElementsAre(true, true, false, true));
    // At the top nothing but minus works. At 0 of 1, plus and max work while ten has no room.
    EXPECT_THAT(states(0, 1, 1), ElementsAre(true, false, false, false));
    EXPECT_THAT(states(0, 1, 0), ElementsAre(false, true, false, true));
    // An empty range turns the four buttons off.
    EXPECT_THAT(states(0, 0, 0), ElementsAre(false, false, false, false));
    bag::Limits l;
    l.lower = 1;
    l.upper = 13;
    // Counts outside the range move to the nearer end: 14 to 13, and -3 to 1.
    EXPECT_EQ(bag::clampCount(l, 14), 13);
    EXPECT_EQ(bag::clampCount(l, -3), 1);
}

TEST_F(BagRules, ChangedKeysCompareListsByLengthOnly) {
    // Four kinds of entry: a count, a treasure, a gem and a timed record. Each stands for one way
    // a value can change or stay.
    const Value before = makeMap({{"901", 3},
                                  {"t1", makeList({5, 40001, 0, 0, makeList({4})})},
                                  {"g1", makeList({1, 0, 0, 0, 70014})},
                                  {"r1", makeList({100, 942, "20251231", 1})}});
    // 902 is new, the gem's level goes from 1 to 2 and r1 gains a fifth field, so these three are
    // reported. The treasure's inner list changes from 4 to 9 but keeps its length of one, so t1
    // counts as unchanged.
    const Value after = makeMap({{"901", 3},
                                 {"902", 1},
                                 {"t1", makeList({5, 40001, 0, 0, makeList({9})})},
                                 {"g1", makeList({2, 0, 0, 0, 70014})},
                                 {"r1", makeList({100, 942, "20251231", 1, 7})}});
    std::vector<std::string> changed;
    for (const Value& k : bag::changedKeys(before, after))
        changed.push_back(textOrNumberText(k));
    // Sorted first, so the check does not depend on the order in which the keys are reported.
    std::sort(changed.begin(), changed.end());
    EXPECT_THAT(changed, ElementsAre("902", "g1", "r1"));
    // The copy keeps the first map as it was, since both are compared below.
    Value longer = after.deepCopy();
    // Now the inner list grows from one element to two, and t1 is the one key reported.
    longer.set("t1", makeList({5, 40001, 0, 0, makeList({9, 10})}));
    EXPECT_EQ(bag::changedKeys(after, longer).size(), 1u);
}

// Whole units, rounded down: 12000 seconds give 3 hours, and exactly 3600 already counts as an
// hour. Below that the wait is in minutes, so 59 seconds give 0, and a negative wait also gives 0.
TEST_F(BagRules, TheWaitInHoursOrMinutes) {
    const struct {
        int64_t seconds;
        bool hours;
        int64_t amount;
    } cases[] = {{3 * 3600 + 20 * 60, true, 3},
                 {3600, true, 1},
                 {45 * 60 + 10, false, 45},
                 {59, false, 0},
                 {-5, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const bag::Wait w = bag::waitUntil(c.seconds);
        EXPECT_EQ(w.hours, c.hours);
        EXPECT_EQ(w.amount, c.amount);
    }
    // The day gate and its date in the device's zone.
    {
        // A second override on top of the fixture's UTC, ended by the closing brace.
        test::ScopedEnv east("TZ", "Asia/Shanghai");
        tzset();
        // 2026-01-01 20:00 UTC is already the 2nd in UTC+8.
        EXPECT_EQ(bag::deviceDateText(1767297600), "[2026-01-02]");
        // The first argument is the present, the second the day waited for. Ten hours before the
        // 2nd at 04:00 is the 1st in UTC+8, so that day is reached. In the next check the present
        // is the 1st at 08:00 and the day is the 2nd.
        EXPECT_TRUE(bag::deviceDayReached(1767297600, 1767297600 - 3600 * 10));
        EXPECT_FALSE(bag::deviceDayReached(1767225600, 1767297600));
    }
    // The inner override has put UTC back into TZ, but the library still holds the other zone
    // until this call.
    tzset();
    EXPECT_EQ(bag::deviceDateText(1767297600), "[2026-01-01]");
}

}  // namespace
