/*
 * Builds icons for treasures, gems and weapons and inspects the resulting node trees. Each test
 * writes instance rows into tables that the fixture has registered with the player modules, then
 * creates an icon whose details come from such a row. For treasures and gems the count argument
 * carries the instance key, while weapons are found through the sbId option. The same item is also
 * built without a matching instance, to pin down what the icon shows when there is no row to read.
 */
#include "uieasy/item_easy_gear.h"

#include <gtest/gtest.h>

#include <string>

#include "kit_widgets.h"
#include "uieasy/item_easy.h"

namespace {

using namespace uieasy;

constexpr int64_t kTreasure16 = 40013;  // qualification 16, item quality 5
constexpr int64_t kTreasure15 = 40009;  // qualification 15
constexpr int64_t kGemItem = 70012;     // gem quality 2
constexpr int64_t kWeaponItem = 5001;   // weapon 1, quality 3
constexpr std::string_view kLit = "common_icon/xingxing_xiao.astc";

// The tables are registered empty in SetUp and filled later by the tests. That works because
// modules_ refers to the same tables rather than to copies, so a row must be set before the icon
// is built but not before SetUp ends.
class GearIcons : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        modules_.set(22, treasures_);
        modules_.set(44, gems_);
        modules_.set(20, weapons_);
    }
    // For treasures and gems, count is the key of the instance row: Value(1) reads the row stored
    // under 1. The check is an EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value.
    static Ref<engine::Node> icon(int64_t item, const Value& count, const ItemIconParams& p = {}) {
        Ref<engine::Node> node = createItem(Value(item), count, Value(0), p);
        EXPECT_TRUE(node);
        return node;
    }
    // Tells a lit star from an unlit one by its picture alone. The icon must already have a
    // "node_stars" child, since the result of the lookup is used directly.
    static int litStars(const engine::Node& icon) {
        int lit = 0;
        for (const Ref<engine::Node>& s : icon.getChildByName("node_stars")->getChildren())
            lit += engine::inspectNode(*s, "")->picture == kLit;
        return lit;
    }
    Value treasures_ = makeTable();
    Value gems_ = makeTable();
    Value weapons_ = makeTable();
};

TEST_F(GearIcons, TreasureIconsShowLevelStarsSocketAndWearer) {
    // The fields the checks below rely on are level 12, the item id, card 1 as the wearer, 3 lit
    // stars and a filled socket list.
    treasures_.set(1, makeList({12, kTreasure16, 1, 3, makeList({77})}));
    treasures_.set(2, makeList({12, kTreasure15, 0, 3}));
    cards_.set(1, makeMap({{"level", 50}}));

    ItemIconParams p;
    p.renderTag = 40;
    p.showHero = true;
    p.showName = true;
    Ref<engine::Node> worn = icon(kTreasure16, Value(1), p);
    EXPECT_EQ(at(*worn, "img_icon").picture, "treasure_icon/40013.astc");
    // The picture layer draws at the base tag plus 3, here 40 + 3; the first star further down
    // sits at 40 + 25 = 65.
    EXPECT_EQ(at(*worn, "img_icon").drawTag, 43);
    EXPECT_EQ(at(*worn, "lab_level").text, "Lv.12");
    EXPECT_EQ(at(*worn, "lab_level").position, engine::Vec2(112 - 11, 112 - 20));
    // Five star nodes exist whatever the instance has reached; its 3 stars only decide how many
    // use the lit picture.
    EXPECT_EQ(at(*worn, "node_stars").childCount, 5u);
    EXPECT_EQ(litStars(*worn), 3);
    EXPECT_EQ(at(*worn, "node_stars.spStar1").drawTag, 65);
    EXPECT_EQ(at(*worn, "img_gem_masic").picture, "common_icon/gem_xiangqian.astc");
    EXPECT_EQ(at(*worn, "img_bind_bg.lab_bind_name").text, langtool::getStr(Value("card_name_1")));
    EXPECT_EQ(at(*worn, "lab_name_bottom").position.y, -15);
    EXPECT_FALSE(has(*worn, "lab_count"));

    // Qualification 15 never shows stars.
    EXPECT_FALSE(has(*icon(kTreasure15, Value(2)), "node_stars"));

    // No instance: no level, no stars, the empty socket, and still no count.
    Ref<engine::Node> bare = icon(kTreasure16, Value(5));
    EXPECT_FALSE(has(*bare, "lab_level"));
    EXPECT_FALSE(has(*bare, "node_stars"));
    EXPECT_FALSE(has(*bare, "img_bind_bg"));
    EXPECT_EQ(at(*bare, "img_gem_masic").picture, "common_icon/gem_weixiangqian.astc");
    EXPECT_FALSE(has(*bare, "lab_count"));
}

TEST_F(GearIcons, GemIconsShowLevelMarksAndLock) {
    // Five lines beyond the base line; the shipped open levels are 2, 4, 6, 8 and 10.
    Value lines = makeList({makeList({1, 1, 10})});
    // Six lines are appended, one more than the five marks an icon can hold, so the count of 5
    // below also proves the cap.
    for (int64_t n = 1; n <= 6; ++n)
        lines.asTable().append(makeList({3 + n, 3, n, 10, n}));
    // Level 9 lies between the open levels 8 and 10, which leaves the fourth mark open and the
    // fifth closed. The final 1 is what makes the lock sign visible.
    gems_.set(1, makeList({9, 0, 0, 0, kGemItem, lines, 0, 1}));

    ItemIconParams p;
    p.renderTag = 0;
    p.showName = true;
    Ref<engine::Node> gem = icon(kGemItem, Value(1), p);
    EXPECT_EQ(at(*gem, "img_icon").picture, "treasure_icon/gem_2_1.astc");
    EXPECT_EQ(at(*gem, "lab_level").text, "Lv.9");
    EXPECT_TRUE(at(*gem, "img_gem_lock_sign").visible);
    EXPECT_EQ(at(*gem, "lab_name_bottom").text, "Green strength gem");  // "gem_name_2_1"
    // At most five marks; the fifth opens at level 10, so at 9 it shows 0.
    ASSERT_EQ(at(*gem, "img_attr_sign").childCount, 5u);
    // Indexes start at 0: marks[3] is the fourth mark, open since level 8 and showing 4, and
    // marks[4] is the fifth.
    const auto& marks = gem->getChildByName("img_attr_sign")->getChildren();
    EXPECT_EQ(engine::inspectNode(*marks[3], "")->picture, "common_icon/gem_xilian_4.astc");
    EXPECT_EQ(engine::inspectNode(*marks[4], "")->picture, "common_icon/gem_xilian_0.astc");
    EXPECT_EQ(engine::inspectNode(*marks[0], "")->drawTag, 25);

    // Calling the marks again replaces them.
    createEveryGemAttr(gem.get(), Value(1), Value(10));
    // Counted by name over all children, because getChildByName gives a single node and would hide
    // a leftover second one.
    int markNodes = 0;
    for (const Ref<engine::Node>& c : gem->getChildren())
        markNodes += c->getName() == "img_attr_sign";
    EXPECT_EQ(markNodes, 1);

    // No instance: level 0, no marks, the lock hidden, the item's own art.
    Ref<engine::Node> bare = icon(kGemItem, Value(8));
    EXPECT_EQ(at(*bare, "lab_level").text, "Lv.0");
    EXPECT_FALSE(has(*bare, "img_attr_sign"));
    EXPECT_FALSE(at(*bare, "img_gem_lock_sign").visible);
    EXPECT_EQ(at(*bare, "img_icon").picture, "item_icon/70012.astc");
}

TEST_F(GearIcons, WeaponIconsGreyTheirLayersButNotTheirName) {
    // The 7 in this row is the level that ends up as "+7" behind the weapon's name.
    weapons_.set(1, makeList({7}));
    ItemIconParams p;
    p.iconGray = true;
    p.showName = true;
    p.sbId = Value(1);
    Ref<engine::Node> weapon = icon(kWeaponItem, Value(5), p);
    EXPECT_FALSE(has(*weapon, "lab_count"));
    // A non-empty shader name stands for the grey look. The name and its band are checked apart,
    // since they must keep the normal shader.
    for (const char* layer : {"img_bg", "img_icon", "img_frame"})
        EXPECT_NE(at(*weapon, layer).shaderName, "") << layer;
    EXPECT_EQ(at(*weapon, "lab_name_bottom").shaderName, "");
    EXPECT_EQ(at(*weapon, "img_bind_bg").shaderName, "");
    EXPECT_EQ(at(*weapon, "lab_name_bottom").text,
              langtool::getStr(Value("item_name_5001")) + "+7");

    // A weapon the player lacks shows the plain name; a holder gets its band.
    p.sbId = Value(2);
    p.iconGray = false;
    p.holder = "Ann";
    Ref<engine::Node> held = icon(kWeaponItem, Value(0), p);
    EXPECT_EQ(at(*held, "img_icon").shaderName, "");
    // The name and holder labels are found by their text among the direct children. The flag makes
    // the test fail if no child reads "Ann", which the loop alone would pass over.
    bool holderShown = false;
    for (const Ref<engine::Node>& c : held->getChildren()) {
        const auto s = engine::inspectNode(*c, "");
        if (s->text == langtool::getStr(Value("item_name_5001"))) {
            EXPECT_EQ(s->localZOrder, 3);
        }
        if (s->text == "Ann") {
            holderShown = true;
            EXPECT_EQ(s->position.y, 20);
        }
    }
    EXPECT_TRUE(holderShown);
}

}  // namespace
