#pragma once
// The guild farm. GuildPlant ("city.guild.guild_plant", layout "ui_guild_tuntian"): the
// player's four lands from record 62, each free, growing (two stages), ripe or resting, with a
// countdown while it grows or rests; a free land's plant button opens the fertiliser choice, a
// ripe land's harvest icon harvests it for stamina. GuildPlantFei
// ("city.guild.guild_plant_feiliao", layout "ui_guild_tuntian_item"), init(land): the three
// fertilisers, those above the technology shown unusable, and the planting.

#include <array>
#include <cstdint>

#include "config/guild_activity.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class CheckBox;
class ImageView;
class Node;
class Text;
}  // namespace engine

namespace guild_plant {

inline constexpr int kLands = 4;
inline constexpr int64_t kFarmRecord = 62;

struct Land {
    int id = 0;
    // 0 locked, 1 free, 2 growing, 3 growing late, 4 ripe, 5 resting.
    int state = 1;
    int64_t stateEndTime = 0;
    int64_t showTime = 0;
};

// The state number of a land status.
int stateNumber(config::LandState s);
// Land i (1 to 4) from its record entry at server time now.
Land land(int i, const Value& entry, double openLands, int64_t now);

}  // namespace guild_plant

class GuildPlant final : public ViewBase {
public:
    static constexpr ResourceFile<GuildPlant> RESOURCE_FILENAME{"ui_guild_tuntian"};
    static constexpr std::string_view kViewName = "city.guild.guild_plant";
    static constexpr std::string_view kHarvest = "guildFarming/harvest";
    static constexpr std::string_view kRefreshMsg = "msg_plant_refresh";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // Recomputes and redraws every land.
    void refresh();
    void tapPlant(int land);
    void tapHarvest(int land);
    const guild_plant::Land& landState(int land) const { return lands_[land - 1]; }

private:
    struct Nodes {
        engine::Node* root = nullptr;
        engine::ImageView* img = nullptr;
        engine::Node* time = nullptr;
        engine::Text* timeText = nullptr;
        engine::Button* plant = nullptr;
        engine::ImageView* harvest = nullptr;
    };
    void draw(int land);
    void showTimer(int land);

    std::array<Nodes, guild_plant::kLands> nodes_{};
    std::array<guild_plant::Land, guild_plant::kLands> lands_{};
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRule_ = nullptr;
};

class GuildPlantFei final : public ViewBase {
public:
    static constexpr ResourceFile<GuildPlantFei> RESOURCE_FILENAME{"ui_guild_tuntian_item"};
    static constexpr std::string_view kViewName = "city.guild.guild_plant_feiliao";
    static constexpr std::string_view kPlant = "guildFarming/plant";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // Taps box 1 to 3 (fertiliser level box - 1).
    void tapBox(int box);
    void plant();
    // The chosen level; -1 without a choice.
    int choice() const { return choice_; }

private:
    void showChoice();

    std::array<engine::CheckBox*, 3> boxes_{};
    std::array<engine::Text*, 3> tips_{};
    engine::Node* nodeCost_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Button* btnPlant_ = nullptr;
    int land_ = 1;
    int choice_ = 0;
    double highest_ = 0;
};
