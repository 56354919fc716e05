// The equipment tab of the hero info hub and the advance popup on the real view stack with the
// shipped tables, a small player and the loopback server: the slot states, one-click and
// single-slot wear with their floating gains, the advance and its sequence, the popup's parts and
// its close.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "mvc/ui_module.h"
#include "stub_views.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "views/city/card/card_equip/card_advanc.h"
#include "views/city/card/card_equip/card_equip.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hero 1 as the server sends it; at quality 3 its slots ask pieces 221 to 226 (levels 14 and 16,
// the advance 18, the next quality 15 of stone 602).
Value hero(int64_t level, const Value& equips, int64_t quality = 3) {
    // The record is positional: quality is the fourth entry, level the fifth and the six equipment
    // slots the eighth. A shifted entry would be read as another field.
    return makeList({1, 3, 0, quality, level, "0", makeList({1, 1, 1, 0}), equips, 1000,
                     makeTable(), makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// Sections that are not given are left out of the change instead of being sent as nil, so merging
// a hero alone leaves the items and the player untouched.
Value heroStore(const Value& card, const Value& items = Value(), const Value& player = Value()) {
    Value store = makeMap({{"2", makeMap({{"1", card}})}});
    if (!items.isNil()) store.set("1", items);
    if (!player.isNil()) store.set("0", player);
    return makeMap({{"autoStore", store}});
}

// A slot holds -1 while it is empty and 0 once a piece is worn there.
const Value kEmpty = makeList({-1, -1, -1, -1, -1, -1});
const Value kWorn = makeList({0, 0, 0, 0, 0, 0});

// The records posted under a message name, with the frame time of each.
struct Posts {
    struct Post {
        double at;
        Value record;
    };
    std::vector<Post> posts;
    explicit Posts(std::string_view name) {
        // The handler is registered with this object as its target and writes through a reference
        // to it, so the object must not move while it listens.
        message::regMessage(name, this, [](Posts& self, std::string_view, Args a) {
            // The deep copy keeps the record as it was when posted, whatever the sender does with
            // its table afterwards. A message without arguments is kept as nil.
            self.posts.push_back({clocks::frameTime(), a.empty() ? Value() : a[0].deepCopy()});
        });
    }
    // Without this, a message posted after the test's local object is gone would write into
    // destroyed memory.
    ~Posts() { message::unRegTargetMessages(this); }
};

// A test fills the store with own() and then calls openTab(), since the panel draws from the store
// as it opens. A test that changes the store behind an open panel posts "refreshEquipments" before
// it looks at the result.
class CardEquipTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        posts_.listen({"MsgGuideClick", "MsgGuideEvent", "card_info_cant_touch",
                       "card_info_highlight_hero", "refreshEquipUp"});
        // Both attribute callbacks are replaced by ones that yield nothing, nil and an empty
        // table, so no test here depends on computed attributes.
        Card::setAttrSource(
            {[] { return Value(); }, [](const Value&, const Value&) { return makeTable(); }});
        setPlayer({{"cp", Value(1000)}});
    }
    void TearDown() override {
        // The source belongs to the Card class and not to the fixture, so it would otherwise carry
        // over into the next test.
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    void own(int64_t level, const Value& equips, const Value& items = makeTable(),
             int64_t quality = 3) {
        // Items are merged into the stock by id. An empty table removes nothing; to take a piece
        // away its count has to be given as 0, as the wear replies below do.
        merge(heroStore(hero(level, equips, quality), items));
    }
    // Starts the server with the scripted replies before anything is opened, then brings up the
    // hub for hero 1 and switches to the equipment tab. Returns null if the hub is not on top of
    // the stack or the current tab is of another type, so callers assert the result first.
    CardEquipPanel* openTab(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(CardInfoView::kViewName, {makeList({1}), Value(1)});
        // The hub gets time to open before the page is changed.
        advance(0.6);
        hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
        if (!hub_) return nullptr;
        hub_->onChangePage("btn_equip");
        advance(0.1);
        return tab();
    }
    // Reads hub_ without a check, so it can be called only after openTab() has found the hub.
    CardEquipPanel* tab() const {
        return dynamic_cast<CardEquipPanel*>(hub_->infoPanel()->getCurView());
    }
    // Null means that the slot has no icon or the icon has no label. A worn slot still has its
    // label, merely hidden, so tests check visibility separately.
    engine::Text* stateLabel(const CardEquipPanel& panel, int slot) const {
        engine::Node* icon = panel.slotNode(slot)->getChildByName("node_equip");
        return icon ? dynamic_cast<engine::Text*>(icon->getChildByName("lab_state")) : nullptr;
    }
    std::string text(const ViewBase& panel, const std::string& path) const {
        auto* t = dynamic_cast<engine::Text*>(panel.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    bool shown(const CardEquipPanel& panel, const std::string& path) const {
        engine::Node* n = panel.getResourceNode(path);
        return n && n->isVisible();
    }
    std::string slotEffect(const CardEquipPanel& panel, int slot) const {
        auto* e = dynamic_cast<engine::SkeletonAnimation*>(
            panel.slotNode(slot)->getChildByName("spine_equip"));
        return e ? e->getCurrentAnimationName() : "<none>";
    }
    Value lastSent() const { return server_.received.empty() ? Value() : server_.received.back(); }
    // The request carries a list of slots for one click and a bare number for a single slot; both
    // end up in one vector. The indexes count from 0, so slot 1 is sent as 0.
    std::vector<int64_t> sentSlots() const {
        std::vector<int64_t> out;
        const Value idx = lastSent().get("equipIdx");
        if (idx.isTable())
            idx.asTable().forEachIndex([&](int64_t, const Value& v) { out.push_back(v.toInt()); });
        else if (idx.isNumber())
            out.push_back(idx.toInt());
        return out;
    }

    // Stays null until openTab() or a test sets it. The view stack holds the view; this is just a
    // pointer to it.
    CardInfoView* hub_ = nullptr;
    MessageLog posts_;
};

TEST_F(CardEquipTest, EachSlotShowsItsStateLabelInItsColours) {
    // Level 15: 221 held (state 1), slot 2 worn, 223 made of its eight fragments (2), 224 held
    // but asking level 16 (3), 225 and 226 neither held nor makeable (4).
    own(15, makeList({-1, 0, -1, -1, -1, -1}), makeMap({{"221", 1}, {"224", 1}, {"2223", 8}}));
    CardEquipPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    const struct {
        int slot;
        const char* text;  // nullptr: no label
        int color;
    } cases[] = {
        {1, "Can equip", 3},      {2, nullptr, 0},   {3, "Can make", 3},
        {4, "Level too low", 26}, {5, "Missing", 2}, {6, "Missing", 2},
    };
    // Slot 2 is worn: its label must exist and be hidden, so the loop goes on before comparing
    // text or colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        engine::Text* label = stateLabel(*panel, c.slot);
        ASSERT_NE(label, nullptr);
        if (!c.text) {
            EXPECT_FALSE(label->isVisible());
            continue;
        }
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getTextColor(), uieasy::parts::color4(ui::TEXT_COLOR[c.color]));
    }
    EXPECT_EQ(text(*panel, "lab_needlevel"), "Hero level 15 / 18 to advance");
    EXPECT_EQ(dynamic_cast<engine::Text*>(panel->getResourceNode("lab_needlevel"))->getTextColor(),
              uieasy::parts::color4(ui::TEXT_COLOR[9]));
    EXPECT_EQ(text(*panel, "btn_equip.lab_name"), "Equip all");
    EXPECT_FALSE(panel->isAuto()) << "unticked on creation";
    // The next quality's stone shows with its caption.
    EXPECT_TRUE(shown(*panel, "sm_need_material"));
    EXPECT_EQ(panel->getResourceNode("node_cost")->getChildren().size(), 1U);
}

TEST_F(CardEquipTest, OneClickSendsTheSlotsItCanAndCountsTheGainInSixths) {
    own(20, kEmpty, makeMap({{"221", 1}, {"222", 1}, {"223", 1}}));
    // The reply zeroes the three pieces used, fills slots 1 to 3 and raises the player's power by
    // 600, from 1000 to 1600.
    const Value worn =
        heroStore(hero(20, makeList({0, 0, 0, -1, -1, -1})),
                  makeMap({{"221", 0}, {"222", 0}, {"223", 0}}), makeMap({{"cp", 1600}}));
    CardEquipPanel* panel =
        openTab(makeMap({{"heros/wearEquip", makeMap({{"code", 0}, {"data", worn}})}}));
    ASSERT_NE(panel, nullptr);
    // Listening starts after the tab is open, so messages posted while opening are not counted.
    Posts shownCp("card_info_show_cp");
    Posts gains("card_info_change_attr");
    // Drops the requests made so far, leaving only what the tap sends.
    server_.received.clear();
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("btn_equip")));
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), ElementsAre("heros/wearEquip"));
    EXPECT_THAT(sentSlots(), ElementsAre(0, 1, 2));
    EXPECT_FALSE(lastSent().get("auto").truthy());
    EXPECT_THAT(posts_.lines, Contains("MsgGuideClick btn_equip"));
    ASSERT_EQ(shownCp.posts.size(), 1U) << "at once";
    EXPECT_EQ(shownCp.posts[0].record.getNumber("fromCp"), 1000);
    EXPECT_EQ(shownCp.posts[0].record.getInt("cardId"), 1);
    // The first gain floats up 0.5 s after the power is shown, so none may have been posted yet.
    EXPECT_TRUE(gains.posts.empty());
    EXPECT_EQ(panel->slots().slots[0].state, config::EquipSlotState::Worn) << "redrawn at once";
    advance(1.6);
    // The gain of 600 is divided by the six slots and not by the three pieces worn, giving 100 a
    // step. The last step therefore ends at 1300, not at the new total of 1600.
    const struct {
        double after;
        double from, to;
        int64_t id;
    } want[] = {{0.5, 1000, 1100, 221}, {1.0, 1100, 1200, 222}, {1.5, 1200, 1300, 223}};
    ASSERT_EQ(gains.posts.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        // Posts happen on frames, so the delays are compared with a tolerance instead of exactly.
        EXPECT_NEAR(gains.posts[i].at - shownCp.posts[0].at, want[i].after, 0.05);
        EXPECT_EQ(gains.posts[i].record.getNumber("fromCp"), want[i].from);
        EXPECT_EQ(gains.posts[i].record.getNumber("toCp"), want[i].to);
        EXPECT_EQ(gains.posts[i].record.getInt("id"), want[i].id);
    }
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(slotEffect(*panel, slot), "up_lv_2") << "the wear effect of its quality";
    // Slot 4 stayed empty and must not play the wear effect.
    EXPECT_EQ(slotEffect(*panel, 4), "<none>");
}

TEST_F(CardEquipTest, WhatOneClickSendsByStockAndTheAutoBox) {
    own(20, kEmpty);
    // The reply succeeds but changes nothing in the store, so the slots stay empty and the same
    // panel can send them again in the next case.
    CardEquipPanel* panel =
        openTab(makeMap({{"heros/wearEquip", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    ASSERT_NE(panel, nullptr);
    // The order of the cases matters, because the stock adds up. The third still holds 221 and 224
    // and sends indexes 0 and 3; the fourth adds no item, but with the box ticked the eight
    // fragments of 2225 count as well and index 4 joins.
    const struct {
        const char* name;
        Value items;
        bool tick;
        std::vector<int64_t> sent;  // empty: nothing sent, the tip shows
    } cases[] = {
        {"nothing held", makeTable(), false, {}},
        {"pieces held", makeMap({{"221", 1}, {"224", 2}}), false, {0, 3}},
        {"a makeable piece left out", makeMap({{"2225", 8}}), false, {0, 3}},
        {"the auto box adds it", makeTable(), true, {0, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        merge(makeMap({{"autoStore", makeMap({{"1", c.items}})}}));
        message::postMessage("refreshEquipments");
        // A tap toggles the box, which starts unticked, so just one case may tap it.
        if (c.tick) {
            engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("cb_auto")));
            advance(0.1);
        }
        server_.received.clear();
        // Clears the tips of the previous case, which would otherwise still be found by toasts().
        ui_->messageLayer().removeAllChildren();
        panel->onMainButton();
        ASSERT_TRUE(settle());
        if (c.sent.empty()) {
            EXPECT_THAT(received(), IsEmpty());
            EXPECT_THAT(toasts(), ElementsAre("No equipment to wear."));
            continue;
        }
        EXPECT_THAT(received(), ElementsAre("heros/wearEquip"));
        EXPECT_EQ(sentSlots(), c.sent);
        EXPECT_EQ(lastSent().get("auto").truthy(), c.tick);
        advance(1.0);
    }
}

TEST_F(CardEquipTest, ASlotOpensItsSourcesWhoseEquipButtonWearsIt) {
    // The stub stands in for the view of sources and records its arguments, so the test can call
    // the handed-over function itself.
    test::StubViews stubs({std::string(CardEquipPanel::kObtainWayView)});
    own(13, kEmpty, makeMap({{"221", 1}}));
    const Value worn =
        heroStore(hero(14, makeList({0, -1, -1, -1, -1, -1})), makeMap({{"221", 0}}));
    CardEquipPanel* panel =
        openTab(makeMap({{"heros/wearEquip", makeMap({{"code", 0}, {"data", worn}})}}));
    ASSERT_NE(panel, nullptr);
    posts_.lines.clear();
    engine::touch::tap(engine::touch::centreOf(*panel->slotNode(1)));
    advance(0.1);
    EXPECT_THAT(posts_.lines, ElementsAre("MsgGuideClick node_1"));
    ASSERT_EQ(stubs.opened().size(), 1U);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_GE(args.size(), 2U);
    EXPECT_EQ(args[0].toInt(), 221);
    EXPECT_TRUE(args[1].get("equipBehavior").truthy());
    EXPECT_EQ(args[1].getInt("equipStatus"), 3) << "held, the hero below level 14";
    // The same function is called twice below, first at level 13 and then at 14. The second call
    // succeeds, so the level is read when the button is pressed and not when the view was opened.
    const Value endFunc = args[1].get("endFunc");
    ASSERT_TRUE(endFunc.isFunction());
    // Below the piece's own level nothing is sent.
    server_.received.clear();
    endFunc.call({});
    EXPECT_THAT(toasts(), ElementsAre("Needs the hero at level 14 to wear this."));
    EXPECT_THAT(received(), IsEmpty());
    // At level 14 the slot is sent alone.
    own(14, kEmpty, makeMap({{"221", 1}}));
    // The store was changed from outside, so the open panel has to be told to read it again.
    message::postMessage("refreshEquipments");
    Posts gains("card_info_change_attr");
    posts_.lines.clear();
    endFunc.call({});
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), ElementsAre("heros/wearEquip"));
    // A single slot goes out as the plain number 0, not as a list with one entry.
    EXPECT_EQ(lastSent().get("equipIdx"), Value(0));
    ASSERT_EQ(gains.posts.size(), 1U);
    // For a single piece the starting power is given without an end, unlike the fixed steps of one
    // click.
    EXPECT_EQ(gains.posts[0].record.getNumber("fromCp"), 1000);
    EXPECT_TRUE(gains.posts[0].record.get("toCp").isNil());
    EXPECT_EQ(gains.posts[0].record.getInt("id"), 221);
    EXPECT_THAT(posts_.lines, Contains("MsgGuideClick node_1"));
    EXPECT_EQ(slotEffect(*panel, 1), "up_lv_2");
    EXPECT_FALSE(stateLabel(*panel, 1)->isVisible());
    // A slot without an item in its row opens the sources of -1.
    merge(heroStore(hero(14, kEmpty, 99)));
    message::postMessage("refreshEquipments");
    panel->onSlotPressed(2);
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 2U);
    EXPECT_EQ(stubs.opened()[1].args[0].toInt(), -1);
}

TEST_F(CardEquipTest, TheAdvanceRefusesLocallyUntilEverythingIsMet) {
    // The advance asks level 18 and 15 stones. The first two cases each miss one of these by one
    // and meet the other, so each tip can be traced to its own check.
    const struct {
        const char* name;
        int64_t level;
        int64_t stones;
        const char* tip;  // nullptr: sent
    } cases[] = {
        {"below the needed level", 17, 15, "Needs the hero at level 18 to advance."},
        {"the stones short", 18, 14, "Not enough Quality advance stone."},
        {"all met", 18, 15, nullptr},
    };
    own(18, kWorn);
    // The server refuses with code 5, so the hero stays as he was even after the case that is
    // sent.
    CardEquipPanel* panel =
        openTab(makeMap({{"heros/advance", makeMap({{"code", 5}, {"message", "refused"}})}}));
    ASSERT_NE(panel, nullptr);
    // With all six slots worn the main button advances the hero instead of equipping him.
    EXPECT_EQ(text(*panel, "btn_equip.lab_name"), "Advance");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.level, kWorn, makeMap({{"602", c.stones}}));
        message::postMessage("refreshEquipments");
        server_.received.clear();
        ui_->messageLayer().removeAllChildren();
        panel->onMainButton();
        ASSERT_TRUE(settle());
        advance(0.1);
        if (c.tip) {
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
            EXPECT_THAT(received(), IsEmpty());
        } else {
            EXPECT_THAT(received(), ElementsAre("heros/advance"));
            EXPECT_TRUE(panel->slotNode(1)->isEnabled()) << "a refusal disables nothing";
        }
    }
}

TEST_F(CardEquipTest, AtTheTopQualityTheButtonGoesOnlyWithTheLevel) {
    // Being at the last quality is not enough: at level 73 the button, the box and its caption
    // still show, and at 74 all three give way to the background effect.
    const struct {
        const char* name;
        int64_t level;
        bool button;
        const char* line;
    } cases[] = {
        {"quality 11 below its needLv", 73, true, "Hero level 73 / 74 to advance"},
        {"quality 11 at its needLv", 74, false, "The top quality is reached"},
    };
    // The panel opens in the state of the first case; the loop then merges each level and
    // refreshes, so the second case tests the change on a panel already drawn.
    own(73, kWorn, makeTable(), 11);
    CardEquipPanel* panel = openTab();
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.level, kWorn, makeTable(), 11);
        message::postMessage("refreshEquipments");
        EXPECT_EQ(shown(*panel, "btn_equip"), c.button);
        EXPECT_EQ(shown(*panel, "cb_auto"), c.button);
        EXPECT_EQ(shown(*panel, "sm_auto_synth"), c.button);
        EXPECT_EQ(text(*panel, "lab_needlevel"), c.line);
        auto* bg = dynamic_cast<engine::SkeletonAnimation*>(panel->getResourceNode("spine_bg"));
        EXPECT_EQ(bg->isVisible(), !c.button);
        if (!c.button) {
            EXPECT_EQ(bg->getCurrentAnimationName(), "up_d");
        }
    }
}

TEST_F(CardEquipTest, TheAdvanceSequenceThePopupAndTheNewSlots) {
    own(18, kWorn, makeMap({{"602", 15}}));
    // The reply moves the hero to quality 4, empties all six slots and uses up the 15 stones.
    const Value advanced =
        heroStore(hero(18, kEmpty, 4), makeMap({{"602", 0}}), makeMap({{"cp", 1400}}));
    CardEquipPanel* panel =
        openTab(makeMap({{"heros/advance", makeMap({{"code", 0}, {"data", advanced}})}}));
    ASSERT_NE(panel, nullptr);
    // Must listen before the button is pressed, as the message is posted while the reply is
    // handled.
    Posts qualityUp("card_info_quality_up");
    posts_.lines.clear();
    panel->onMainButton();
    ASSERT_TRUE(settle());
    ASSERT_EQ(qualityUp.posts.size(), 1U);
    const Value record = qualityUp.posts[0].record;
    EXPECT_EQ(record.getNumber("fromCp"), 1000);
    EXPECT_EQ(record.getInt("id"), 1);
    EXPECT_EQ(record.getInt("oldQuality"), 2) << "quality 3's colour tier";
    // The store already holds quality 4 by now. The popup compares old and new values, so the
    // message has to carry a separate card taken before the reply was merged.
    auto* old = dynamic_cast<Card*>(record.get("oldData").objectPtr());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->get(Value("quality")).toInt(), 3) << "the copy keeps the hero before";
    EXPECT_THAT(posts_.lines, Contains("card_info_cant_touch true"));
    // The slots stay disabled through the whole effect and are enabled again once the popup is
    // closed.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_FALSE(panel->slotNode(slot)->isEnabled());
    ASSERT_NE(panel->advanceEffect(), nullptr);
    EXPECT_EQ(panel->advanceEffect()->getCurrentAnimationName(), "up_unit");
    // The old icons remain at first; the event inside the animation removes them.
    EXPECT_NE(panel->slotNode(1)->getChildByName("node_equip"), nullptr);
    // 1.3 s passes the event at 1.2 s but not the end of the animation; the next 0.8 s brings the
    // total to 2.1 s, just past it.
    advance(1.3);  // "xiaoshi" at 1.2 s
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(panel->slotNode(slot)->getChildByName("node_equip"), nullptr) << slot;
    advance(0.8);  // the end at 2.0 s
    EXPECT_THAT(posts_.lines, Contains("MsgGuideEvent 13 aniPlayEnd"));
    EXPECT_THAT(posts_.lines, Contains("card_info_cant_touch false"));
    EXPECT_FALSE(panel->advanceEffect()->isVisible());
    // The hub's quality-up ends in the popup over it; its close brings the new quality's slots.
    auto* popup = dynamic_cast<CardAdvancSkill*>(
        hub_->getChildByName(std::string(CardAdvancSkill::kViewName)));
    ASSERT_NE(popup, nullptr);
    // With the skill block the popup has 12 parts, 0.08 s apart. They take 0.96 s, so the popup
    // can be closed after 1.2 s.
    advance(1.2);
    ASSERT_TRUE(popup->closable());
    EXPECT_TRUE(popup->skillShown()) << "tier 2 to 3";
    posts_.lines.clear();
    engine::touch::tap(engine::touch::centreOf(*popup->getResourceNode("panel_touch")));
    advance(0.1);
    // The list is exact and ordered: the tab is refreshed before the hub's highlight is released,
    // and the guide hears of it last.
    EXPECT_THAT(posts_.lines, ElementsAre("refreshEquipUp", "card_info_highlight_hero false",
                                          "MsgGuideEvent 12 cardAdvanceView"));
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_TRUE(panel->slotNode(slot)->isEnabled());
    EXPECT_EQ(stateLabel(*panel, 1)->getString(), "Missing") << "piece 231";
    EXPECT_EQ(text(*panel, "btn_equip.lab_name"), "Equip all");
}

TEST(CardAdvanceSkill, TheSkillOfTheNewTier) {
    // The result depends on both qualities. From 3 to 4 the hero goes from tier 2 to 3 and gains
    // skill 1300, while 4 to 5 yields none. An unchanged quality yields none either, and "none" is
    // an empty optional, not an id of 0.
    const struct {
        int64_t from, to;
        std::optional<int64_t> skill;
    } cases[] = {
        {6, 7, 1400},           {3, 4, 1300},         {1, 2, 1200},
        {10, 11, std::nullopt}, {4, 5, std::nullopt}, {7, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(CardAdvancSkill::unlockedSkill(1, c.from, c.to), c.skill);
    }
}

TEST_F(CardEquipTest, ThePopupShowsItsPartsInTurnAndClosesInOrder) {
    own(40, kEmpty, makeTable(), 7);
    startServer();
    openCity();
    ui_->stackUI(CardInfoView::kViewName, {makeList({1}), Value(1)});
    advance(0.6);
    hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
    ASSERT_NE(hub_, nullptr);
    // The callback writes into the same log as the messages, so one list shows the order of both.
    std::vector<std::string>& lines = posts_.lines;
    const Value callback = Value::function([&lines](Args) {
        lines.push_back("callback");
        return Value();
    });
    // A power of 900.7 is shown as 900: the fraction is cut off, where rounding would give 901.
    // Without an old copy the old power reads 0 and no skill is shown, although the hero is at
    // quality 7.
    const struct {
        const char* name;
        Value old;
        bool skill;
        const char* oldPower;
    } cases[] = {
        {"from quality 6", makeMap({{"quality", 6}, {"star", 3}, {"cp", 900.7}, {"hp", 3200.5}}),
         true, "900"},
        {"no old copy", Value(), false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference keeps the view alive until the end of the loop body, so the popup pointer
        // stays valid after the close has taken it off the hub.
        Ref<ViewBase> view = ui_->createView(CardAdvancSkill::kViewName, hub_);
        ASSERT_TRUE(view);
        view->init({Value(1), c.old, callback});
        auto* popup = dynamic_cast<CardAdvancSkill*>(view.get());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->skillShown(), c.skill);
        // The background grows by the skill block and a gap.
        EXPECT_EQ(popup->getResourceNode("panel_bg")->getContentSize().height,
                  c.skill ? 560 + 160 + 16 : 560);
        // The skill block takes a turn of its own but is not in parts(), so it is added here: 11
        // parts and the block make 12.
        const size_t count = popup->parts().size() + (c.skill ? 1 : 0);
        EXPECT_EQ(count, c.skill ? 12U : 11U);
        EXPECT_FALSE(popup->parts()[0]->isVisible());
        // The first part appears at 0.08 s and the second at 0.16 s, so 0.09 s falls between them.
        advance(0.09);
        EXPECT_TRUE(popup->parts()[0]->isVisible());
        EXPECT_FALSE(popup->parts()[1]->isVisible()) << "0.08 s apart";
        posts_.lines.clear();
        // This early tap must be ignored, not remembered: the popup still has to be there for the
        // checks that follow.
        engine::touch::tap(engine::touch::centreOf(*popup->getResourceNode("panel_touch")));
        advance(0.05);
        EXPECT_THAT(posts_.lines, IsEmpty()) << "not closable before the last part";
        // About 0.14 s have passed already. Adding a full 0.08 s for each part, 0.96 s for 12,
        // goes safely past the last one.
        advance(0.08 * static_cast<double>(count));
        ASSERT_TRUE(popup->closable());
        EXPECT_EQ(text(*popup, "lab_cp_old"), c.oldPower);
        EXPECT_EQ(text(*popup, "lab_cp_new"), "1000");
        if (c.skill) {
            EXPECT_EQ(text(*popup, "node_skill.lab_skill_name"), "Iron Skin");
        }
        engine::touch::tap(engine::touch::centreOf(*popup->getResourceNode("panel_touch")));
        advance(0.1);
        // The caller's callback runs before any of the closing messages is posted.
        EXPECT_THAT(posts_.lines,
                    ElementsAre("callback", "refreshEquipUp", "card_info_highlight_hero false",
                                "MsgGuideEvent 12 cardAdvanceView"));
        EXPECT_EQ(hub_->getChildByName(std::string(CardAdvancSkill::kViewName)), nullptr);
    }
}

}  // namespace
