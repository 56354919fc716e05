#pragma once
// PVPEndPanel: "battle.end_panels.pvp_end", the result panel of the player-versus-player modes
// and the battle statistics overlay of the other result panels. Stacked with (resultData,
// battleData, preData, reply) as a result panel, with a fifth argument true as an overlay.
// Both sides' heroes with the damage they dealt, the damage they took and the healing they gave
// (amount, bar and share of the largest), the outcome's title and, per arena, a bottom panel.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
}

namespace pvpend {

// One unit's statistics; an amount that never occurred is absent.
struct Amounts {
    std::optional<double> damage;
    std::optional<double> heal;
    std::optional<double> hurt;
};
struct Statistics {
    std::map<int64_t, Amounts> own;    // ids below 100, summed over the unbroken rounds
    std::map<int64_t, Amounts> enemy;  // ids from 1001, the last unbroken round alone
    double maxDamage = 0;
    double maxHeal = 0;
    double maxHurt = 0;
    int64_t rounds = 0;  // the last round of the unbroken run 1, 2, 3 ...
};
// From the scene's damage records; anything not a record or not a number counts as absent.
Statistics statisticsOf(const Value& records);
// The whole percent of amount against the largest: floor(amount x 100 / largest), 0 when the
// largest is not above 0.
int64_t shareOf(double amount, double largest);

// The layout row of a dungeon type.
struct Row {
    bool title = true;
    int bottom = 0;      // 0 for none, else the number of panel_downN
    int background = 1;  // panel_bgN
    bool closeByBack = false;
};
Row rowOf(int64_t dungeonType);

// The ranked arena's rank change: from the reply's data when it holds any field, else from the
// replay's server data, else none.
struct RankChange {
    int64_t rise = 0;
    int64_t newRank = 0;
};
RankChange rankChangeOf(const Value& preData, const Value& replyData, const Value& replayInfo);

// The name of an official level's `guanpin` row (`levelSuperName` before `levelName`, as
// strings) and its quality; nothing for a row without `levelName`.
struct LevelName {
    std::string text;
    int64_t quality = 0;
};
std::optional<LevelName> levelNameOf(const Value& guanpinRow);

// Whole seconds as "mm:ss", minutes within the hour; below 0 shows "00:00".
std::string battleTime(double seconds);

// The n-th entry of a table whose keys are whole numbers or their texts.
Value entryAt(const Value& table, int64_t n);

// A number of the value, else 0.
double amountOf(const Value& v);

}  // namespace pvpend

class PVPEndPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PVPEndPanel> RESOURCE_FILENAME{"ui_battle_result_data"};
    static constexpr std::string_view kViewName = "battle.end_panels.pvp_end";
    static constexpr double kRowGap = 0.1;
    static constexpr double kBarSeconds = 0.2;
    static constexpr double kBackShows = 1.25;
    static constexpr double kArenaLift = 15;

    void bindNodes() override;
    void onCreate(Args args) override;

    // Removes the panel; as the result of a battle, the way back to the city follows. Once.
    void close();

    const pvpend::Statistics& statistics() const { return stats_; }
    const pvpend::Row& row() const { return row_; }
    bool isWin() const { return win_; }

private:
    void fillSide(int side);
    void addRow(int side, int64_t unitId, const Value& unit);
    void fillStat(engine::Node* holder, std::string_view bar, std::string_view amount,
                  const std::optional<double>& value, double largest);
    void fillBottom();
    void fillRankedArena(engine::Node* panel);
    void fillWeatherArena(engine::Node* panel);
    void fillPeakArena(engine::Node* panel);
    void fillPromotion(engine::Node* panel);
    void fillChallenge(engine::Node* panel);
    void fillRewards(engine::Node* panel, const Value& rewards, double scale);
    void animateBottom(engine::Node* panel);

    Value resultData_;
    Value battleData_;
    Value preData_;
    Value replyData_;
    bool closeNo2City_ = false;
    bool win_ = false;
    bool closed_ = false;
    int64_t dungeonType_ = 1;
    pvpend::Row row_;
    pvpend::Statistics stats_;

    engine::Node* panelMiddle_ = nullptr;
    engine::Node* btnBack_ = nullptr;
    engine::Node* title_ = nullptr;
};
