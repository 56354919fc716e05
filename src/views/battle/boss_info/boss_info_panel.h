#pragma once
// BossInfoPanel: the boss introduction "battle.boss_info" (layout "ui_boss_info"). The battle
// view pauses the battle and adds the panel to its UI layer with (battle view, card id); the
// panel presents the hero (figure, name, aptitude, role, introduction, main skill) on a timed
// opening and its OK button removes it and resumes the battle.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Text;
class Widget;
}  // namespace engine

namespace bossinfo {

// The hero a stage introduces: the whole `new_card` of its `instance_info` row; nothing without
// a row or with a value that is not a whole number.
std::optional<int64_t> newCardOf(const Value& sceneId);
// The main skill of a hero row: the second id of the first list of its `skills`, in any of the
// shapes checkTable2Data reads; nil when there is none.
Value mainSkillOf(const Value& cardRow);
// The aptitude stamp picture of a star-1 qualification, or the placeholder when it is missing.
std::string stampPicture(const Value& qualification);

}  // namespace bossinfo

class BossInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<BossInfoPanel> RESOURCE_FILENAME{"ui_boss_info"};
    static constexpr std::string_view kViewName = "battle.boss_info";
    static constexpr double kLineSpeed = 0.4;
    static constexpr double kLabSpeed = 0.5;
    static constexpr double kHeroScale = 1.6;

    // The steps of the opening as they ran, with the seconds since the opening.
    const std::vector<std::pair<std::string, double>>& stepLog() const { return stepLog_; }
    // False when the hero lacked its rows and only the bare layout shows.
    bool filled() const { return filled_; }

    void bindNodes() override;
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;
    void onClose() override;

private:
    void showViewEx();
    void showTextEx();
    void runStep(const std::string& name);
    void showLines();
    void showTexts();
    void showStamp();
    void fillTexts();
    void fillSkill();

    WeakRef<ViewBase> battleView_;
    Value cardId_;
    Value cardRow_;
    bool filled_ = false;
    bool closed_ = false;
    double elapsed_ = 0;
    std::vector<std::pair<std::string, double>> stepLog_;

    engine::Node* title_ = nullptr;
    engine::Node* nodeHero_ = nullptr;
    engine::Node* nodeDizuo_ = nullptr;
    engine::Node* nodeZizhi_ = nullptr;
    engine::Node* node4_ = nullptr;
    engine::Node* node5_ = nullptr;
    engine::Node* node6_ = nullptr;
    engine::Node* leftLine_ = nullptr;
    engine::Widget* btnOk_ = nullptr;
    Ref<engine::Node> stamp_;
    Ref<engine::Node> shade_;
};
