#include "views/common/tips/tips_other.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "golden_file.h"
#include "views/common/item_widgets_fixture.h"

namespace {

using engine::Node;

class WeaponSkillTip : public test::ItemWidgetsFixture {
public:
    // Weapon 1 (skill 1: levels 1 to 3 opening at 10, 20 and 30) at the level; nothing owned
    // for a negative level.
    Ref<TipsOther> tip(int64_t level) {
        modules_ = makeTable();
        if (level >= 0) modules_.set(20, makeMap({{1, makeList({level})}}));
        return TipsOther::create(Value(*ui::TIPS_TYPE.find("SBSkill")), makeMap({{"id", 1}}));
    }
    static engine::Color4B colour(const Node& tip, std::string_view path) {
        const auto* text = dynamic_cast<const engine::Text*>(tip.getChildByPath(path));
        return text ? text->getTextColor() : engine::Color4B{};
    }
};

TEST_F(WeaponSkillTip, TheLevelInForceIsTheHighestOpenOne) {
    const struct {
        int64_t weaponLevel;
        int lit;  // 0: none
        bool notes[3];
    } cases[] = {
        {-1, 0, {true, true, true}},   {0, 0, {true, true, true}},
        {9, 0, {true, true, true}},    {10, 1, {false, true, true}},
        {25, 2, {false, false, true}}, {40, 3, {false, false, false}},
    };
    const engine::Color4B lit = TipsNode::textColour(TipsOther::kInForceColour);
    const engine::Color4B grey = TipsNode::textColour(TipsOther::kGreyColour);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weaponLevel);
        Ref<TipsOther> t = tip(c.weaponLevel);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const std::string block = "panel_sb_skill.panel_" + std::to_string(k);
            EXPECT_EQ(at(*t, block + ".lab_name").text,
                      "Sage's Focus Lv." + std::to_string(k));
            EXPECT_EQ(at(*t, block + ".lab_not_active_tip").visible, c.notes[k - 1]);
            EXPECT_EQ(at(*t, block + ".lab_not_active_tip").text,
                      "Opens at weapon level " + std::to_string(10 * k));
            EXPECT_EQ(colour(*t, block + ".lab_name"), k == c.lit ? lit : grey);
            EXPECT_EQ(colour(*t, block + ".lab_detail") == grey, k != c.lit);
        }
    }
}

TEST_F(WeaponSkillTip, TheBlocksStackDownAndThePanelHoldsThemAll) {
    Ref<TipsOther> t = tip(25);
    const Node& panel = *t->uiWidget();
    const double detail = at(*t, "panel_sb_skill.panel_1.lab_detail").contentSize.height;
    const double block = 100 + detail + 5;
    for (int k = 1; k <= 3; ++k) {
        const engine::NodeState b = at(*t, "panel_sb_skill.panel_" + std::to_string(k));
        EXPECT_DOUBLE_EQ(b.contentSize.height, block);
        EXPECT_DOUBLE_EQ(b.position.y, 10 + block * (3 - k));
    }
    EXPECT_DOUBLE_EQ(panel.getContentSize().height, 120 + detail + 5 + 2 * block);
    EXPECT_EQ(t->getContentSize(), panel.getContentSize());
    EXPECT_EQ(at(*t, "panel_sb_skill.img_bg").contentSize, panel.getContentSize());
    test::expectGolden("views/tips", "weapon_skill_level_25",
                       jsonEncode(engine::inspectTree(*t), JsonStyle::Pretty) + "\n");
}

TEST_F(WeaponSkillTip, AWeaponWithoutASkillLeavesThePanelUnfilled) {
    for (const char* json : {R"({"id": 99})", R"({"id": "one"})", "{}", "[]"}) {
        SCOPED_TRACE(json);
        Ref<TipsOther> t =
            TipsOther::create(Value(*ui::TIPS_TYPE.find("SBSkill")), *jsonDecode(json));
        ASSERT_NE(t->uiWidget(), nullptr);
        EXPECT_EQ(at(*t, "panel_sb_skill.panel_1.lab_name").text, "");
        EXPECT_EQ(t->getChildByPath("panel_sb_skill.panel_2"), nullptr);
    }
    EXPECT_EQ(TipsOther::create(Value(*ui::TIPS_TYPE.find("gem")), makeTable())->uiWidget(),
              nullptr);
}

}  // namespace
