#pragma once
// DFYWTuWeiView ("city.pvp.dfyw.dfyw_tuwei", layout "ui_pvp_dfpvp"): the peak arena lobby,
// stacked by the peak arena entry with the "pvpPeak/enter" data while no match is pending. It
// shows the player's tier or rank, the phase countdown, the matches left, one defence team at a
// time with the whole defence's power and, while the rank panel is held, the season's
// statistics; from it the player matches and reaches the defence setup and the other pages.
//
// The data is read when it opens; the countdown refreshes every second and the defence team on
// "MsgResetTeamsDefenceCards". Matching covers the lobby with a shade until the reply, then the
// lobby closes and the match screen takes its place. Requests are owned by the screen.

#include <array>
#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Layout;
class Node;
class Text;
class Widget;
}  // namespace engine

class DFYWTuWeiView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWTuWeiView> RESOURCE_FILENAME{"ui_pvp_dfpvp"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_tuwei";
    static constexpr int64_t instanceId = 10090;
    static constexpr int64_t kMatchTimesId = 48;
    static constexpr int64_t kHelpStart = 2800;
    static constexpr size_t kPlaces = 5;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The controls' taps.
    void tapRule();
    void tapDefence();
    void tapRanking();
    void tapReports();
    void tapExchange();
    void tapRewards();
    void tapNextTeam();
    void tapMatch();
    // The statistics panel while the rank panel is held.
    void holdRank(bool held);

    const Value& enterData() const { return enterData_; }
    int64_t teamIdx() const { return teamIdx_; }
    double allCp() const { return allCp_; }
    // The matching shade while a match request is under way; null otherwise.
    engine::Widget* shade() const { return shade_; }

private:
    void refreshTime();
    void refreshMatches();
    void refreshTeam();
    void fillStatistics();
    // The round-robin matches left.
    int64_t matchesLeft() const;

    engine::Button* btnEnd_ = nullptr;
    engine::Widget* panelRank_ = nullptr;
    engine::Text* labPhase_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* panelQualifier_ = nullptr;
    engine::Text* labTimes_ = nullptr;
    engine::Node* panelRoundRobin_ = nullptr;
    engine::Text* labLeft_ = nullptr;
    engine::Text* labPoints_ = nullptr;
    std::array<engine::Node*, kPlaces> places_{};
    engine::Text* labAllCp_ = nullptr;
    engine::Widget* panelChangeCard_ = nullptr;
    engine::Widget* panelStat_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnBuzhen_ = nullptr;
    engine::Button* btnPaiming_ = nullptr;
    engine::Button* btnZhanbao_ = nullptr;
    engine::Button* btnDuihuan_ = nullptr;
    engine::Button* btnJiangli_ = nullptr;
    engine::Button* btnPipei_ = nullptr;
    engine::Widget* shade_ = nullptr;

    Value enterData_;
    bool roundRobin_ = false;
    int64_t createdStatus_ = 0;
    int64_t myRank_ = -1;
    int64_t teamIdx_ = 1;
    double allCp_ = 0;
};
