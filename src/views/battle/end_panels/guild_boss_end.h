#pragma once
// GuildbossEndPanel: the result panel "battle.end_panels.guild_boss_end" of a guild boss battle
// (a simulated one too), stacked by the battle view with (resultData, battleData, preData,
// reply). A staged timeline shows the boss standing or fallen, the damage dealt, the boss's hit
// points left, the score and the damage as a share of the boss's hit points; the back button
// takes the player to the city and posts "onDungeonEnd", the statistics button opens the
// statistics overlay over the panel.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"
#include "views/battle/end_panels/normal_end.h"

namespace endpanel {

// What the panel derives from its arguments. Values that are absent or not finite numbers take
// their defaults; a boss whose hit points are 0 or less counts 1, so no share divides by zero.
struct GuildBossValues {
    Value bossId;  // nil without a monster in round1Monsters
    double scoreRate = 1;
    double bossHp = 1;
    double hpLeft = 0;
    double totalDamage = 0;
};
GuildBossValues guildBossValues(const Value& resultData, const Value& battleData);

// The card id of the first monster of a monster list in any of its shapes (an entry, a list of
// entries, a list of lists); nil for none.
Value firstMonsterId(const Value& monsters);

// Side 1's entry of `totalDamage` in the end information's `records`; 0 when absent.
double sideOneDamage(const Value& resultData);

// floor(damage x 10000 / hp) / 100 followed by "%", in the shortest form.
std::string damageShareText(double damage, double hp);
// floor(left x 1000 / hp) / 10: the hit-point bar's percent.
double hpBarPercent(double left, double hp);

// The guild boss timeline (the same for victory and defeat).
std::vector<Step> guildBossSteps();

}  // namespace endpanel

class GuildbossEndPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildbossEndPanel> RESOURCE_FILENAME{"ui_battle_result_guild_fb"};
    static constexpr std::string_view kViewName = "battle.end_panels.guild_boss_end";
    static constexpr double kRise = 225;
    static constexpr double kRiseScale = 0.7;
    static constexpr double kHeadScale = 0.8;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;
    // Until the leave controls have faded in.
    bool isOpening() const override { return !opened_; }

    // The way back to the city, posting "onDungeonEnd" there. Once.
    void backToCity();
    // The statistics overlay over this panel (its screen's toast while it is not built).
    void openStats();

    const endpanel::GuildBossValues& values() const { return values_; }
    const std::vector<std::pair<std::string, double>>& stepLog() const { return stepLog_; }
    // The boss figure, null when there is none (yet).
    engine::Node* bossFigure() const { return figure_; }

private:
    void runStep(std::string_view name);
    void showSpotlight();
    void showGlow();
    void showHalo();
    void rise();
    void showBoss();
    void showDamage();
    void showHp();
    void showScore();
    void showLeaveControls();
    void setText(std::string_view path, const std::string& text);

    Value resultData_;
    Value battleData_;
    Value preData_;
    Value reply_;
    bool win_ = false;
    int64_t star_ = 0;
    bool leaving_ = false;
    bool opened_ = false;
    double elapsed_ = 0;
    endpanel::GuildBossValues values_;
    std::vector<std::pair<std::string, double>> stepLog_;

    engine::Node* node1_ = nullptr;
    engine::Node* node2_ = nullptr;
    engine::Node* node3_ = nullptr;
    engine::Node* node4_ = nullptr;
    engine::Node* nodeParent_ = nullptr;
    engine::Node* spotlight_ = nullptr;
    engine::Node* halo_ = nullptr;
    engine::Node* panelHeros_ = nullptr;
    engine::Node* panelDmg_ = nullptr;
    engine::Node* hpPart_ = nullptr;
    engine::Node* panelShow_ = nullptr;
    engine::Node* nodeBack_ = nullptr;
    engine::Widget* back_ = nullptr;
    engine::Widget* stats_ = nullptr;
    engine::Node* figure_ = nullptr;
};
