/*
 * Checks the tip that lists a weapon's skill levels and the tip that shows a gem's name and
 * attributes. Each test writes the player's records into modules_ before creating a tip, since the
 * tip is filled from them, and then reads the panel's nodes by path. Direct checks cover colours,
 * notes and positions, while golden files hold the whole node tree for one filled example of each
 * tip. Records that lead to no data must still give a loaded but unfilled panel.
 */
#include "views/common/tips/tips_other.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "golden_file.h"
#include "views/common/item_widgets_fixture.h"
#include "views/common/tips/tips_gem_suit.h"

namespace {

using engine::Node;

class WeaponSkillTip : public test::ItemWidgetsFixture {
public:
    // Weapon 1 (skill 1: levels 1 to 3 opening at 10, 20 and 30) at the level; nothing owned
    // for a negative level.
    Ref<TipsOther> tip(int64_t level) {
        // A fresh table for each call keeps the level of an earlier case from leaking into the
        // next one.
        modules_ = makeTable();
        // The level is the first entry of weapon 1's record under key 20. Level 0 still writes a
        // record, so it is a different case from a weapon that is not owned.
        if (level >= 0) modules_.set(20, makeMap({{1, makeList({level})}}));
        return TipsOther::create(Value(*ui::TIPS_TYPE.find("SBSkill")), makeMap({{"id", 1}}));
    }
    static engine::Color4B colour(const Node& tip, std::string_view path) {
        // The cast gives null both for a path that leads nowhere and for a node that is no Text;
        // the default colour is returned then.
        const auto* text = dynamic_cast<const engine::Text*>(tip.getChildByPath(path));
        return text ? text->getTextColor() : engine::Color4B{};
    }
};

TEST_F(WeaponSkillTip, TheLevelInForceIsTheHighestOpenOne) {
    // Note k is visible while the weapon is below level 10 * k. At 25 the levels opening at 10 and
    // 20 are reached and 30 is not, so block 2 is lit and only the third note shows. The case 10
    // fixes that the opening level itself counts.
    const struct {
        int64_t weaponLevel;
        int lit;  // 0: none
        bool notes[3];
    } cases[] = {
        {-1, 0, {true, true, true}},  {0, 0, {true, true, true}},    {9, 0, {true, true, true}},
        {10, 1, {false, true, true}}, {25, 2, {false, false, true}}, {40, 3, {false, false, false}},
    };
    // The constants are converted to the engine colour that the text nodes return, so the two can
    // be compared directly.
    const engine::Color4B lit = TipsNode::textColour(TipsOther::kInForceColour);
    const engine::Color4B grey = TipsNode::textColour(TipsOther::kGreyColour);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weaponLevel);
        Ref<TipsOther> t = tip(c.weaponLevel);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const std::string block = "panel_sb_skill.panel_" + std::to_string(k);
            EXPECT_EQ(at(*t, block + ".lab_name").text, "Sage's Focus Lv." + std::to_string(k));
            EXPECT_EQ(at(*t, block + ".lab_not_active_tip").visible, c.notes[k - 1]);
            EXPECT_EQ(at(*t, block + ".lab_not_active_tip").text,
                      "Opens at weapon level " + std::to_string(10 * k));
            // Only the highest open level is lit: at 25 the first level is open too, yet its name
            // is grey. When lit is 0 no k matches and all three are grey.
            EXPECT_EQ(colour(*t, block + ".lab_name"), k == c.lit ? lit : grey);
            // The detail text of the lit block only has to differ from grey; its exact colour is
            // left open here.
            EXPECT_EQ(colour(*t, block + ".lab_detail") == grey, k != c.lit);
        }
    }
}

TEST_F(WeaponSkillTip, TheBlocksStackDownAndThePanelHoldsThemAll) {
    Ref<TipsOther> t = tip(25);
    const Node& panel = *t->uiWidget();
    // The detail height of the first block is used for all three, so the sums below hold only
    // while the details wrap to equal heights.
    const double detail = at(*t, "panel_sb_skill.panel_1.lab_detail").contentSize.height;
    const double block = 100 + detail + 5;
    for (int k = 1; k <= 3; ++k) {
        const engine::NodeState b = at(*t, "panel_sb_skill.panel_" + std::to_string(k));
        EXPECT_DOUBLE_EQ(b.contentSize.height, block);
        // Positions count from the bottom, so the first block is the highest. With details 45 high
        // a block is 150, and the blocks lie at 310, 160 and 10.
        EXPECT_DOUBLE_EQ(b.position.y, 10 + block * (3 - k));
    }
    // The first block's growth is added to the layout's 120, then two more blocks follow: 120 + 45
    // + 5 + 300 = 470 in the same example.
    EXPECT_DOUBLE_EQ(panel.getContentSize().height, 120 + detail + 5 + 2 * block);
    EXPECT_EQ(t->getContentSize(), panel.getContentSize());
    EXPECT_EQ(at(*t, "panel_sb_skill.img_bg").contentSize, panel.getContentSize());
    test::expectGolden("views/tips", "weapon_skill_level_25",
                       jsonEncode(engine::inspectTree(*t), JsonStyle::Pretty) + "\n");
}

TEST_F(WeaponSkillTip, AWeaponWithoutASkillLeavesThePanelUnfilled) {
    // These are an id without a weapon, an id in text, no id, and a list where a map is expected.
    for (const char* json : {R"({"id": 99})", R"({"id": "one"})", "{}", "[]"}) {
        SCOPED_TRACE(json);
        Ref<TipsOther> t =
            TipsOther::create(Value(*ui::TIPS_TYPE.find("SBSkill")), *jsonDecode(json));
        ASSERT_NE(t->uiWidget(), nullptr);
        EXPECT_EQ(at(*t, "panel_sb_skill.panel_1.lab_name").text, "");
        // The first block comes with the layout and the others are added on filling, so a second
        // block would mean that the filling had started.
        EXPECT_EQ(t->getChildByPath("panel_sb_skill.panel_2"), nullptr);
    }
    // This class has no panel for the gem type, which TipsGem handles, so nothing is loaded.
    EXPECT_EQ(TipsOther::create(Value(*ui::TIPS_TYPE.find("gem")), makeTable())->uiWidget(),
              nullptr);
}

class GemTip : public test::ItemWidgetsFixture {
public:
    // A gem line {type, kind, value, max, quality}.
    static Value line(int64_t type, int64_t kind, double value, double max, int64_t quality = 0) {
        Value l = makeList({type, kind, value, max});
        // A quality of 0 is left out altogether, which gives a list of four entries instead of
        // five.
        if (quality) l.asTable().append(Value(quality));
        return l;
    }
    static Ref<TipsGem> tip(const Value& data) {
        return TipsGem::create(Value(*ui::TIPS_TYPE.find("gem")), data);
    }
};

TEST_F(GemTip, AGemShowsItsNameAndAttributeLines) {
    Value lines = makeList({line(1, 1, 10.7, 20), line(4, 1, 30, 60)});
    // With n = 3 this appends {8, 3, 3, 30, 4}. Five such lines and the two of kind 1 match the
    // highest label numbers checked below.
    for (int64_t n = 1; n <= 5; ++n)
        lines.asTable().append(line(5 + n, 3, n, 10 * n, n + 1));
    Value gems = makeTable();
    // The fifth entry is the gem's item id and the sixth its attribute lines; record 8 stops
    // before both.
    gems.set(7, makeList({3, 0, 0, 0, 70012, lines, 0}));
    gems.set(8, makeList({3, 0, 0, 0}));  // no item id
    modules_.set(44, gems);
    Ref<TipsGem> t = tip(makeMap({{"itemId", 70012}, {"gemId", 7}}));
    EXPECT_FALSE(at(*t, "panel_gem.lab_name").text.value_or("").empty());
    EXPECT_EQ(at(*t, "panel_gem.node_icon").childCount, 1u);
    EXPECT_EQ(at(*t, "panel_gem.img_bg").picture,
              "3_lingsansucai_yq/tips_bj_" +
                  std::to_string(tsv::commonRow("item", Value(70012)).getInt("itemQuality")) +
                  ".astc");
    // These labels only need to be filled; their exact texts are held by the golden file.
    for (const char* label :
         {"node_base.lab_name_1", "node_base.lab_value_2", "node_xl.lab_1", "node_xl.lab_5"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(at(*t, std::string("panel_gem.") + label).text.value_or("").empty());
    }
    test::expectGolden("views/tips", "gem",
                       jsonEncode(engine::inspectTree(*t), JsonStyle::Pretty) + "\n");
    // A record without an item row, an instance or the instance's item stays unfilled.
    for (const Value& data : {makeMap({{"gemId", 7}}), makeMap({{"itemId", 70012}}),
                              makeMap({{"itemId", 70012}, {"gemId", 99}}),
                              makeMap({{"itemId", 70012}, {"gemId", 8}}), Value()}) {
        SCOPED_TRACE(data.describe());
        Ref<TipsGem> none = tip(data);
        // The panel has to load even without data, because the checks below read its empty nodes.
        ASSERT_NE(none->uiWidget(), nullptr);
        EXPECT_EQ(at(*none, "panel_gem.node_icon").childCount, 0u);
        EXPECT_EQ(at(*none, "panel_gem.lab_name").text.value_or(""), "");
    }
}

}  // namespace
