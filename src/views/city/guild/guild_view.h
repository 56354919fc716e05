#pragma once
// GuildView ("city.guild.guild"): the guild's home screen. The player's figure walks the ground
// to where the player taps; the seven NPCs stand for the guild's buildings and open them once
// the figure reached them. The button row ("panel_btn") holds the shop, the guild boss, the
// impeachment and the warehouse buttons: the shop's laid-out x starts the row, and each visible
// button after it stands further left by the width of the one before plus 10 points. Later
// buildings add their buttons to that panel in the order they should stand.
//
// While the scene is open, a once-a-second check runs the guild data check (guild_data_check.h),
// refreshes the two timed buttons and keeps the figure's drawing order by its height.

#include <array>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_scene_rules.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class GuildView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildView> RESOURCE_FILENAME{"ui_guild"};
    static constexpr std::string_view kViewName = "city.guild.guild";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // A tap on the ground at a point of the ground (its inner container).
    void tapGround(engine::Vec2 point);
    // A tap on NPC 1 to 7.
    void tapNpc(int npc);
    void openBuilding(int npc);
    // One scene check (the once-a-second schedule).
    void sceneCheck();

    engine::Node* playerFigure() const;
    engine::Widget* playerPanel() const { return panelPlayer_; }
    engine::Node* npcPanel(int npc) const;
    engine::Node* marker() const { return marker_; }
    // The target and the length of the walk under way; nothing while standing.
    std::optional<engine::Vec2> walkTarget() const { return walkTarget_; }
    double walkSeconds() const { return walkSeconds_; }
    const std::string& lastAnimation() const { return lastAnimation_; }

private:
    void setUpGround();
    void buildFigures();
    void drawBadges();
    void refreshFacing();
    void play(std::string_view animation);
    void stopWalk();
    void walkTo(engine::Vec2 point, std::function<void()> onArrival);
    void layoutButtonRow();
    void onStatusPush();

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnHall_ = nullptr;
    engine::Widget* panelBtn_ = nullptr;
    engine::Button* btnShop_ = nullptr;
    engine::Button* btnBoss_ = nullptr;
    engine::Text* labBossTime_ = nullptr;
    engine::Button* btnImpeach_ = nullptr;
    engine::Text* labImpeachTime_ = nullptr;
    engine::Button* btnWarehouse_ = nullptr;
    engine::ScrollView* ground_ = nullptr;
    engine::Widget* panelPlayer_ = nullptr;
    std::array<engine::Widget*, guild_scene::kNpcCount> npcs_{};
    engine::Node* marker_ = nullptr;
    engine::Node* areas_ = nullptr;

    Ref<engine::SkeletonAnimation> markerSpine_;
    std::string lastAnimation_;
    double shopX_ = 0;
    std::optional<bool> bossShown_;
    std::optional<bool> impeachShown_;
    std::optional<engine::Vec2> walkTarget_;
    double walkSeconds_ = 0;
};
