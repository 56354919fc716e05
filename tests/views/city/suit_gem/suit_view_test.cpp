// The suit screen, its totals, choice and detail panels and the star-up result on the real view
// stack against the loopback server: the centre's states and marks, the routing of a selection,
// the wear effects, the combat power change, the one-click chains, the exchange and the detail's
// strengthen, star-up and take-off.

#include "views/city/suit_gem/suit_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "suit_records.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/baowu/baowu_star_up.h"
#include "views/city/city_fixture.h"
#include "views/city/suit_gem/suit_gem_info_panel.h"
#include "views/city/suit_gem/suit_info_panel.h"
#include "views/city/suit_gem/suit_select_panel.h"
#include "views/city/suit_gem/suit_up_panel.h"
#include "views/common/message_box.h"

namespace {

using suit::SlotKind;
using suit::Status;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kSuit = "city.suit_gem.suit";

using test::suitHero;

Value entry(int64_t treasureId, int64_t level, int64_t wearer, int64_t star = 0,
            Value gems = makeList({})) {
    return test::treasureEntry(treasureId, level, wearer, star, std::move(gems));
}

Value gem(int64_t item, int64_t level, int64_t holder) {
    const Value lines = makeList({makeList({1, 1, 100, 1000, 0}), makeList({2, 2, 50, 500, 0})});
    return makeList({level, 0, 0, 0, item, lines, holder, 0, makeList({0, 0, 0, 0, 0})});
}

Value ok(const Value& autoStore = makeTable()) {
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", autoStore}})}});
}

Value refused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

Value when(const Value& fields, const Value& reply) {
    Value r = reply.deepCopy();
    r.set("when", fields);
    return r;
}

// A reply's merge of treasure entries, with the player's new combat power when given.
Value treasures(const Value& entries, std::optional<int64_t> cp = std::nullopt) {
    Value s = makeMap({{"3", makeMap({{"22", entries}})}});
    if (cp) s.set("0", makeMap({{"cp", *cp}}));
    return s;
}

// Hero 1 (level 30) wears 40001 (level 12, star 3, gem 7), 40002 (level 5, star 1) and 40015
// (level 100); hero 2 wears 40016; 40004, 40008 (wear level 35) and 40012 (40) are free.
Value standardRecord() {
    return makeMap({{"1", entry(40001, 12, 1, 3, makeList({7}))},
                    {"2", entry(40002, 5, 1, 1)},
                    {"3", entry(40015, 100, 1)},
                    {"4", entry(40004, 5, 0)},
                    {"5", entry(40008, 1, 0)},
                    {"6", entry(40012, 1, 0)},
                    {"8", entry(40016, 1, 2)}});
}

// The standard record with hero 2 wearing a second 40004 (wear level 30) in place of 40016.
Value exchangeRecord() {
    Value record = standardRecord();
    record.set("8", entry(40004, 2, 2));
    return record;
}

class SuitViewTest : public test::CityFixture {
public:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        merge(makeMap({{"autoStore",
                        makeMap({{"2", makeMap({{"1", suitHero(1, 30)},
                                                {"2", suitHero(2, 25)},
                                                {"3", suitHero(3, 20)}})},
                                 {"1", makeMap({{"50015", 30}})},
                                 {"3", makeMap({{"44", makeMap({{"7", gem(70013, 3, 1)}})}})}})}}));
        for (std::string_view name :
             {suit::kHideCardInfo, suit::kShowCardInfo, suit::kRefreshEquip, suit::kResetCenter,
              suit::kShowCp, suit::kRefreshOneSign, suit::kResetOneSuit})
            message::regMessage(name, this, [](SuitViewTest& self, std::string_view n, Args args) {
                std::string line(n);
                for (const Value& a : args)
                    line += " " + jsonEncode(a);
                self.posted_.push_back(line);
            });
    }
    void TearDown() override {
        message::unRegTargetMessages(this);
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    SuitView& open(int64_t heroId, Value actions = makeTable(), Value record = standardRecord()) {
        setRecord(ModulesRecord::treasureModule, record);
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(kSuit, {Value(heroId)});
        advance(0.6);
        view_ = dynamic_cast<SuitView*>(ui_->getStackTopView());
        EXPECT_NE(view_, nullptr);
        return *view_;
    }
    engine::Node* part(std::string_view path) const {
        return view_->getChildByPath("resNode." + std::string(path));
    }
    // The panel in the host; null when there is none.
    template <class T = ViewBase>
    T* panel() const {
        const auto children = view_->panelHost()->getChildren();
        return children.size() == 1 ? dynamic_cast<T*>(children.front().get()) : nullptr;
    }
    engine::Node* inPanel(std::string_view path) const {
        auto* p = panel();
        return p ? p->getResourceNode(path) : nullptr;
    }
    bool shown(std::string_view path) const {
        engine::Node* n = inPanel(path);
        return n && n->isVisible();
    }
    std::string panelText(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(inPanel(path));
        return t ? t->getString() : "<none>";
    }
    void tapNode(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.3);
        settle();
        advance(0.3);
    }
    void tapSlot(SlotKind kind, int64_t pos) { tapNode(view_->slot(kind, pos).node); }
    void tapPanel(std::string_view path) { tapNode(inPanel(path)); }
    std::string content(SlotKind kind, int64_t pos) const {
        engine::Node* c = view_->slot(kind, pos).node->getChildByName("content");
        if (!c) return "none";
        if (auto* image = dynamic_cast<engine::ImageView*>(c)) return image->getPictureName();
        return c->typeName();
    }
    std::vector<std::string> postedOf(std::string_view name) const {
        std::vector<std::string> out;
        for (const std::string& p : posted_)
            if (p.substr(0, p.find(' ')) == name) out.push_back(p);
        return out;
    }
    MessageBox* messageBox() const {
        MessageBox* box = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
        return box;
    }
    void clearToasts() {
        ui_->messageLayer().removeAllChildren();
        advance(0.2);
    }
    engine::Node* effect(int64_t pos) const {
        return part("sc_center")->getChildByName("spine_eff_" + std::to_string(pos));
    }

    SuitView* view_ = nullptr;
    std::vector<std::string> posted_;
};

// A hero wearing nothing: four plus images, four empty sockets (four locks while gems are
// closed), marks of quality 0 and the totals with the wear button alone.
void expectAHeroWearingNothing(SuitViewTest& t, SuitView& view, bool gemsOpen) {
    for (int64_t pos = 1; pos <= 4; ++pos) {
        EXPECT_EQ(view.slot(SlotKind::Treasure, pos).status, Status::CanAdd);
        EXPECT_EQ(t.content(SlotKind::Treasure, pos), "common_yq/btn_add.astc");
        EXPECT_EQ(t.content(SlotKind::Gem, pos), gemsOpen ? "none" : "common_yq/icon_lock.astc");
        auto* mark = dynamic_cast<engine::Sprite*>(
            view.heroCell(Value(3))->getChildByPath("node_marks.mark_" + std::to_string(pos)));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getPictureName(), "taozhuang_yq/tz_bz_0.astc");
    }
    ASSERT_NE(t.panel<SuitInfoPanel>(), nullptr);
    EXPECT_TRUE(t.shown("li_attr.panel_attr.sm_no_attribute_temporary"));
    EXPECT_FALSE(t.shown("btn_unload"));
    EXPECT_FALSE(t.shown("btn_strengthen"));
    ASSERT_TRUE(t.shown("btn_equip"));
    // Alone, the wear button stands 160 right of its layout place (160).
    EXPECT_EQ(t.inPanel("btn_equip")->getPositionX(), 320);
    EXPECT_FALSE(view.markedSlot());
    EXPECT_THAT(t.postedOf(suit::kHideCardInfo), ElementsAre("hide_card_info_1"));
}

TEST_F(SuitViewTest, AHeroWearingNothingWhileGemsAreClosed) {
    expectAHeroWearingNothing(*this, open(3), false);
}

TEST_F(SuitViewTest, AHeroWearingNothingWhileGemsAreOpen) {
    setPlayer({{"level", 60}});
    expectAHeroWearingNothing(*this, open(3), true);
}

TEST_F(SuitViewTest, TheTotalsShowRowsSuitsAndGemsOfTheWornTreasures) {
    open(1);
    // Three treasures: two rows, the second with one cell.
    EXPECT_FALSE(shown("li_attr.panel_attr.sm_no_attribute_temporary"));
    EXPECT_TRUE(shown("li_attr.panel_attr.node_row_2.node_attr_1"));
    EXPECT_FALSE(shown("li_attr.panel_attr.node_row_2.node_attr_2"));
    // Suit 1 worn at stars 3 and 1: the star-1 row, its two-piece line active, the four-piece
    // line not.
    engine::Node* block = inPanel("li_attr.panel_suit.node_suit_blocks")->getChildByName("suit_1");
    ASSERT_NE(block, nullptr);
    auto* two = dynamic_cast<engine::Text*>(block->getChildByPath("node_suit_addition.lab_add_1"));
    auto* four = dynamic_cast<engine::Text*>(block->getChildByPath("node_suit_addition.lab_add_2"));
    ASSERT_TRUE(two && four);
    EXPECT_NE(two->getString().find("110"), std::string::npos) << two->getString();
    EXPECT_EQ(two->getTextColor(), uieasy::parts::color4(ui::TEXT_COLOR[10]));
    EXPECT_EQ(four->getTextColor(), uieasy::parts::color4(ui::TEXT_COLOR[22]));
    EXPECT_NE(inPanel("li_attr.panel_gem.node_gem_rows")->getChildByName("gem_row_1"), nullptr);
    EXPECT_FALSE(shown("btn_unload"));
    EXPECT_TRUE(shown("btn_strengthen"));
    EXPECT_EQ(inPanel("btn_equip")->getPositionX(), 160);
    // The marks: qualities of 40001, 40002 and 40015, and 0 for the empty position 4.
    auto* mark = dynamic_cast<engine::Sprite*>(
        view_->heroCell(Value(1))->getChildByPath("node_marks.mark_4"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPictureName(), "taozhuang_yq/tz_bz_0.astc");
}

TEST_F(SuitViewTest, ASelectionRoutesTheSidePanelAndASecondTapRepointsIt) {
    test::StubViews stubs({"common.obtain_way.obtain_way"});
    open(1);
    tapSlot(SlotKind::Treasure, 4);
    ASSERT_NE(panel<SuitSelectPanel>(), nullptr);
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Treasure, int64_t{4}));
    tapSlot(SlotKind::Treasure, 1);
    SuitUpPanel* up = panel<SuitUpPanel>();
    ASSERT_NE(up, nullptr);
    tapSlot(SlotKind::Treasure, 2);
    EXPECT_EQ(panel<SuitUpPanel>(), up);
    EXPECT_EQ(panelText("panel_qh.lab_curr_level"), "5");

    // A locked socket: the toast, and neither the marker nor the panel changes.
    tapSlot(SlotKind::Gem, 2);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("gem_hole_is_not_unlock"))));
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Treasure, int64_t{2}));
    EXPECT_EQ(panel<SuitUpPanel>(), up);

    // The centre between the slots: no marker, the totals.
    clearToasts();
    tapNode(part("sc_center.img_center_bg"));
    EXPECT_FALSE(view_->markedSlot());
    EXPECT_NE(panel<SuitInfoPanel>(), nullptr);
}

TEST_F(SuitViewTest, SwitchingHerosKeepsTheSelectedKindAndPosition) {
    setPlayer({{"level", 60}});
    open(1);
    // Hero 1's gem: its panel, with the marker placed.
    tapSlot(SlotKind::Gem, 1);
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Gem, int64_t{1}));
    ASSERT_NE(panel<SuitGemInfoPanel>(), nullptr);
    EXPECT_EQ(panel<SuitGemInfoPanel>()->gemId(), Value(7));
    // Hero 3 has no treasure there: the toast, the totals, nothing marked.
    tapNode(view_->heroCell(Value(3)));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("not_equip_suit"))));
    EXPECT_FALSE(view_->markedSlot());
    EXPECT_NE(panel<SuitInfoPanel>(), nullptr);
    clearToasts();

    // A selected slot re-routes: filled on hero 2's position 4 gives the detail, and back on
    // hero 1 the choice.
    tapSlot(SlotKind::Treasure, 4);
    tapNode(view_->heroCell(Value(2)));
    ASSERT_NE(panel<SuitUpPanel>(), nullptr);
    tapNode(view_->heroCell(Value(1)));
    EXPECT_NE(panel<SuitSelectPanel>(), nullptr);
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Treasure, int64_t{4}));
    for (int64_t pos = 1; pos <= 4; ++pos)
        EXPECT_EQ(effect(pos), nullptr) << pos;
}

TEST_F(SuitViewTest, OneClickWearAndUnwearPlayTheirEffectsAndPostOnce) {
    Value actions = makeMap(
        {{"treasure/whileWear", ok(treasures(makeMap({{"4", entry(40004, 5, 1)}}), 4500))},
         {"treasure/unWear",
          makeList({when(makeMap({{"treasureId", 1}}),
                         ok(treasures(makeMap({{"1", entry(40001, 12, 0, 3, makeList({7}))}})))),
                    when(makeMap({{"treasureId", 2}}),
                         ok(treasures(makeMap({{"2", entry(40002, 5, 0, 1)}})))),
                    when(makeMap({{"treasureId", 3}}),
                         ok(treasures(makeMap({{"3", entry(40015, 100, 0)}})))),
                    when(makeMap({{"treasureId", 4}}),
                         ok(treasures(makeMap({{"4", entry(40004, 5, 0)}}), 4000)))})}});
    open(1, actions);
    tapPanel("btn_equip");
    // 40008 and 40012 need more than hero 1's level 30.
    EXPECT_THAT(sent("treasure/whileWear"), ElementsAre(R"({"treasureIds":[4],"heroId":1})"));
    EXPECT_EQ(view_->changes(), (std::map<int64_t, int>{{4, 1}}));
    auto* up = dynamic_cast<engine::SkeletonAnimation*>(effect(4));
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->isVisible());
    EXPECT_EQ(up->getCurrentAnimationName(), "t_up");
    for (int64_t pos = 1; pos <= 3; ++pos)
        EXPECT_EQ(effect(pos), nullptr) << pos;
    EXPECT_THAT(postedOf(suit::kShowCp),
                ElementsAre(R"(suit_view_show_cp {"fromCp":4321,"id":1})"));
    ASSERT_TRUE(shown("btn_unload"));
    EXPECT_FALSE(shown("btn_equip"));

    posted_.clear();
    tapPanel("btn_unload");
    advance(1.0);
    settle();
    EXPECT_EQ(sent("treasure/unWear"),
              (std::vector<std::string>{R"({"treasureId":1})", R"({"treasureId":2})",
                                        R"({"treasureId":3})", R"({"treasureId":4})"}));
    EXPECT_EQ(postedOf(suit::kResetCenter).size(), 1u);
    EXPECT_THAT(postedOf(suit::kShowCp),
                ElementsAre(R"(suit_view_show_cp {"fromCp":4500,"id":1})"));
    for (int64_t pos = 1; pos <= 4; ++pos) {
        auto* out = dynamic_cast<engine::SkeletonAnimation*>(effect(pos));
        ASSERT_NE(out, nullptr) << pos;
        EXPECT_EQ(out->getCurrentAnimationName(), "t_out") << pos;
    }
    // "t_out" hides its effect when it completes.
    advance(1.0);
    EXPECT_FALSE(effect(1)->isVisible());
    EXPECT_TRUE(shown("btn_equip"));
}

TEST_F(SuitViewTest, ARefusalInsideTheUnwearChainKeepsWhatCameOffAndRedraws) {
    Value record = standardRecord();
    record.set("4", entry(40004, 5, 1));
    Value actions = makeMap(
        {{"treasure/unWear",
          makeList(
              {when(makeMap({{"treasureId", 1}}),
                    ok(treasures(makeMap({{"1", entry(40001, 12, 0, 3, makeList({7}))}}), 4000))),
               refused()})}});
    open(1, actions, record);
    ASSERT_TRUE(shown("btn_unload"));
    tapPanel("btn_unload");
    advance(1.0);
    settle();
    EXPECT_EQ(sent("treasure/unWear"),
              (std::vector<std::string>{R"({"treasureId":1})", R"({"treasureId":2})"}));
    clearToasts();
    // Three still worn: the totals offer wear again, the screen shows slot 1 empty.
    EXPECT_TRUE(shown("btn_equip"));
    EXPECT_FALSE(shown("btn_unload"));
    EXPECT_EQ(view_->slot(SlotKind::Treasure, 1).status, Status::CanAdd);
    EXPECT_EQ(postedOf(suit::kResetCenter).size(), 1u);
    EXPECT_EQ(postedOf(suit::kShowCp).size(), 1u);
}

TEST_F(SuitViewTest, TheCombatPowerChangeShowsOnlyForAnotherNumber) {
    open(1);
    const struct {
        Value record;
        bool shows;
    } cases[] = {
        {makeMap({{"fromCp", 4321}}), false},
        {makeMap({{"fromCp", "4000"}}), false},
        {makeTable(), false},
        {Value(4000), false},
        {makeMap({{"fromCp", 4000}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.describe());
        ui_->messageLayer().removeAllChildren();
        message::postMessage(suit::kShowCp, c.record);
        EXPECT_EQ(ui_->messageLayer().getChildByName("nodeZongZL") != nullptr, c.shows);
    }
}

TEST_F(SuitViewTest, ClosingTellsTheHeroScreensInOrder) {
    open(1);
    posted_.clear();
    tapNode(part("btn_end"));
    EXPECT_THAT(posted_, ElementsAre("show_card_info_1", "card_bw_refresh_equip"));
    EXPECT_NE(ui_->getStackTopView(), view_);
}

TEST_F(SuitViewTest, TheChoiceFiltersByQualityAndHidesWornTreasures) {
    Value record = standardRecord();
    record.set("3", entry(40015, 100, 2));
    open(1, makeTable(), record);
    // Position 3: only 40015, worn by hero 2.
    tapSlot(SlotKind::Treasure, 3);
    auto* choice = panel<SuitSelectPanel>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->items().size(), 1u);
    EXPECT_TRUE(shown("panel_content.btn_exchange"));
    EXPECT_FALSE(shown("panel_content.btn_equip"));
    auto* box = dynamic_cast<engine::CheckBox*>(inPanel("panel_content.chk_hide_equip"));
    ASSERT_NE(box, nullptr);
    tapNode(box);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(shown("panel_content.panel_nothing"));
    EXPECT_TRUE(shown("panel_content.chk_hide_equip"));
    EXPECT_TRUE(shown("panel_content.sm_hide_equip_tz"));
    EXPECT_FALSE(shown("panel_content.btn_exchange"));

    // Position 4 by quality: 40016 and 40012 of quality 5, 40004 and 40008 below.
    tapSlot(SlotKind::Treasure, 4);
    ASSERT_EQ(panel<SuitSelectPanel>(), choice);
    EXPECT_EQ(choice->items().size(), 4u);
    // The box is still ticked: the free ones only, free first.
    EXPECT_EQ(choice->chosen(), Value(6));
    tapNode(box);
    choice->pressQuality(
        dynamic_cast<engine::Widget*>(inPanel("panel_content.panel_quality.btn_quality_4")));
    size_t visible = 0;
    for (const auto& item : choice->items())
        visible += item.cell->isVisible() ? 1 : 0;
    EXPECT_EQ(choice->filter(), 4);
    // Re-pointed to another hero at the same position: list and filter stay.
    const auto* first = choice->items().front().cell;
    const std::vector<Value> args{Value(4), Value(3)};
    choice->resetView(args);
    EXPECT_EQ(choice->items().front().cell, first);
    EXPECT_EQ(choice->filter(), 4);
    EXPECT_GT(visible, 0u);
}

TEST_F(SuitViewTest, AChoiceForAPositionWithoutTreasuresShowsNothingToChoose) {
    Value record = standardRecord();
    record.set("3", Value());
    Value trimmed = makeTable();
    record.asTable().forEach([&](const Value& k, const Value& v) {
        if (!deepEquals(k, Value(3))) trimmed.set(k, v);
    });
    open(1, makeTable(), trimmed);
    tapSlot(SlotKind::Treasure, 3);
    ASSERT_NE(panel<SuitSelectPanel>(), nullptr);
    EXPECT_TRUE(shown("panel_content.panel_nothing"));
    EXPECT_FALSE(shown("panel_content.btn_equip"));
    EXPECT_FALSE(shown("panel_content.btn_exchange"));
    EXPECT_FALSE(shown("panel_content.chk_hide_equip"));
}

TEST_F(SuitViewTest, AnExchangeAsksWithBothNamesAndShowsTheChangeFromBeforeIt) {
    Value actions =
        makeMap({{"treasure/unWear", ok(treasures(makeMap({{"8", entry(40004, 2, 0)}}), 4000))},
                 {"treasure/wear", ok(treasures(makeMap({{"8", entry(40004, 2, 1)}}), 4800))}});
    open(1, actions, exchangeRecord());
    tapSlot(SlotKind::Treasure, 4);
    auto* choice = panel<SuitSelectPanel>();
    ASSERT_NE(choice, nullptr);
    // Hero 2's 40004 is the last of the list: the worn ones come after the free.
    ASSERT_EQ(choice->items().back().instanceId, Value(8));
    tapNode(choice->items().back().cell);
    tapPanel("panel_content.btn_exchange");
    MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    const std::string itemName = langtool::getStr(tsv::commonRow("item", 40004).get("itemName"));
    const std::string heroName = uieasy::cardNameText(Value(2)).value_or("?");
    EXPECT_EQ(box->contentText(),
              langtool::formatStr(Value("change_suit_equip_card"), itemName, heroName));
    tapNode(box->btnConfirm());
    advance(1.0);
    settle();
    EXPECT_THAT(sent("treasure/unWear"), ElementsAre(R"({"treasureId":8})"));
    EXPECT_THAT(sent("treasure/wear"), ElementsAre(R"({"treasureId":8,"heroId":1})"));
    EXPECT_THAT(postedOf(suit::kShowCp), ElementsAre(R"(suit_view_show_cp {"fromCp":4321})"));
    EXPECT_THAT(postedOf(suit::kRefreshOneSign).front(), "suit_view_refresh_one_sign 2");
    // Worn now: the detail replaces the choice.
    EXPECT_NE(panel<SuitUpPanel>(), nullptr);
}

TEST_F(SuitViewTest, ARefusedSecondStepOfAnExchangeShowsTheTreasureFree) {
    Value actions =
        makeMap({{"treasure/unWear", ok(treasures(makeMap({{"8", entry(40004, 2, 0)}}), 4000))},
                 {"treasure/wear", refused()}});
    open(1, actions, exchangeRecord());
    tapSlot(SlotKind::Treasure, 4);
    auto* choice = panel<SuitSelectPanel>();
    ASSERT_NE(choice, nullptr);
    tapNode(choice->items().back().cell);
    tapPanel("panel_content.btn_exchange");
    MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    tapNode(box->btnConfirm());
    advance(1.0);
    settle();
    clearToasts();
    ASSERT_EQ(panel<SuitSelectPanel>(), choice);
    bool free = false;
    for (const auto& item : choice->items())
        if (deepEquals(item.instanceId, Value(8))) free = item.wearer == Value(0);
    EXPECT_TRUE(free);
}

TEST_F(SuitViewTest, TheDetailsStarUpTabFollowsTheTreasuresStarRows) {
    open(1);
    tapSlot(SlotKind::Treasure, 3);
    auto* up = panel<SuitUpPanel>();
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(shown("panel_btns.btn_star_up"));
    up->chooseTab(SuitUpPanel::Tab::StarUp);
    EXPECT_FALSE(shown("panel_suit_info"));
    // 40001 has no star rows: no star-up tab, the detail instead.
    tapSlot(SlotKind::Treasure, 1);
    EXPECT_FALSE(shown("panel_btns.btn_star_up"));
    EXPECT_EQ(up->chosenTab(), SuitUpPanel::Tab::Detail);
    EXPECT_TRUE(shown("panel_detail"));
}

TEST_F(SuitViewTest, TheStarUpTipIsAWarningBelowTheNeededLevel) {
    open(1);
    const struct {
        int64_t level;
        int64_t star;
        bool tip;
        int colour;
    } cases[] = {{99, 0, true, 28}, {100, 0, true, 8}, {150, 5, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        setRecord(ModulesRecord::treasureModule,
                  makeMap({{"3", entry(40015, c.level, 1, c.star)}}));
        tapSlot(SlotKind::Treasure, 4);
        tapSlot(SlotKind::Treasure, 3);
        ASSERT_NE(panel<SuitUpPanel>(), nullptr);
        EXPECT_EQ(shown("panel_star_up.lab_tip"), c.tip);
        if (c.tip) {
            auto* tip = dynamic_cast<engine::Text*>(inPanel("panel_star_up.lab_tip"));
            EXPECT_EQ(tip->getTextColor(), uieasy::parts::color4(ui::TEXT_COLOR[c.colour]));
        } else {
            // The highest star: the toast and no request.
            panel<SuitUpPanel>()->starUp();
            EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("treasure_max_star"))));
            EXPECT_THAT(sent("treasure/star"), IsEmpty());
        }
        clearToasts();
    }
}

TEST_F(SuitViewTest, AShortItemSendsNoStarUpAndShowsItsSource) {
    test::StubViews stubs({"common.obtain_way.obtain_way"});
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"50015", 1}})}})}}));
    setPlayer({{"silver", 500000}});
    open(1);
    tapSlot(SlotKind::Treasure, 3);
    panel<SuitUpPanel>()->starUp();
    advance(0.5);
    EXPECT_THAT(sent("treasure/star"), IsEmpty());
    ASSERT_FALSE(stubs.opened().empty());
    EXPECT_EQ(stubs.opened().front().name, "common.obtain_way.obtain_way");
}

TEST_F(SuitViewTest, AStarUpOpensTheResultWithTheEntryFromBeforeIt) {
    test::StubViews stubs({std::string(SuitUpPanel::kStarUpResult)});
    Value actions = makeMap(
        {{"treasure/star", ok(treasures(makeMap({{"3", entry(40015, 100, 1, 1)}}), 5000))}});
    setPlayer({{"silver", 500000}});
    open(1, actions);
    tapSlot(SlotKind::Treasure, 3);
    const Value held = *uieasy::treasureGetOneData(Value(3));
    panel<SuitUpPanel>()->starUp();
    settle();
    EXPECT_TRUE(stubs.opened().empty());
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened().front().args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], Value(3));
    // The merge replaced the entry whole: the one held keeps star 0.
    EXPECT_EQ(args[1].getInt(4), 0);
    EXPECT_EQ(held.getInt(4), 0);
    EXPECT_EQ(uieasy::treasureGetOneData(Value(3))->getInt(4), 1);
    EXPECT_THAT(postedOf(suit::kResetOneSuit).size(), 1u);
}

TEST_F(SuitViewTest, StrengthenStopsAtTheCapOfThePlayersLevel) {
    // Player level 20, strengthen level 2: level 40 may not rise; the tip names level 21.
    setPlayer({{"level", 20}});
    Value record = standardRecord();
    record.set("2", entry(40002, 40, 1));
    Value actions =
        makeMap({{"treasure/strengthen", ok(treasures(makeMap({{"4", entry(40004, 6, 1)}})))}});
    open(1, actions, record);
    tapSlot(SlotKind::Treasure, 2);
    auto* up = panel<SuitUpPanel>();
    ASSERT_NE(up, nullptr);
    engine::Node* tip = inPanel("panel_qh.node_qh_tip")->getChildByName("rich_tip");
    ASSERT_NE(tip, nullptr);
    up->strengthen();
    advance(0.3);
    EXPECT_THAT(toasts(),
                ElementsAre(langtool::getStr(Value("treasure_tip_level_is_not_enought"))));
    EXPECT_THAT(sent("treasure/strengthen"), IsEmpty());
    clearToasts();
    // Level 5 of 40002 at that cap rises, and the screen redraws the slot's icon.
    record.set("2", entry(40002, 5, 1));
    setRecord(ModulesRecord::treasureModule, record);
    tapSlot(SlotKind::Treasure, 4);
    tapSlot(SlotKind::Treasure, 2);
    EXPECT_NE(inPanel("panel_qh.node_qh_tip")->getChildByName("node_cost"), nullptr);
}

TEST_F(SuitViewTest, TakingOffPutsTheChoiceInTheDetailsPlace) {
    Value actions = makeMap(
        {{"treasure/unWear", ok(treasures(makeMap({{"2", entry(40002, 5, 0, 1)}}), 4100))}});
    open(1, actions);
    tapSlot(SlotKind::Treasure, 2);
    ASSERT_NE(panel<SuitUpPanel>(), nullptr);
    tapPanel("panel_detail.btn_unload");
    EXPECT_THAT(sent("treasure/unWear"), ElementsAre(R"({"treasureId":2})"));
    EXPECT_NE(panel<SuitSelectPanel>(), nullptr);
    EXPECT_EQ(view_->slot(SlotKind::Treasure, 2).status, Status::CanAdd);
    EXPECT_EQ(view_->changes(), (std::map<int64_t, int>{{2, 0}}));
    EXPECT_THAT(postedOf(suit::kShowCp), ElementsAre(R"(suit_view_show_cp {"fromCp":4321})"));
    EXPECT_THAT(postedOf(suit::kResetCenter), ElementsAre("reset_suit_view_center 1"));
}

TEST_F(SuitViewTest, TheStarUpResultShowsBothStarsOrClosesWithoutAnEntry) {
    startServer();
    openCity();
    setRecord(ModulesRecord::treasureModule, standardRecord());
    ui_->stackUI(BWStarUpPanel::kViewName, {Value(3)});
    advance(0.3);
    EXPECT_EQ(dynamic_cast<BWStarUpPanel*>(ui_->getStackTopView()), nullptr);

    ui_->stackUI(BWStarUpPanel::kViewName, {Value(3), entry(40015, 100, 1, 0)});
    advance(0.2);
    auto* popup = dynamic_cast<BWStarUpPanel*>(ui_->getStackTopView());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->valuesShown());
    advance(1.5);
    ASSERT_TRUE(popup->valuesShown());
    engine::Node* values = popup->getResourceNode("panel_value");
    auto* now = dynamic_cast<engine::Text*>(values->getChildByName("lab_curr_add"));
    auto* next = dynamic_cast<engine::Text*>(values->getChildByName("lab_next_add"));
    ASSERT_TRUE(now && next);
    EXPECT_NE(now->getString(), next->getString());
    EXPECT_EQ(values->getChildByName("node_stars")->getScale(), 1.5);
}

TEST_F(SuitViewTest, ASyncMessageSelectsTheHeroAndThenTheSlotOrTheSocket) {
    open(1);
    // Position 9 counts as 1; hero 2 wears nothing there: the choice.
    message::postMessage(suit::kSyncSelect, Value(2), Value(9));
    advance(0.3);
    EXPECT_EQ(view_->currentHero(), Value(2));
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Treasure, int64_t{1}));
    EXPECT_NE(panel<SuitSelectPanel>(), nullptr);
    // A hero not in the list selects the first (hero 1, the highest level); with a treasure id
    // the socket.
    message::postMessage(suit::kSyncSelect, Value(77), Value(1), Value(1));
    advance(0.3);
    EXPECT_EQ(view_->currentHero(), Value(1));
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Gem, int64_t{1}));
    // Without a hero id nothing changes.
    message::postMessage(suit::kSyncSelect, Value(), Value(2));
    advance(0.3);
    EXPECT_EQ(view_->markedSlot(), std::pair(SlotKind::Gem, int64_t{1}));
}

}  // namespace
