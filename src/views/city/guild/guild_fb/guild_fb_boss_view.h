#pragma once
// GuildFBBossView ("city.guild.guild_fb.guild_fb_boss", layout "ui_guild_fb_entrance"), stacked
// with (boss hero id, boss id): one boss of the guild's round with its HP, rewards and score,
// the fight (unlocked once the boss before it is dead) and the simulated fight through the hero
// selection, the boss detail, the damage report and the rank rewards. An event record after the
// two arguments is kept first (--open).

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class LoadingBar;
class Text;
class TextField;
class Widget;
}  // namespace engine

class GuildFBBossView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBBossView> RESOURCE_FILENAME{"ui_guild_fb_entrance"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_boss";
    static constexpr std::string_view kSelectView = "common.select_heros.select_heros";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void readData();
    void refreshBossInfo();
    void refreshBottom();
    void fight();
    void simulate();
    void report();

    int64_t round() const { return round_; }
    const Value& boss() const { return boss_; }
    engine::SkeletonAnimation* figure() const;

private:
    void addFigure();
    void fastFight();
    void tick();

    engine::Button* btnEnd_ = nullptr;
    engine::ImageView* imgBg_ = nullptr;
    engine::ImageView* imgName_ = nullptr;
    engine::Widget* panelSpine_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labHp_ = nullptr;
    engine::LoadingBar* barHp_ = nullptr;
    engine::Text* labScore_ = nullptr;
    engine::Node* nodeAllReward_ = nullptr;
    engine::Node* nodeKillReward_ = nullptr;
    engine::Text* labTip_ = nullptr;
    engine::Button* btnBossDetail_ = nullptr;
    engine::Button* btnReport_ = nullptr;
    engine::Button* btnReward_ = nullptr;
    engine::Button* btnSimulate_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Widget* panelTest_ = nullptr;
    engine::Button* btnFastFight_ = nullptr;
    engine::TextField* inputDamage_ = nullptr;
    engine::Node* bottom_ = nullptr;

    int64_t heroId_ = -1;
    int64_t bossId_ = 0;
    int64_t round_ = 1;
    Value boss_;
};
