#pragma once
// TipsPlayer: the player tips node ("views.common.tips.tips_player"), cut from "ui_tips_player":
// another player's arena card (pvp: head, name, team on its five slots, the team's power and the
// declaration), a world boss fighter (worldBoss: head, name, the last fight's team) and a bare
// team (team: the heads in a row, empty frames for the places a team of five lacks and the
// stratagem). The friend type, and any other, leaves the node empty.
//
// Heroes come as the server's hero arrays of 14 slots; an entry of another shape is skipped with
// a log line, and a `plan` that is not a pair of numbers fills no stratagem.

#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsPlayer final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_player";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_player";

    static constexpr size_t kServerHeroSlots = 14;
    static constexpr int kTeamSize = 5;
    static constexpr double kHeadScale = 0.9;
    static constexpr double kFrameScale = 0.8;
    static constexpr double kRowGap = 10.5;
    static constexpr double kTrickGap = 12;
    static constexpr double kMemoWidth = 580;

    static Ref<TipsPlayer> create(const Value& type, const Value& data);
    const char* typeName() const override { return "TipsPlayer"; }

    void initPVP(const Value& data);
    void initWorldBoss(const Value& data);
    void initTeam(const Value& data);

    // The hero records (formatCardData) of a list of server hero arrays; entries of another
    // shape are skipped (logged).
    static std::vector<Value> heroRecords(const Value& heros);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;

private:
    // Head and name of the player record.
    void showPlayer(const Value& data);
    // The heads of the heroes centred on the slot pictures "img_bg_<k>" of "node_team"; the
    // records shown.
    std::vector<Value> showOnSlots(const Value& heros);
};
