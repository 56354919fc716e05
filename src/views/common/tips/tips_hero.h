#pragma once
// TipsHero: the hero tips node ("views.common.tips.tips_hero"), cut from "ui_tips_hero", for the
// tips types hero, talent, skill and enemySkill:
//
//   hero        "panel_hero"        head, name in its quality colour, level, description
//   talent      "panel_talent"      the talent's effect, and its star to open it when not reached
//   skill       "panel_skill"       name, description, damage type or passive line, damage and
//                                   effect lines by level, mastery; slot 1 adds "panel_skill_add"
//                                   with the hero's combos, stacked under the skill panel
//   enemySkill  "panel_enemy_skill" name and description
//
// The skill panels keep their width and take the height of their lines plus the margin; the
// panels that grow with a text move their content up by as much. Missing rows leave the panel
// empty; design cells of the wrong kind read as absent, with a log line.

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsHero final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_hero";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_hero";

    static constexpr double kInset = 50;
    static constexpr double kLineGap = 8;
    static constexpr double kFontSize = 32;
    static constexpr double kWrapWidth = 490;
    static constexpr double kLineHeight = 40;
    static constexpr double kMargin = 89;
    static constexpr double kTalentFontSize = 18;
    static constexpr double kTalentWidth = 285;
    static constexpr double kHeroDescFontSize = 30;
    static constexpr double kHeadScale = 0.75;
    static constexpr double kComboScale = 0.85;
    static constexpr double kPanelRaise = 5;

    static Ref<TipsHero> create(const Value& type, const Value& data);
    const char* typeName() const override { return "TipsHero"; }

    void initHero(const Value& data);
    void initTalent(const Value& data);
    void initSkill(const Value& data);
    void initEnemySkill(const Value& data);
    // The combo panel under the first skill's tip.
    void showDZDetail(const Value& data);

    // The combo line: the caption "skill_attribute_title" and the hero's combo badges after it;
    // its height is the caption's less 4.
    struct ComboLine {
        Ref<engine::Node> node;
        double height = 0;
    };
    static ComboLine createSkillAndCombo(const Value& heroId);
    // One skill line: size 32, wrapped at 490, 40 apart, anchored at its top left.
    static Ref<engine::Label> createSkillLab(std::string_view text, int colour = 8);
    // The node takes the widest panel's width and the panels' summed height; the panels stack
    // from the top in order, centred across, the k-th raised 5 x k.
    void setItemSizeAndPosForChildren(const std::vector<engine::Node*>& panels);

    // The skill id the record names: `skillId`, else the hero's skill of slot `index`; nil when
    // neither.
    static Value skillIdOf(const Value& data);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;

private:
    struct Line {
        Ref<engine::Node> node;
        double height = 0;
        double gapAbove = 0;  // beyond the line gap
    };
    // Stacks the lines into the panel's "node_lines" from the top and sizes the panel to them.
    static void layLines(engine::Node& panel, const std::vector<Line>& lines);
    static Line textLine(std::string_view text, int colour, double gapAbove = 0);
    std::vector<Line> effectLines(const Value& row, double level, const Value& slot) const;
    std::vector<Line> masteryLines(const Value& heroId, double star) const;
};
