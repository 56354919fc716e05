#pragma once
// The peak arena's battle reports, two screens over one base:
// - DFYWReplayListView ("city.pvp.dfyw.dfyw_replay", layout "ui_pvp_dfpvp_replays"): the
//   player's matches of the current season from a "replayList/getList" reply of kind 3, newest
//   first, each row from the player's side with its result, the change of stars, score or
//   points, the opponent and how long ago; a row's "btn_play" tells why a match has no rounds or
//   opens its round detail. A popup over a still picture of the screen below.
// - DFYWReplayRoundsView ("city.pvp.dfyw.dfyw_replay2", layout "ui_pvp_dfpvp_team_replay"): a
//   match's rounds ("panel_team1" to "3"), each with its result and both teams' heads. Opened
//   with the match's serverData and the "replay/get" reply's data; nothing is played from it.
//
// Both show what they were opened with. The round fetch is owned by the screen that sends it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class DFYWReplayView : public ViewBase {
public:
    static constexpr std::string_view kListName = "city.pvp.dfyw.dfyw_replay";
    static constexpr std::string_view kRoundsName = "city.pvp.dfyw.dfyw_replay2";

    // Sends "replay/get" with the match's round ids and stacks the round detail with the
    // serverData and the reply's data; owned by `owner`. Nothing without round ids.
    static void openRounds(ViewBase& owner, const Value& serverData);

protected:
    // The popup's opening: the touch layer that closes it, the dark shade, the entry animation.
    void showAsPopup();
};

class DFYWReplayListView final : public DFYWReplayView {
public:
    static constexpr ResourceFile<DFYWReplayListView> RESOURCE_FILENAME{"ui_pvp_dfpvp_replays"};
    static constexpr size_t kShownRows = 6;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The keys of the rows listed, in order.
    const std::vector<Value>& keys() const { return keys_; }
    // A row's play button, by its place in the list (0-based).
    void tapPlay(size_t row);

private:
    void addRow(const Value& summary);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::vector<Value> keys_;
    std::vector<Value> summaries_;
};

class DFYWReplayRoundsView final : public DFYWReplayView {
public:
    static constexpr ResourceFile<DFYWReplayRoundsView> RESOURCE_FILENAME{
        "ui_pvp_dfpvp_team_replay"};
    static constexpr std::string_view kWon = "pvp_yq/dfpvp/dfpvp_sheng.astc";
    static constexpr std::string_view kLost = "pvp_yq/dfpvp/dfpvp_bai.astc";
    static constexpr double kHeadGap = 10;
    static constexpr double kHeadScale = 0.7;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

private:
    void drawRound(int64_t index, const Value& round, const Value& replays);
};
