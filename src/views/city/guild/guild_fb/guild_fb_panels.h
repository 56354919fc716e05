#pragma once
// The guild boss event's five panels: the boss detail (story, traits and skills), the kill log
// of the guild's defeated bosses, the damage report of one boss, the rank rewards, and the
// event's popup of the start-up chain.

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

// "city.guild.guild_fb.guild_fb_boss_detail", stacked with the boss hero id.
class GuildFBBossDetailPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBBossDetailPanel> RESOURCE_FILENAME{"ui_guild_fb_guaishou"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_boss_detail";
    static constexpr std::string_view kPlaceholder = "3_lingsansucai_yq/weizhi_avatar.astc";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

private:
    engine::Button* btnClose_ = nullptr;
    engine::ImageView* imgBg_ = nullptr;
    engine::Text* labStory_ = nullptr;
    engine::Text* labDetail_ = nullptr;
    engine::Widget* panelSkill_ = nullptr;
};

// "city.guild.guild_fb.guild_fb_crusade_info", stacked with the kill log reply {logs}.
class GuildFBCrusadeInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBCrusadeInfoPanel> RESOURCE_FILENAME{
        "ui_guild_fb_taofaxinxi"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_crusade_info";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void openReport(int64_t round, int64_t bossId);

private:
    engine::Button* btnClose_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* templateRound_ = nullptr;
    engine::Widget* templateRecord_ = nullptr;
};

// "city.guild.guild_fb.guild_fb_damage_report", stacked with (boss hero id, boss id, round,
// the ranking reply).
class GuildFBDamageReportPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBDamageReportPanel> RESOURCE_FILENAME{
        "ui_guild_fb_shanghaibaogao"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_damage_report";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

private:
    engine::Button* btnClose_ = nullptr;
    engine::ImageView* imgName_ = nullptr;
    engine::Node* nodeBoss_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* templateRecord_ = nullptr;
};

// "city.guild.guild_fb.guild_fb_reward", stacked with the flag: true for the guild table.
class GuildFBRewardPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBRewardPanel> RESOURCE_FILENAME{
        "ui_guild_fb_paimingjiangli"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_reward";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

private:
    engine::Button* btnClose_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Text* labPs_ = nullptr;
    engine::Widget* templateRecord_ = nullptr;
};

// "city.guild.guild_fb.guild_fb_popup": the event's promotion in the start-up popup chain.
class GuildFBPopupPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBPopupPanel> RESOURCE_FILENAME{"ui_guild_fb_popup"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb_popup";
    static constexpr double kEnterDelay = 0.3;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void close(bool go);

private:
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGo_ = nullptr;
    bool closed_ = false;
};
