/*
 * Checks the item detail view as it is opened through the UI stack, from the choice among its four
 * panels to the content, size and animation of the chosen one. Each test calls open() first, since
 * the helpers read the nodes of the view kept in view_. The arguments are an item id, a kind, a
 * further value and a flag that makes the kind override the item's type. Tests that open several
 * views close the stack in between, and those that change stock equipment or weapon rows put the
 * old values back for later reads.
 */
#include "views/common/tips/tips_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "views/common/item_widgets_fixture.h"

namespace {

using engine::Node;

// The names are joined in this order, so two visible panels give a combined name that matches no
// expected value.
constexpr const char* kPanels[] = {"card_tips", "jianghun_tips", "item_tips", "shenbing_tips"};

class ItemDetailView : public test::ItemWidgetsFixture {
public:
    TipsUI& open(ViewArgs args) {
        Ref<ViewBase> v = ui_->stackUI("common.tipsui", std::move(args));
        // The reference keeps the view alive after it has left the stack, so a test can still
        // question it once it is closed. Each call replaces the view held before.
        view_ = Ref<TipsUI>(dynamic_cast<TipsUI*>(v.get()));
        EXPECT_TRUE(view_);
        return *view_;
    }
    Node* node(std::string_view path) const { return view_->getResourceNode(path); }
    std::string text(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(node(path));
        return t ? t->getString() : "<none>";
    }
    std::string picture(std::string_view holder) const {
        Node* h = node(holder);
        auto* image = h ? dynamic_cast<engine::ImageView*>(h->getChildByName("picture")) : nullptr;
        return image ? image->getPictureName() : "<none>";
    }
    std::string shownPanel() const {
        std::string shown;
        for (const char* name : kPanels)
            if (node(name)->isVisible()) shown += name;
        return shown;
    }
    Ref<TipsUI> view_;
};

TEST_F(ItemDetailView, TheItemTypeOrTheExplicitKindChoosesThePanel) {
    // The kind counts only when the fourth argument is true and the kind is in range. Fragments
    // 101 with kind 1 but no flag keep their own panel, and weapon fragments with kind 7 and the
    // flag fall back to theirs.
    const struct {
        const char* what;
        ViewArgs args;
        const char* panel;
    } cases[] = {
        {"a hero", {Value(1)}, "card_tips"},
        {"hero fragments", {Value(101), Value(2)}, "jianghun_tips"},
        {"the kind without its flag", {Value(101), Value(1)}, "jianghun_tips"},
        {"weapon fragments", {Value(5103)}, "shenbing_tips"},
        {"equipment", {Value(201)}, "item_tips"},
        {"any other item", {Value(901)}, "item_tips"},
        {"explicit kind 2 on a hero", {Value(1), Value(2), Value(0), Value(true)}, "jianghun_tips"},
        {"explicit kind 3 on fragments",
         {Value(101), Value(3), Value(0), Value(true)},
         "item_tips"},
        {"explicit kind 1 on weapon fragments",
         {Value(5103), Value(1), Value(0), Value(true)},
         "card_tips"},
        {"an explicit kind out of range",
         {Value(5103), Value(7), Value(0), Value(true)},
         "shenbing_tips"},
        {"an id without a row", {Value(-1)}, ""},
        {"a text id", {Value("abc")}, ""},
        {"no arguments", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.args);
        EXPECT_EQ(shownPanel(), c.panel);
        // An empty expected name stands for no panel, and the view must then report null instead
        // of a hidden panel.
        EXPECT_EQ(view_->getTipsView(), *c.panel ? node(c.panel) : nullptr);
        ui_->closeAllStackUI();
    }
}

TEST_F(ItemDetailView, HeroFragmentsShowTheirHeroCountAndPrice) {
    items_.set(101, 40);
    open({Value(101), Value(2), Value(7)});
    // The name comes from item 1, the hero that fragments 101 belong to, not from the fragments'
    // own row.
    const std::string heroName = langtool::getStr(tsv::commonRow("item", Value(1)).get("itemName"));
    EXPECT_EQ(text("jianghun_tips.name"), heroName);
    EXPECT_EQ(text("jianghun_tips.have_number"), "Owned: 40");
    EXPECT_EQ(text("jianghun_tips.set_money"), "150");
    const Node* have = node("jianghun_tips.have_number");
    // The coin and the price follow the end of the count, which moves with its digits. A count
    // that starts at 100 and is 80 wide puts them at 192 and 206.
    const double end = have->getPositionX() + have->getContentSize().width;
    EXPECT_DOUBLE_EQ(node("jianghun_tips.have_yinbi")->getPositionX(), end + 12);
    EXPECT_DOUBLE_EQ(node("jianghun_tips.set_money")->getPositionX(), end + 26);
    EXPECT_DOUBLE_EQ(node("jianghun_tips.head")->getScale(), 0.75);
    EXPECT_EQ(node("jianghun_tips.head")->getChildrenCount(), 1u);
    EXPECT_EQ(node("jianghun_tips.combo")->getChildrenCount(), 1u);
    EXPECT_EQ(picture("jianghun_tips.skin"), "res/img/card_bag/card_bag_1_0.astc");
    // This panel draws the picture at 0.85, while the card panel draws its own at 0.75.
    EXPECT_DOUBLE_EQ(node("jianghun_tips.skin")->getChildByName("picture")->getScale(), 0.85);
    EXPECT_EQ(text("jianghun_tips.desc"),
              langtool::getStr(tsv::commonRow("card", Value(1)).get("cardDesc")));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(text("jianghun_tips.sm_pvp_jiangli").rfind("Aptitude 1", 0), 0u);
    for (const char* ability : {"live_ability", "output_ability", "auxiliary_ability"}) {
        SCOPED_TRACE(ability);
        EXPECT_GT(node(std::string("jianghun_tips.") + ability)->getChildrenCount(), 0u);
    }
    ui_->closeAllStackUI();

    // Explicit kind 2 draws a hero as its own: no count, no price.
    open({Value(1), Value(2), Value(0), Value(true)});
    EXPECT_EQ(text("jianghun_tips.name"), heroName);
    // The count must be blank here, not "Owned: 0".
    EXPECT_EQ(text("jianghun_tips.have_number"), "");
    EXPECT_EQ(picture("jianghun_tips.skin"), "res/img/card_bag/card_bag_1_0.astc");
}

TEST_F(ItemDetailView, TheHeroCardFallsBackWithoutPictureOrHandbook) {
    open({Value(1)});
    EXPECT_DOUBLE_EQ(node("card_tips.skin")->getChildByName("picture")->getScale(), 0.75);
    ui_->closeAllStackUI();
    // Hero 33 has no picture.
    open({Value(33)});
    // The placeholder replaces only the picture; the ability marks come from other data and must
    // still be there.
    EXPECT_EQ(picture("card_tips.skin"), "3_lingsansucai_yq/weizhi_avatar.astc");
    EXPECT_GT(node("card_tips.live_ability")->getChildrenCount(), 0u);
    ui_->closeAllStackUI();
    // A hero item without a card or handbook row: name and placeholder only.
    itemRow(98, R"({"itemType": 1, "itemName": "item_name_1", "itemQuality": 3})");
    open({Value(98)});
    EXPECT_EQ(shownPanel(), "card_tips");
    // Item 98 has just a type, a name and a quality, so everything drawn from the card or handbook
    // has to stay empty without stopping the view from opening.
    EXPECT_EQ(picture("card_tips.skin"), "3_lingsansucai_yq/weizhi_avatar.astc");
    EXPECT_EQ(node("card_tips.live_ability")->getChildrenCount(), 0u);
    EXPECT_EQ(text("card_tips.desc"), "");
}

TEST_F(ItemDetailView, WeaponFragmentsShowTheirWeaponOnItsPedestal) {
    // The owned count is set before any view opens, so the last part of the test can read it as
    // "Owned: 3".
    items_.set(5103, 3);
    // Qualification 16 selects pedestal 3 and 14 selects pedestal 1. Other values, such as 12 or
    // the text "16", also end at pedestal 1. A nil qualification in a case means that the table's
    // own value is used.
    const struct {
        const char* what;
        int64_t fragment;
        Value qualification;
        const char* pedestal;
        const char* weapon;
    } cases[] = {
        {"qualification 16", 5103, Value(), "shenbing_yq/sb_dizuo3.astc",
         "res/img/new_shenbing/3.astc"},
        {"qualification 14", 5101, Value(), "shenbing_yq/sb_dizuo1.astc",
         "res/img/new_shenbing/1.astc"},
        {"an unknown qualification", 5103, Value(12), "shenbing_yq/sb_dizuo1.astc",
         "res/img/new_shenbing/3.astc"},
        {"a text qualification", 5103, Value("16"), "shenbing_yq/sb_dizuo1.astc",
         "res/img/new_shenbing/3.astc"},
        {"a weapon without picture", 5105, Value(), "shenbing_yq/sb_dizuo1.astc",
         "3_lingsansucai_yq/weizhi_avatar.astc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fragment's attribute1 holds the id of the weapon it builds, and the qualification is
        // read from that weapon's row.
        const Value weaponId = tsv::commonRow("item", Value(c.fragment)).get("attribute1");
        Value weapon = tsv::commonRow("weapon", weaponId);
        const Value kept = weapon.get("weaponQualification");
        // Setting the value on this row changes what the view will read, so it has to happen
        // before the view is opened.
        if (!c.qualification.isNil()) weapon.set("weaponQualification", c.qualification);
        open({Value(c.fragment)});
        auto* pedestal = dynamic_cast<engine::ImageView*>(node("shenbing_tips.img_weapon_dizuo"));
        ASSERT_NE(pedestal, nullptr);
        EXPECT_EQ(pedestal->getPictureName(), c.pedestal);
        EXPECT_EQ(picture("shenbing_tips.node_weapon"), c.weapon);
        // Fragment 5103 is used by several cases, so the old qualification goes back before the
        // next one reads the row.
        weapon.set("weaponQualification", kept);
        ui_->closeAllStackUI();
    }
    open({Value(5103)});
    EXPECT_EQ(text("shenbing_tips.lab_debris_qualif"), "Aptitude 16");
    EXPECT_EQ(text("shenbing_tips.lab_have_num"), "Owned: 3");
    // An item that cannot be sold shows this sentence in the place of the price.
    EXPECT_EQ(text("shenbing_tips.lab_silver_num"), "Cannot be sold.");
    // The rich text is not part of the layout's paths; the view adds it under node_desc, so it is
    // looked up by name.
    const Node* desc = node("shenbing_tips.node_desc")->getChildByName("rich_desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_DOUBLE_EQ(desc->getPositionX(), 130);
    ui_->closeAllStackUI();
    // Weapon 1 is bonded to hero 1.
    open({Value(5101)});
    // The hero's icon and name appear for this weapon because of its bond.
    EXPECT_EQ(node("shenbing_tips.node_hero_icon")->getChildrenCount(), 1u);
    EXPECT_EQ(text("shenbing_tips.lab_hero_name"),
              langtool::getStr(tsv::commonRow("item", Value(1)).get("itemName")));
}

TEST_F(ItemDetailView, EquipmentFillsRowsOfTwoAfterAnEmptyRowAndGrowsPerFurtherRow) {
    // The stock row is kept so that it can be put back at the end of the test.
    const Value row = tsv::commonRow("equip", Value(201));
    // The replacement row starts with every listed attribute at 0, then gets five positive values
    // and a negative one. Only the five may show, so both zero and negative values are covered.
    Value equip = makeTable();
    for (std::string_view attr : ui::ORDER_ATTRS)
        equip.set(Value(attr), Value(0));
    for (const char* attr : {"strength", "hp", "attack", "defence", "dodge"})
        equip.set(attr, Value(5));
    equip.set("magicAttack", Value(-3));
    tsv::common("equip").set(201, equip);
    open({Value(201)});
    auto* list = dynamic_cast<engine::ListView*>(node("item_tips.node_up.lv_attribute"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(node("item_tips.item_desc")->isVisible());
    std::vector<size_t> cells;
    for (engine::Widget* r : list->getItems())
        cells.push_back(r->getChildrenCount());
    // The list starts with an empty row, then the five attributes fill rows of two, two and one.
    EXPECT_EQ(cells, (std::vector<size_t>{0, 2, 2, 1}));
    Node* second = list->getItems()[1];
    // The cells are named by their place in the row and lie 140 apart.
    EXPECT_EQ(second->getChildByName("1")->getPosition(), engine::Vec2(5, 10));
    EXPECT_EQ(second->getChildByName("2")->getPosition(), engine::Vec2(145, 10));
    EXPECT_EQ(dynamic_cast<engine::Text*>(second->getChildByName("1"))->getString(), "Strength+5");
    // Two filled rows fit into the layout's height of 200. The third adds one step of 25, which
    // gives 225.
    EXPECT_EQ(node("item_tips")->getContentSize(), engine::Size(370, 225));
    EXPECT_EQ(list->getContentSize(), engine::Size(308, 95));
    // Positions count from the bottom, so the upper part rises by the same 25 and keeps its
    // distance from the top edge.
    EXPECT_DOUBLE_EQ(node("item_tips.node_up")->getPositionY(), 25);
    ui_->closeAllStackUI();

    // Four attributes fit in the panel as it is.
    equip.set("dodge", Value(0));
    // The table already stored for 201 is changed through equip, so the new view sees four
    // positive attributes. They fill two rows, and the panel stays at 200.
    open({Value(201)});
    EXPECT_EQ(node("item_tips")->getContentSize(), engine::Size(370, 200));
    tsv::common("equip").set(201, row);
}

TEST_F(ItemDetailView, ADescriptionGrowsThePanelPerLineAboveTwo) {
    // A line holds 54 bytes: 108 bytes make 2 lines and one more byte makes 3. Each line above two
    // adds 25, so 200 bytes give 4 lines and a growth of 50. An empty text counts as no line.
    const struct {
        size_t bytes;
        int lines;
        double growth;
    } cases[] = {{0, 0, 0}, {108, 2, 0}, {109, 3, 25}, {200, 4, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string desc(c.bytes, 'a');
        EXPECT_EQ(TipsUI::descLines(desc), c.lines);
        // The row is written again for each case with a description of the tested length, and must
        // be in place before the view opens.
        itemRow(950, (R"({"itemType": 5, "itemName": "x", "itemPrice": 40, "itemDesc": ")" + desc +
                      "\"}")
                         .c_str());
        open({Value(950)});
        EXPECT_EQ(text("item_tips.item_desc"), desc);
        // This item has no attributes to list, so the list is hidden and the description takes its
        // place.
        EXPECT_FALSE(node("item_tips.node_up.lv_attribute")->isVisible());
        EXPECT_DOUBLE_EQ(node("item_tips")->getContentSize().height, 200 + c.growth);
        auto* label = dynamic_cast<engine::Text*>(node("item_tips.item_desc"));
        // The text area grows by the same amount as the panel; otherwise the added lines would
        // have no room.
        EXPECT_EQ(label->getTextAreaSize(), engine::Size(334, 70 + c.growth));
        EXPECT_DOUBLE_EQ(node("item_tips.node_up")->getPositionY(), c.growth);
        // A rebuild runs onCreate again: the panel grows from the layout's size, not twice.
        const Value again[] = {Value(950)};
        view_->onCreate(again);
        EXPECT_DOUBLE_EQ(node("item_tips")->getContentSize().height, 200 + c.growth);
        EXPECT_DOUBLE_EQ(node("item_tips.node_up")->getPositionY(), c.growth);
        EXPECT_EQ(text("item_tips.node_up.money"), "40");
        const Node* money = node("item_tips.node_up.money");
        // The price extends to the left of its position, so the coin is placed by the price's
        // width and a gap of 3. A price at 300 that is 30 wide puts the coin at 267.
        EXPECT_DOUBLE_EQ(node("item_tips.node_up.coin")->getPositionX(),
                         money->getPositionX() - money->getContentSize().width - 3);
        ui_->closeAllStackUI();
    }
}

TEST_F(ItemDetailView, ATapLeavesItOpenAndThePopInBlocksTouchesWhileItRuns) {
    TipsUI& view = open({Value(901)});
    // One tap goes beside the panel and one onto it; neither may close the view.
    tapBackdrop();
    engine::touch::tap(engine::touch::centreOf(*node("item_tips")));
    // Time has to pass before the check, so that a close started by a tap would have taken effect
    // by now.
    advance(0.1);
    EXPECT_TRUE(view.isRunning());
    EXPECT_EQ(view.getParent() != nullptr, true);

    Node* panel = view.getTipsView();
    ASSERT_NE(panel, nullptr);
    // The animation is started by hand here, so its steps can be timed from a known moment,
    // beginning with the panel at scale 0.
    view.doMyEnterAni();
    EXPECT_DOUBLE_EQ(panel->getScale(), 0);
    Node* cover = view.getChildByName("layer_enter_ani");
    ASSERT_NE(cover, nullptr);
    // The cover has to lie above the panel to catch touches, hence the high order.
    EXPECT_EQ(cover->getLocalZOrder(), 999);
    advance(0.15);
    // The panel first overshoots to 1.1 and then settles at 1. The small tolerance allows for
    // rounding in the summed time steps.
    EXPECT_NEAR(panel->getScale(), 1.1, 1e-6);
    // The cover must still be there halfway, as the panel is not yet at its final size.
    EXPECT_NE(view.getChildByName("layer_enter_ani"), nullptr);
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 1, 1e-6);
    // The cover goes only after the scaling has finished, so a little more time is needed before
    // it is gone.
    advance(0.02);
    EXPECT_EQ(view.getChildByName("layer_enter_ani"), nullptr);
    // The opener closes it.
    view.onClose();
    advance(0.05);
    // The test still holds the view through view_, so its parent can be read after the close has
    // removed it from the scene.
    EXPECT_EQ(view.getParent(), nullptr);
}

}  // namespace
