#pragma once
// PVPReplayPanel ("city.pvp.pvp_replay", layout "ui_pvp_zhanbao"): the replay list of the ranked
// arena (kind 1), the weather arena (2) or the official rank (4), stacked with the data of
// "replayList/getList" and the kind. A popup over a still picture of the screen below; a tap
// beside it closes it. Lines are copies of "temp_node", newest first, two a frame: the result
// mark, the challenger's head, the challenge and result texts, the change and the time since;
// "btn_lingqu" plays the battle again. Once the last line is made, a ranked or weather list
// records its newest key on the device (per player id) and posts "red_dot_update", which puts
// the arena's replay badge out.
//
// A line's record is fetched once ("replay/get", owned by the panel; taps while it is pending
// send nothing) and kept in `replays` while the panel lives. A kind the panel does not show
// closes it a frame later.

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "views/city/pvp/replay_rules.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class PVPReplayPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PVPReplayPanel> RESOURCE_FILENAME{"ui_pvp_zhanbao"};
    static constexpr std::string_view kViewName = "city.pvp.pvp_replay";
    static constexpr std::string_view UpArrow = "5_xiaotubiao_yq/pvp_shangshen.astc";
    static constexpr std::string_view DownArrow = "5_xiaotubiao_yq/pvp_xiajiang.astc";
    static constexpr double kHeadScale = 0.9;
    static constexpr double kArrowScale = 0.6;
    static constexpr double kTextGap = 8;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The play button of a line: its replay id as the summary holds it.
    void tapPlay(const Value& replayId);
    // The records fetched so far, by replay id.
    const std::map<int64_t, Value>& replays() const { return replays_; }

private:
    void initShow();
    engine::Task buildLines(std::vector<replay_rules::Line> lines);
    void addLine(int64_t key, const Value& summary);
    void recordNewest(int64_t newest);

    engine::Widget* panelBox_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;

    Value data_;
    int64_t replayType_ = 0;
    std::map<int64_t, Value> replays_;
    std::set<int64_t> pending_;
};
