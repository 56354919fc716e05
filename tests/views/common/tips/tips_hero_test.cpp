/*
 * Checks the hero, talent and skill tips that TipsHero::create builds from a type and a JSON
 * record. The player's heroes come from owned_, which SetUp() puts behind the host's getCard and
 * own() fills, so a test sets ownership before it calls tip(). lines() flattens a skill panel into
 * texts for comparison, while heights are checked against the sizes of the labels inside. Extra
 * skills are written to the tsv tables before the tips that use them are built.
 */
#include "views/common/tips/tips_hero.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "golden_file.h"
#include "log_capture.h"
#include "uieasy/host.h"
#include "views/common/item_widgets_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class HeroTips : public test::ItemWidgetsFixture {
public:
    void SetUp() override {
        ItemWidgetsFixture::SetUp();
        // Copies the current host and replaces getCard alone, so its other callbacks stay as they
        // were after the base SetUp().
        uieasy::Host host = uieasy::host();
        // Reads owned_ at each call, so a test can change it at any time after SetUp().
        host.getCard = [this](const Value& id) -> std::optional<Value> { return owned_.get(id); };
        uieasy::setHost(std::move(host));
    }

    // Owns hero 1 at the star with every skill at the level.
    void own(int64_t star, int64_t level) {
        owned_.set(1, makeMap({{"star", star},
                               {"skills", makeList({level, level, level, level, level})}}));
    }
    static Ref<TipsHero> tip(std::string_view type, const char* json) {
        auto data = jsonDecode(json);
        EXPECT_TRUE(data) << json;
        return TipsHero::create(Value(*ui::TIPS_TYPE.find(type)), data ? *data : Value());
    }
    // The texts of the lines of a skill panel, top to bottom.
    static std::vector<std::string> lines(const Node& tip, std::string_view panel) {
        std::vector<std::string> out;
        const Node* holder = tip.getChildByPath(std::string(panel) + ".node_lines");
        // A missing panel looks the same as one without lines, so the test for unfilled panels
        // checks uiWidget() first.
        if (!holder) return out;
        for (const Ref<Node>& line : holder->getChildren()) {
            const auto state = engine::inspectNode(*line, "");
            // A line without text is given by its node name, as node_combo_line is.
            out.push_back(state && state->text ? *state->text : line->getName());
        }
        return out;
    }
    static void golden(const Node& tip, std::string_view name) {
        test::expectGolden("views/tips", name,
                           jsonEncode(engine::inspectTree(tip), JsonStyle::Pretty) + "\n");
    }

    Value owned_ = makeTable();
};

TEST_F(HeroTips, AHeroCardShowsHeadNameLevelAndItsGrownDescription) {
    Ref<TipsHero> t = tip("hero", R"({"cardId": 1, "quality": 3, "star": 2, "level": 12})");
    ASSERT_NE(t->uiWidget(), nullptr);
    EXPECT_EQ(t->uiWidget()->getName(), "panel_hero");
    EXPECT_EQ(at(*t, "panel_hero.lab_level").text, "Lv. 12");
    EXPECT_EQ(at(*t, "panel_hero.node_icon").childCount, 1u);
    const double desc = at(*t, "panel_hero.node_desc.lab_desc").contentSize.height;
    // The panel is 170 high plus its description, so a text 60 high makes 230.
    EXPECT_DOUBLE_EQ(t->uiWidget()->getContentSize().height, 170 + desc);
    EXPECT_EQ(t->getContentSize(), t->uiWidget()->getContentSize());
    golden(*t, "hero");
    // Without a level the card reads level 1; without a row the panel stays unfilled.
    EXPECT_EQ(at(*tip("hero", R"({"cardId": 1})"), "panel_hero.lab_level").text, "Lv. 1");
    Ref<TipsHero> none = tip("hero", R"({"cardId": 999})");
    EXPECT_EQ(at(*none, "panel_hero.node_icon").childCount, 0u);
    EXPECT_DOUBLE_EQ(none->getContentSize().height, 170);
}

TEST_F(HeroTips, ATalentShowsItsOpeningStarUntilThePlayersStarReachesIt) {
    // Hero 1's talents need stars 2, 5, 6, 7 and 3.
    const struct {
        const char* what;
        int64_t star;  // 0: not owned
        int idx;
        bool tip;
    } cases[] = {
        {"not owned, star 2", 0, 1, true},    {"not owned, star 5", 0, 2, true},
        {"not owned, star 6", 0, 3, true},    {"not owned, star 7", 0, 4, true},
        {"not owned, star 3", 0, 5, true},    {"owned at 5, needs 2", 5, 1, false},
        {"owned at 5, needs 5", 5, 2, false}, {"owned at 5, needs 6", 5, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A hero left over from the case before could hide the opening tip, so each case starts
        // with no hero owned.
        owned_ = makeTable();
        if (c.star) own(c.star, 1);
        const std::string json = R"({"cardId": 1, "idx": )" + std::to_string(c.idx) + "}";
        Ref<TipsHero> t = tip("talent", json.c_str());
        const Node* openTip = t->getChildByPath("panel_talent.node_desc.rich_open_tip");
        // Reaching the star is enough: at star 5 the talent that needs 5 has no opening tip, and
        // the one that needs 6 still has it.
        EXPECT_EQ(openTip != nullptr, c.tip);
        // The opening tip takes its own height and a gap of 5. A description 40 high and a tip 30
        // high make 80 + 40 + 5 + 30 = 155.
        const double used = at(*t, "panel_talent.node_desc.rich_desc").contentSize.height +
                            (openTip ? 5 + openTip->getContentSize().height : 0);
        EXPECT_DOUBLE_EQ(t->uiWidget()->getContentSize().height, 80 + used);
    }
    owned_ = makeTable();
    golden(*tip("talent", R"({"cardId": 1, "idx": 5})"), "talent_not_owned");
    // Missing hero id, talent or row: the panel stays unfilled.
    for (const char* json : {R"({"idx": 1})", R"({"cardId": 1, "idx": 9})", R"({"cardId": 999})"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(at(*tip("talent", json), "panel_talent.node_desc").childCount, 0u);
    }
}

TEST_F(HeroTips, TheFirstSkillWithItsComboPanelStackedUnderIt) {
    own(3, 5);
    Ref<TipsHero> t = tip("skill", R"({"cardId": 1, "index": 1, "isLight": true,
                                       "showSkillName": true})");
    const std::vector<std::string> skill = lines(*t, "panel_skill");
    ASSERT_GE(skill.size(), 5u);
    EXPECT_EQ(skill[0], "Cleaving Strike");
    EXPECT_EQ(skill[1], "Cleaves the nearest enemy.");
    EXPECT_EQ(skill[2], "Physical damage");
    EXPECT_EQ(skill[3], "node_combo_line");
    // "default" damage text, 2.4 is not fixPower: 0 + 12 x 5.
    EXPECT_EQ(skill[4], "Deals 60 extra damage.");
    EXPECT_EQ(lines(*t, "panel_skill_add").front(), "node_combo_line");
    // The two panels: the node is the wider one wide and as high as both, the second raised 5.
    const Node& first = *t->getChildByName("panel_skill");
    const Node& second = *t->getChildByName("panel_skill_add");
    const double h1 = first.getContentSize().height;
    const double h2 = second.getContentSize().height;
    // With panels 300 and 100 high the node is 400 high and the first panel starts at 100. The
    // second would start at 0 and sits at 5 instead.
    EXPECT_DOUBLE_EQ(t->getContentSize().height, h1 + h2);
    EXPECT_DOUBLE_EQ(first.getPositionY(), h2);
    EXPECT_DOUBLE_EQ(second.getPositionY(), 5);
    golden(*t, "skill_slot1_light");
    // Without isLight the combo line shows only in the combo panel.
    Ref<TipsHero> plain = tip("skill", R"({"cardId": 1, "index": 1})");
    // Without showSkillName the name is gone, and without isLight so is node_combo_line, which
    // moves the damage text from index 4 to index 2.
    EXPECT_EQ(lines(*plain, "panel_skill")[2], "Deals 60 extra damage.");
    EXPECT_EQ(lines(*plain, "panel_skill_add").front(), "node_combo_line");
}

TEST_F(HeroTips, TheMasteryBlockAtItsStarAndOneBelow) {
    // Hero 1's mastery is talent 105 (property type 0), needing star 3.
    const struct {
        int64_t star;
        int descColour;
    } cases[] = {{3, 1}, {2, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        own(c.star, 1);
        Ref<TipsHero> t = tip("skill", R"({"cardId": 1, "index": 1})");
        const std::vector<std::string> all = lines(*t, "panel_skill");
        ASSERT_GE(all.size(), 2u);
        // The rich first line: the caption, then the star it needs.
        EXPECT_EQ(all[all.size() - 2], c.star >= 3 ? "TalentUnlocked" : "TalentUnlocks at 3 stars");
        const engine::NodeState desc = at(*t, "panel_skill.node_lines.lab_mastery_desc");
        EXPECT_EQ(desc.text, "Cleaving Strike also hits the enemy behind.");
        const auto* label = dynamic_cast<const engine::Label*>(
            t->getChildByPath("panel_skill.node_lines.lab_mastery_desc"));
        ASSERT_NE(label, nullptr);
        // The description reads the same at both stars, but its colour changes: index 1 when the
        // talent is unlocked and 24 when it is locked.
        EXPECT_EQ(label->getTextColor(), TipsNode::textColour(c.descColour));
    }
}

TEST_F(HeroTips, SkillLinesByLevelAndKind) {
    tsv::data("skill").set(9100, *jsonDecode(R"({"skillType": 2, "skillDamageType": 2,
        "skillName": "skill_name_1200", "skillDesc": "skill_desc_9100", "addPower": 3})"));
    // The three codes are joined with plus signs, and each gives one line. The last digit picks
    // the wording: 2 gives a chance that rises with the level, 1 gives "always hits", and 3 ends
    // in the error text.
    tsv::data("card_string_map")
        .set("skill_eff_9100",
             makeMap({{"en", "skill_common_short_stun2+skill_common_short_shield1+oops3"}}));
    // Without addPower the level adds nothing, so -5 stays -5 at level 3; crit is shown with a
    // percent sign.
    tsv::data("skill").set(9400, *jsonDecode(R"({"skillType": 4, "pSkillType": 9999,
        "skillDesc": "skill_desc_1400", "pSkillEffectArgs": "crit", "fixPower": -5})"));
    // The attribute is the number 7 here, which leaves its name blank but keeps the +2, and is
    // logged.
    tsv::data("skill").set(9401, *jsonDecode(R"({"skillType": 4, "pSkillType": 9999,
        "skillDesc": "skill_desc_1400", "pSkillEffectArgs": 7, "fixPower": 2})"));
    test::LogCapture log;
    const struct {
        const char* what;
        int64_t level;
        // A skillId in the record takes the place of the hero's own skill in that slot, which is
        // how the added skills are reached.
        const char* data;
        // Adjacent literals join into one string, so the long stun text is a single line. In slot
        // 3 a skill at level 1 reads as 21, so the bonus there is 20.
        std::vector<std::string> lines;
    } cases[] = {
        {"passive at level 0: name and description",
         0,
         R"({"cardId": 1, "index": 4, "showSkillName": true})",
         {"Iron Skin", "Hardens the hero's skin."}},
        {"passive at level 3: fix + add x level",
         3,
         R"({"cardId": 1, "index": 4})",
         {"Hardens the hero's skin.", "Passive: Defence +16"}},
        {"a negative percentage",
         3,
         R"({"cardId": 1, "index": 4, "skillId": 9400})",
         {"Hardens the hero's skin.", "Passive: Critical Rate -5%"}},
        {"an attribute that is not a text",
         3,
         R"({"cardId": 1, "index": 4, "skillId": 9401})",
         {"Hardens the hero's skin.", "Passive:  +2"}},
        {"every effect kind",
         2,
         R"({"cardId": 1, "index": 2, "skillId": 9100})",
         {"skill_desc_9100", "Magic damage",
          "A hit may stun the target: the chance rises with the skill level, up to level 2, for "
          "A hit may stun the target",
          "Taking a hit may raise a shield (always hits)", "oops_? 命中数字类型错误"}},
        {"without the player's data: level 0",
         5,
         R"({"cardId": 1, "index": 2, "noUseServerData": true})",
         {"Sweeps the front row.", "Physical damage"}},
        {"slot 3 counts its level bonus",
         1,
         R"({"cardId": 1, "index": 3, "skillId": 9100})",
         {"skill_desc_9100", "Magic damage",
          "A hit may stun the target: the chance rises with the skill level, up to level 21, for "
          "A hit may stun the target",
          "Taking a hit may raise a shield (always hits)", "oops_? 命中数字类型错误"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case with noUseServerData is owned at level 5 as well, yet must come out as level 0.
        own(1, c.level);
        Ref<TipsHero> t = tip("skill", c.data);
        EXPECT_EQ(lines(*t, "panel_skill"), c.lines);
        EXPECT_EQ(t->getContentSize(), t->uiWidget()->getContentSize());
    }
    EXPECT_TRUE(log.contains("skill 9401: pSkillEffectArgs is not a text"));
    own(1, 2);
    golden(*tip("skill", R"({"cardId": 1, "index": 2, "skillId": 9100})"), "skill_effects");
}

TEST_F(HeroTips, SkillRecordsWithoutARowLeaveThePanelUnfilled) {
    for (const char* json :
         {R"({"cardId": 999, "index": 1})", R"({"cardId": 1, "index": 9})",
          R"({"cardId": 1, "index": "one"})", R"({"cardId": 1})", R"({"skillId": 424242})"}) {
        // The records miss in different places: no such hero, no such slot, a slot that is a text,
        // no slot at all, and an unknown skill id.
        SCOPED_TRACE(json);
        for (const char* type : {"skill", "enemySkill"}) {
            Ref<TipsHero> t = tip(type, json);
            ASSERT_NE(t->uiWidget(), nullptr);
            EXPECT_TRUE(lines(*t, t->uiWidget()->getName()).empty());
            EXPECT_EQ(t->getContentSize(), t->uiWidget()->getContentSize());
        }
    }
    // Another type leaves the node empty.
    EXPECT_EQ(tip("item", R"({"cardId": 1})")->uiWidget(), nullptr);
}

TEST_F(HeroTips, AnEnemySkillShowsNameAndDescriptionOnly) {
    // own() fills hero 1 while the tip asks for hero 1901; star 7 and level 10 add no line to it.
    own(7, 10);
    Ref<TipsHero> t = tip("enemySkill", R"({"cardId": 1901, "index": 1, "skillId": 1901100})");
    // The name comes first without showSkillName, which the skill type needs for it.
    EXPECT_EQ(lines(*t, "panel_enemy_skill"),
              (std::vector<std::string>{"Crushing Blow", "Crushes every enemy in reach."}));
    const double two = at(*t, "panel_enemy_skill.node_lines").childCount;
    EXPECT_EQ(two, 2);
    golden(*t, "enemy_skill");
}

}  // namespace
