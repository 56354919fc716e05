// The guild warehouse: its maxima, the count selector, the store's order and request markers,
// the journal's date rows and escaped names over small records, and the five screens on the real
// view stack against the loopback server (the rights, the local refusals, the three requests
// and the redraws they lead to).

#include "views/city/guild/guild_warehouse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "support/stub_views.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_panels_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace gw = guild_warehouse;

// Checks the guild warehouse in two layers: the calculation functions and the counter directly on
// small records, then the screens opened on the view stack with a loopback server behind them. The
// screen tests first seed the player's job, coins and used allowances, then the store, the
// requests or the bag, start the server with prepared replies, and only then open a view, because
// it draws from what is stored at that time. A reply is merged into the same records, so the
// redraw after settle() shows the numbers written in the test and not ones calculated locally.
constexpr int64_t kDay = 86400;
// The start of a date, so that adding an hour or two stays within that date in UTC and subtracting
// anything falls on an earlier one.
constexpr int64_t kT0 = 1767225600;  // 2026-01-01 00:00 UTC

class WarehouseFixture : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        ui_->switchUI("test.plain");
        // Read after the base fixture is set up, because the id belongs to the player it creates.
        me_ = uieasy::myPlayerId();
    }
    void TearDown() override {
        // The guild lookups outlive a single test, so they are dropped before the next one seeds a
        // different guild state.
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // The player in guild 5 with that job (0 head, 1 deputy, 2 member), the coins and the used
    // amounts of the two allowances.
    void member(int64_t job, int64_t coins, int64_t donated = 0, int64_t extracted = 0) {
        // Coins and vip sit in the player's record, while the used allowances are lists under "3",
        // "40": 10083 for donations and 10084 for extractions. With nothing used, the tests expect
        // 1000 for extraction and 900 for donation, both at vip 0.
        setPlayer({{"guildId", 5}, {"guildStoreCoin", coins}, {"vip", 0}});
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                       {"3", makeMap({{"40", makeMap({{"10083", makeList({donated})},
                                                      {"10084", makeList({extracted})}})}})},
                       {"5", makeMap({{"1", makeMap({{me_.describe(),
                                                      makeMap({{"job", job}})}})}})}})}}));
    }
    void warehouse(const Value& store, const Value& apply) {
        // store maps an item id to its count, and apply maps a request key to a request record;
        // both sit under entry "4" of the guild's records, beside the members that member()
        // merges.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"5", makeMap({{"4", makeMap({{"store", store}, {"apply", apply}})}})}})}}));
    }
    // The bag is entry "1" and maps an item id, as text, to the number held.
    void items(const Value& held) { merge(makeMap({{"autoStore", makeMap({{"1", held}})}})); }
    // The player id, item and number decide markers and counts; name, avatar and level are there
    // for the row the approval screen draws.
    Value request(const Value& playerId, int64_t itemId, int64_t num) const {
        return makeMap({{"playerId", playerId},
                        {"itemId", itemId},
                        {"num", num},
                        {"name", "Corvin"},
                        {"avatar", 100002},
                        {"level", 27}});
    }
    // Returns null when the view is of another type or has closed itself during the half second,
    // so callers assert on the result before use.
    template <class T>
    T* open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        return dynamic_cast<T*>(ui_->getStackViewByName(name));
    }
    // A wrong path gives a placeholder with the path in it, which makes the failed comparison
    // explain itself.
    static std::string textOf(const ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // Expected texts are looked up by key, so the tests hold whatever wording the language table
    // has.
    static std::string tip(const char* key) { return langtool::getStr(Value(key)); }
    // Empties the message layer, so that a following ElementsAre sees only toasts raised after
    // this point.
    void clearToasts() { ui_->messageLayer().removeAllChildren(); }

    Value me_;
};

TEST_F(WarehouseFixture, MaximaFollowCoinsAllowanceAndCounts) {
    struct Extract {
        double coins, left, cost, inStore;
        // The expected value is the smallest of whole items payable by coins, whole items within
        // the allowance, and the store count. For the first row that is min(400/300, 1000/300, 5)
        // = 1, rounding down.
        int64_t max;
    } extracts[] = {
        {400, 1000, 300, 5, 1},   // the coins limit
        {250, 1000, 300, 5, 0},   // not one
        {5000, 700, 300, 5, 2},   // the allowance limits
        {5000, 5000, 300, 2, 2},  // the store limits
        {400, -300, 300, 5, 0},   // an allowance overspent
        {400, 1000, 0, 5, 5},     // a free item: the store alone
    };
    for (const Extract& c : extracts) {
        SCOPED_TRACE(testing::Message() << c.coins << " " << c.left << " " << c.cost);
        // A negative allowance has to give 0 and not a negative count, and a cost of 0 must not be
        // divided by.
        EXPECT_EQ(gw::extractionMaximum(c.coins, c.left, c.cost, c.inStore), c.max);
    }
    struct Donate {
        double left, get, owned;
        // The allowance limits as 900/300 = 3 of 7 held, or the bag does with 2; an item that
        // gives nothing uses up no allowance, so all 4 may go.
        int64_t max;
    } donations[] = {{900, 300, 7, 3}, {900, 300, 2, 2}, {200, 300, 7, 0}, {900, 0, 4, 4}};
    for (const Donate& c : donations) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.get << " " << c.owned);
        EXPECT_EQ(gw::donationMaximum(c.left, c.get, c.owned), c.max);
    }
}

TEST_F(WarehouseFixture, TheCounterWrapsOnTapsAndStopsWhenHeld) {
    // With at least one item available the counter runs from 1 to the maximum and starts at 1.
    gw::Counter c(3);
    EXPECT_EQ(c.count(), 1);
    c.minus();
    EXPECT_EQ(c.count(), 3);  // below the minimum to the maximum
    c.plus();
    EXPECT_EQ(c.count(), 1);  // above the maximum to the minimum
    c.plus();
    EXPECT_EQ(c.count(), 2);
    // heldStep reports whether it moved: from 2 to 3 it does, at 3 it does not and stays, whereas
    // plus() would wrap to 1.
    EXPECT_TRUE(c.heldStep(1));
    EXPECT_FALSE(c.heldStep(1));
    EXPECT_EQ(c.count(), 3);

    // With a maximum of 0 the minimum drops to 0 too, so wrapping and toMaximum have a single
    // value to land on and never offer an item that cannot be had.
    gw::Counter none(0);
    EXPECT_EQ(none.minimum(), 0);
    EXPECT_EQ(none.count(), 0);
    none.plus();
    none.minus();
    EXPECT_EQ(none.count(), 0);
    none.toMaximum();
    EXPECT_EQ(none.count(), 0);
}

TEST_F(WarehouseFixture, StoreEntriesAreOrderedAndMarkTheOwnRequestUnlessHead) {
    // 105 is of quality 5, 103 of 4, 101 and 102 of 3.
    const Value record =
        makeMap({{"store", makeMap({{"101", 2}, {"102", 6}, {"103", 1}, {"105", 4}})},
                 {"apply", makeMap({{"a", request(me_, 102, 1)},
                                    {"b", request(Value(int64_t{42}), 105, 1)},
                                    {"c", "not a record"}})}});
    // Of the three requests only "a" marks an item: "b" belongs to another player, so 105 stays
    // unmarked, and "c" is not a record and is passed over.
    const gw::Store member = gw::storeEntries(record, me_, false);
    ASSERT_EQ(member.entries.size(), 4u);
    EXPECT_EQ(member.entries[0], (gw::Entry{105, 4, gw::ApplyType::No}));
    EXPECT_EQ(member.entries[1], (gw::Entry{103, 1, gw::ApplyType::No}));
    // 102 and 101 share a quality; 102, which carries the own request and has the larger count,
    // comes first.
    EXPECT_EQ(member.entries[2], (gw::Entry{102, 6, gw::ApplyType::Ing}));
    EXPECT_EQ(member.entries[3], (gw::Entry{101, 2, gw::ApplyType::No}));
    EXPECT_TRUE(member.pending);

    // The same record read as head: the own request neither marks an entry nor counts as pending,
    // since a head extracts without asking.
    const gw::Store head = gw::storeEntries(record, me_, true);
    for (const gw::Entry& e : head.entries)
        EXPECT_EQ(e.state, gw::ApplyType::No) << e.itemId;
    EXPECT_FALSE(head.pending);
    // A null record, as before any warehouse data has arrived, is read as an empty store.
    EXPECT_TRUE(gw::storeEntries(Value(), me_, false).entries.empty());
}

TEST_F(WarehouseFixture, DonatableItemsAreTheFragmentsHeldByQualityThenId) {
    // 5005 is priced but not donatable, 945 has no row, 103 is of a higher quality.
    const std::vector<gw::Owned> owned = gw::donatable(
        makeMap({{"102", 7}, {"101", 3}, {"103", 1}, {"5005", 2}, {"945", 4}, {"104", 0}}));
    std::vector<int64_t> ids;
    for (const gw::Owned& o : owned)
        ids.push_back(o.itemId);
    EXPECT_THAT(ids, ElementsAre(103, 101, 102));
}

TEST_F(WarehouseFixture, JournalRowsGetOneDateRowPerDateNewestFirst) {
    clocks::setDeviceTimeSource({});
    const auto entry = [](int64_t at) {
        return makeMap({{"itemId", 101},
                        {"itemNum", 1},
                        {"playerName", "A"},
                        {"type", 1},
                        {"logTimer", at},
                        {"logEndTimer", at}});
    };
    const Value data = makeMap({{"1", entry(kT0 + 3600)},
                                {"2", entry(kT0 + 7200)},
                                {"3", entry(kT0 - kDay)},
                                {"4", entry(kT0 - 365 * kDay + 3600)},
                                {"5", makeMap({{"itemNum", 1}})},
                                {"6", "not a record"}});
    const std::vector<gw::JournalEntry> entries = gw::journalEntries(data);
    // Record "5" has no time to sort by and "6" is no record at all; both are skipped, leaving
    // four.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].logEndTimer, kT0 + 7200);
    EXPECT_EQ(entries[3].logEndTimer, kT0 - 365 * kDay + 3600);
    std::vector<std::string> shape;
    for (const gw::JournalRow& r : gw::journalRows(entries))
        shape.push_back(r.isDate ? "date" : "entry " + std::to_string(r.entry));
    // Two of one date under one row; the day before and the date a year before each their own.
    EXPECT_THAT(shape,
                ElementsAre("date", "entry 0", "entry 1", "date", "entry 2", "date", "entry 3"));
    EXPECT_TRUE(gw::journalRows({}).empty());
}

TEST_F(WarehouseFixture, TheJournalShowsAPlayerNameAsTyped) {
    gw::JournalEntry e;
    e.itemId = 101;
    e.itemNum = 5;
    // The name holds the markup's own colour and reset marks and a backslash followed by n;
    // unescaped, these would be taken as formatting and vanish from the text.
    e.playerName = "Brisa #C3#\\n#R#";
    e.type = 2;
    std::string shown;
    // Parses the markup as the screen would and joins only the text elements, because a line is
    // made of several pieces and the name need not be one of them.
    for (const engine::RichElement& el : richtext::parse(gw::journalMarkup(e)))
        if (el.kind == engine::RichElement::Kind::Text) shown += el.text;
    EXPECT_NE(shown.find("Brisa #C3#\\n#R#"), std::string::npos) << shown;
    EXPECT_NE(shown.find(tip("ui_guild_rizhi2")), std::string::npos) << shown;
    EXPECT_NE(shown.find("x5"), std::string::npos) << shown;
    // An unknown type falls back to the text of type 1 and does not fail.
    EXPECT_STREQ(gw::journalAction(7), "ui_guild_rizhi1");
}

TEST_F(WarehouseFixture, AMemberRequestsOneItemAtATime) {
    member(2, 400);
    // The own pending request is for 103 while 105 will be selected: one open request has to block
    // a request for any item, not just for the same one.
    warehouse(makeMap({{"103", 2}, {"105", 8}}), makeMap({{"k", request(me_, 103, 1)}}));
    startServer();
    test::StubViews stubs({std::string(ExtractItem::kViewName)});
    WareHouse* w = open<WareHouse>(WareHouse::kViewName);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->getResourceNode("panel_main.btn_apply")->isVisible());
    // A member's button carries the wording of a request; the same button extracts directly for
    // the head.
    EXPECT_EQ(textOf(*w, "panel_main.btn_extract.lab_extract"), tip("ui_guild_btn_apply"));
    // 105 first by quality, and selected; the request marks 103.
    EXPECT_EQ(w->selected(), 105);
    EXPECT_TRUE(nodetool::get(*w->icon(103), "img_apply")->isVisible());
    EXPECT_FALSE(nodetool::get(*w->icon(105), "img_apply")->isVisible());
    w->tapExtract();
    // Refused locally: the toast appears and the dialog, stubbed here, is never opened.
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_guild_apply2")));
    EXPECT_TRUE(stubs.openedLines().empty());
    EXPECT_EQ(textOf(*w, "panel_main.lab_extract_times"), "0/1000");
}

TEST_F(WarehouseFixture, TheHeadSeesNoMarkerAndExtractsTheSelectedItem) {
    member(0, 400);
    // Repeats the member's pending request with the job of the head, so that the job alone makes
    // the difference.
    warehouse(makeMap({{"103", 2}}), makeMap({{"k", request(me_, 103, 1)}}));
    startServer();
    test::StubViews stubs(
        {std::string(ExtractItem::kViewName), std::string(WareHouseApply::kViewName)});
    WareHouse* w = open<WareHouse>(WareHouse::kViewName);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->getResourceNode("panel_main.btn_apply")->isVisible());
    EXPECT_FALSE(nodetool::get(*w->icon(103), "img_apply")->isVisible());
    // No toast and an opened dialog show that the pending request does not hold back the head.
    w->tapExtract();
    EXPECT_THAT(toasts(), IsEmpty());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, ExtractItem::kViewName);
}

TEST_F(WarehouseFixture, ButtonsRefuseWithoutASelectionOrADonatableItem) {
    member(2, 400);
    warehouse(makeTable(), makeTable());
    startServer();
    test::StubViews stubs({std::string(WareHouseDonation::kViewName)});
    WareHouse* w = open<WareHouse>(WareHouse::kViewName);
    ASSERT_NE(w, nullptr);
    // 0 stands for no selection, which is what an empty store leaves; tapExtract has to stop at
    // it.
    EXPECT_EQ(w->selected(), 0);
    w->tapExtract();
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_guild_cangku_not2")));
    clearToasts();
    w->tapDonate();
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_guild_donation_not")));
    EXPECT_TRUE(stubs.openedLines().empty());
}

TEST_F(WarehouseFixture, ExtractingWithoutCoinsForOneSendsNothing) {
    member(0, 250);
    warehouse(makeMap({{"105", 5}}), makeTable());
    startServer();
    // The dialog takes one list as its argument, starting with the item id and its count in the
    // store, so it can be opened without the warehouse below it.
    ExtractItem* d = open<ExtractItem>(ExtractItem::kViewName, {makeList({105, 5, 0})});
    ASSERT_NE(d, nullptr);
    // 250 coins do not pay for one item at 300, so the counter is fixed at 0 and confirm has
    // nothing to send.
    EXPECT_EQ(d->count().counter().maximum(), 0);
    EXPECT_EQ(d->count().counter().count(), 0);
    d->confirm();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent(gw::kExchange), IsEmpty());
}

TEST_F(WarehouseFixture, AnExtractionRedrawsTheWarehouse) {
    member(0, 400);
    warehouse(makeMap({{"105", 5}}), makeTable());
    // What the server would answer after one extraction at 300: coins from 400 to 100, the used
    // allowance at 300 and 4 of the 5 items left.
    const Value after = makeMap(
        {{"autoStore", makeMap({{"0", makeMap({{"guildStoreCoin", 100}})},
                                {"3", makeMap({{"40", makeMap({{"10084", makeList({300})}})}})},
                                {"5", makeMap({{"4", makeMap({{"store", makeMap({{"105", 4}})},
                                                              {"apply", makeTable()}})}})}})}});
    startServer(makeMap({{std::string(gw::kExchange), test::okReply(after)}}));
    // The warehouse stays open under the dialog, so w can be checked after the reply without
    // opening it again.
    WareHouse* w = open<WareHouse>(WareHouse::kViewName);
    ASSERT_NE(w, nullptr);
    ExtractItem* d = open<ExtractItem>(ExtractItem::kViewName, {makeList({105, 5, 0})});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count().counter().maximum(), 1);  // 400 coins, 300 each
    EXPECT_EQ(textOf(*d, "panel_box.lab_goods"), langtool::formatStr("ui_item_extract_goods", 1));
    d->confirm();
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_THAT(sent(gw::kExchange), ElementsAre(R"({"itemId":105,"num":1})"));
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_guild_extract_success")));
    // The dialog closes itself after the success, leaving the redrawn warehouse on top.
    EXPECT_EQ(ui_->getStackViewByName(ExtractItem::kViewName), nullptr);
    ASSERT_EQ(w->entries().size(), 1u);
    EXPECT_EQ(w->entries()[0].count, 4);
    EXPECT_EQ(textOf(*w, "panel_main.lab_extract_times"), "300/1000");
}

TEST_F(WarehouseFixture, AMembersExtractionIsARequest) {
    // Coins would pay for three, but 200 of the allowance does not cover one at 300, so the
    // maximum below is 0.
    member(2, 1000, 0, 800);  // 200 of the allowance left
    warehouse(makeMap({{"105", 5}}), makeTable());
    startServer();
    ExtractItem* d = open<ExtractItem>(ExtractItem::kViewName, {makeList({105, 5, 0})});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textOf(*d, "panel_box.lab_title"), tip("ui_guild_title_apply"));
    EXPECT_EQ(textOf(*d, "panel_box.btn_ok.lab_ok"), tip("ui_guild_btn_apply"));
    EXPECT_EQ(d->count().counter().maximum(), 0);
}

TEST_F(WarehouseFixture, AnItemWithoutAPriceClosesTheDialog) {
    member(0, 400);
    startServer();
    // 945 has no row to take a price from; the view removes itself, hence the result of open is
    // not used.
    open<ExtractItem>(ExtractItem::kViewName, {makeList({945, 5, 0})});
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(ExtractItem::kViewName), nullptr);
}

TEST_F(WarehouseFixture, ApprovalsShowTheStoreCountAndRebuildAfterTheReply) {
    member(0, 400);
    // The second request is for 103, which the store does not hold, to reach the row that shows a
    // count of 0.
    warehouse(makeMap({{"105", 5}}), makeMap({{"k1", request(Value(int64_t{42}), 105, 2)},
                                              {"k2", request(Value(int64_t{43}), 103, 1)}}));
    // The reply lists only k2 under apply, and k1 has to be gone afterwards: the new record
    // replaces the old list of requests and is not added to it.
    const Value after = makeMap(
        {{"autoStore",
          makeMap({{"5", makeMap({{"4", makeMap({{"store", makeMap({{"105", 3}})},
                                                 {"apply",
                                                  makeMap({{"k2", request(Value(int64_t{43}), 103,
                                                                          1)}})}})}})}})}});
    startServer(makeMap({{std::string(gw::kApprove), test::okReply(after)}}));
    WareHouseApply* a =
        open<WareHouseApply>(WareHouseApply::kViewName, {makeList({makeList({105, 5, 0})})});
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->keys().size(), 2u);
    auto* row2 = a->getResourceNode("panel_box.list_apply");
    // Each row is named after its request key, which makes it possible to find it without relying
    // on the order.
    engine::Node* k2 = nodetool::get(*row2, "apply_k2");
    ASSERT_NE(k2, nullptr);
    // 103 has left the store.
    EXPECT_EQ(dynamic_cast<engine::Text*>(nodetool::get(*k2, "lab_goods"))->getString(),
              langtool::formatStr("ui_guild_apply_goods", 0));
    a->answer(Value("k1"), true);
    ASSERT_TRUE(settle());
    advance(0.1);
    // The answer goes out by request key with agree as 1, not as a boolean; the number of items is
    // left to the server.
    EXPECT_THAT(sent(gw::kApprove), ElementsAre(R"({"applyKey":"k1","agree":1})"));
    EXPECT_THAT(a->keys(), ElementsAre(Value("k2")));
}

TEST_F(WarehouseFixture, DonationCountsWrapAndADonatedItemLeavesTheList) {
    member(0, 400);
    items(makeMap({{"101", 7}, {"102", 1}}));
    // The server decides what remains: autoStoreDel removes 101 from the bag altogether, although
    // 3 of 7 were donated, so the test can watch an item leave the list.
    const Value after = makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{"40", makeMap({{"10083", makeList({900})}})}})}})},
         {"autoStoreDel", makeMap({{"1", makeMap({{"101", 1}})}})}});
    startServer(makeMap({{std::string(gw::kDonate), test::okReply(after)}}));
    WareHouseDonation* d = open<WareHouseDonation>(WareHouseDonation::kViewName);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->selected(), 101);
    gw::Counter& c = d->count().counter();
    EXPECT_EQ(c.maximum(), 3);  // 900 left at 300 each, of 7 held
    // Wraps from 1 to 3, and the plus after it wraps back to 1, before toMaximum sets the 3 that
    // is donated.
    c.minus();
    EXPECT_EQ(c.count(), 3);
    c.plus();
    EXPECT_EQ(c.count(), 1);
    c.toMaximum();
    d->donate();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(gw::kDonate), ElementsAre(R"({"itemId":101,"num":3})"));
    // The toast names the item, the number and the coins gained, 3 at 300 each making 900.
    EXPECT_THAT(toasts(), ElementsAre(langtool::formatStr("ui_guild_juanzeng_get",
                                                          tip("item_name_101"), 3, 900)));
    EXPECT_EQ(d->icon(101), nullptr);
    // The selected item is gone, so the selection moves on to the one that is left; keeping 101
    // would make the next donation refer to an item no longer held.
    EXPECT_EQ(d->selected(), 102);
    // The allowance is spent: the next donation only tips.
    clearToasts();
    d->donate();
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_guild_donation_max")));
    // Still one request in total, so the second donation was stopped before reaching the server.
    EXPECT_EQ(sent(gw::kDonate).size(), 1u);
}

TEST_F(WarehouseFixture, AHeldPlusRepeatsOnTheFrameClockUpToTheMaximum) {
    member(0, 400);
    items(makeMap({{"101", 7}}));
    startServer();
    WareHouseDonation* d = open<WareHouseDonation>(WareHouseDonation::kViewName);
    ASSERT_NE(d, nullptr);
    auto* plus = dynamic_cast<engine::Button*>(d->getResourceNode("panel_box.panel_right.btn_jia"));
    ASSERT_NE(plus, nullptr);
    const engine::Vec2 at = engine::touch::centreOf(*plus);
    // Began and ended are sent separately, unlike a tap, so the button stays pressed while the
    // clock runs for two seconds.
    engine::touch::began(at);
    advance(2);
    EXPECT_EQ(d->count().counter().count(), 3);  // held steps stop at the maximum
    engine::touch::ended(at);
    // Releasing counts as a click and makes one ordinary step, which wraps from 3 to 1 where the
    // held steps had stopped.
    advance(0.02);
    EXPECT_EQ(d->count().counter().count(), 1);  // the release's step wraps
    advance(0.5);
    auto* max = dynamic_cast<engine::Button*>(d->getResourceNode("panel_box.panel_right.btn_max"));
    ASSERT_NE(max, nullptr);
    engine::touch::tap(engine::touch::centreOf(*max));
    advance(0.1);
    EXPECT_EQ(d->count().counter().count(), 3);
    // The label shows the chosen count and the maximum, here 900/300 = 3 although 7 are held.
    EXPECT_EQ(textOf(*d, "panel_box.panel_right.lab_count_max"), "3/3");
}

TEST_F(WarehouseFixture, TheJournalAsksForType1AndDrawsItsRows) {
    member(0, 400);
    // An hour and two hours before the start of 2026 are both on 31 December 2025 in UTC, so the
    // two entries share one date.
    const Value log = makeMap({{"1", makeMap({{"itemId", 101},
                                              {"itemNum", 2},
                                              {"playerName", "A"},
                                              {"type", 1},
                                              {"logTimer", kT0 - 3600},
                                              {"logEndTimer", kT0 - 3600}})},
                               {"2", makeMap({{"itemId", 103},
                                              {"itemNum", 1},
                                              {"playerName", "B"},
                                              {"type", 3},
                                              {"logTimer", kT0 - 7200},
                                              {"logEndTimer", kT0 - 7200}})}});
    startServer(makeMap({{std::string(gw::kJournal), test::okReply(log)}}));
    WareHouseJournal* j = open<WareHouseJournal>(WareHouseJournal::kViewName);
    ASSERT_NE(j, nullptr);
    // The journal is requested by opening the view, so its rows exist only once the reply has been
    // handled.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(gw::kJournal), ElementsAre(R"({"type":1})"));
    // One date row followed by the two entries.
    ASSERT_EQ(j->rows().size(), 3u);
    EXPECT_TRUE(j->rows()[0].isDate);
}

}  // namespace
