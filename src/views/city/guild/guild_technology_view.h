#pragma once
// GuildTechnologyView ("city.guild.guild_technology"): the guild's three technology trees. The
// left buttons choose a tree; its header shows the tree level with the guild's contribution
// toward the next one (raised by the head and deputies); its skills stand in lines by the tree
// level that opens them; the detail panel shows the chosen skill's values and raises it.
//
// The levels are re-read from the models after every raise (the reply's merge brings them);
// the screen keeps only the chosen tree, the chosen skill and the lines it built per tree.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_technology_rules.h"

namespace engine {
class Button;
class ImageView;
class LoadingBar;
class Node;
class ScrollView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class GuildTechnologyView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTechnologyView> RESOURCE_FILENAME{"ui_guild_keji_new"};
    static constexpr std::string_view kViewName = "city.guild.guild_technology";
    static constexpr int64_t kTreeCount = 3;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    void selectTree(int64_t tree);
    void selectSkill(int64_t skill);
    void onTreeUp();
    void onFuncUp();
    // Re-reads the levels and redraws the chosen tree, keeping the chosen skill and the scroll.
    void refreshAfterRaise();

    int64_t currentTree() const { return tree_; }
    std::optional<int64_t> currentSkill() const { return skill_; }
    // The node of a listed skill of the chosen tree; null when it is not listed.
    engine::Widget* skillNode(int64_t skill) const;

private:
    struct Line {
        Ref<engine::Widget> panel;
        guild_technology::SkillLine skills;
    };
    // The tree buttons, the header, the lines and the chosen skill of the chosen tree.
    void drawTree();
    void refreshSoon();
    void drawHeader();
    void drawLines();
    void drawDetail();
    std::vector<Line>& linesOf(int64_t tree);
    void playUpdate(engine::Node& on, Ref<engine::SkeletonAnimation>& effect, double scale);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnHelp_ = nullptr;
    std::array<engine::Button*, kTreeCount> treeButtons_{};
    std::array<engine::Text*, kTreeCount> treeLabels_{};
    engine::ImageView* imgTreeIcon_ = nullptr;
    engine::Node* nodeTreeEffect_ = nullptr;
    engine::Text* labTreeName_ = nullptr;
    engine::Text* labTreeLevel_ = nullptr;
    engine::Text* labTreeProgress_ = nullptr;
    engine::LoadingBar* barTree_ = nullptr;
    engine::Button* btnTreeUp_ = nullptr;
    engine::ScrollView* svLines_ = nullptr;
    engine::Widget* lineTemplate_ = nullptr;
    engine::Node* nodeDetailIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labAttrName_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labCurLevel_ = nullptr;
    engine::Text* labNextLevel_ = nullptr;
    engine::Text* labCurValue_ = nullptr;
    engine::Text* labNextValue_ = nullptr;
    engine::Node* imgArrowLevel_ = nullptr;
    engine::Node* imgArrowValue_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Text* labLimit_ = nullptr;
    engine::Button* btnUp_ = nullptr;

    int64_t tree_ = 1;
    std::optional<int64_t> skill_;
    std::map<int64_t, std::vector<Line>> lines_;
    Ref<engine::SkeletonAnimation> treeEffect_;
    Ref<engine::SkeletonAnimation> skillEffect_;
    double lastTreeUp_ = -1;
};
