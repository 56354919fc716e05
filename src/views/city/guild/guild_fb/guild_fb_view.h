#pragma once
// GuildFBView ("city.guild.guild_fb.guild_fb", layout "ui_guild_fb"), the guild boss event's
// main screen: the five bosses of the guild's round (the lookup round of guild record 12's
// roundId), their HP and states, the event's time, the guild's rank, the player's challenges
// and stamina, and the guild's recent battles. Once a second it follows the records; after a
// battle the rebuilt screen fetches the event again and posts "guild_fb_data_update". Stacked by
// the entry without arguments; an event record as the first argument is kept first (--open).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_fb/guild_fb_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace engine

class GuildFBView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildFBView> RESOURCE_FILENAME{"ui_guild_fb"};
    static constexpr std::string_view kViewName = "city.guild.guild_fb.guild_fb";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onRebuild() override;

    // Re-reads the round, the cached event data and the round's bosses.
    void readData();
    void refreshBossStates();
    void refreshRank();
    void refreshBottom();
    void checkRecord();
    void rebuildRecord();
    void toggleRecord();
    void tick();

    int64_t round() const { return round_; }
    bool recordExpanded() const { return expanded_; }
    engine::SkeletonAnimation* figure(int slot) const;

private:
    struct Slot {
        engine::Widget* node = nullptr;
        engine::ImageView* name = nullptr;
        engine::LoadingBar* bar = nullptr;
        engine::ImageView* fucked = nullptr;
    };
    void buildSlots();
    void addFigure(int slot);
    void openKillLog();
    void onStatusPush();

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Button* btnKillLog_ = nullptr;
    engine::Button* btnReward_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Text* labCrusadeTip_ = nullptr;
    engine::Text* labMyRank_ = nullptr;
    engine::ImageView* imgNoRank_ = nullptr;
    engine::Widget* panelRecord_ = nullptr;
    engine::ListView* listRecord_ = nullptr;
    engine::Widget* panelTouch_ = nullptr;
    engine::Text* recordTitle_ = nullptr;
    engine::Button* btnExtend_ = nullptr;
    engine::Widget* templateRecord_ = nullptr;
    engine::Node* bottom_ = nullptr;
    std::array<Slot, guild_fb::kCount> slots_{};

    int64_t round_ = 0;
    Value data_;
    Value bosses_;
    bool expanded_ = false;
    double touchLayoutY_ = 0;
    double titleLayoutY_ = 0;
    std::optional<double> recordTime_;
};
