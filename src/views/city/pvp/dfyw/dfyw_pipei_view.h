#pragma once
// DFYWPipeiView ("city.pvp.dfyw.dfyw_pipei", layout "ui_pvp_dfpvp_pipei"): a pending peak arena
// match, stacked with the entry data by the peak arena entry while an opponent is pending and by
// the lobby after a match was found. It shows both players with their tiers or ranks, the score,
// both sides' three teams with the rounds played, and the five heroes of the selected own and
// enemy team. The player picks two fresh teams and fights the round, edits the attack teams
// before round 1, or concedes.
//
// The screen is rebuilt from the player record each time it opens; the match lives on the
// server. A round's battle enters through the UI kit's one way into a battle; its load closes
// this screen, and the hub or the city re-enters the peak arena after the battle. Requests are
// owned by the screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class Text;
class Widget;
}  // namespace engine

class DFYWPipeiView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWPipeiView> RESOURCE_FILENAME{"ui_pvp_dfpvp_pipei"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_pipei";
    static constexpr int64_t instanceId = 10090;
    static constexpr int64_t kTeams = 3;
    static constexpr size_t kPlaces = 5;
    static constexpr int64_t kDefaultSeed = 123456;

    enum class Side { Own, Enemy };
    struct Round {
        int64_t teamIdx = 0;
        int64_t enemyTeamIdx = 0;
        bool won = false;
    };

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // The controls' taps; teams count from 1.
    void tapTeam(Side side, int64_t team);
    void tapFight();
    void tapEditTeams();
    void tapConcede();
    // The concession after its box was confirmed.
    void concede();
    // A request of the screen failed: the standard error panel shows, the screen stays.
    void replyFailed() { sending_ = false; }

    const std::vector<Round>& rounds() const { return rounds_; }
    int64_t selected(Side side) const { return side == Side::Own ? ownSel_ : enemySel_; }
    // Team index -> {heros: card id -> hero array, plan} of the own side.
    const Value& ownTeams() const { return ownTeams_; }
    // How many of the enemy's teams stay hidden until fought (the last that many).
    int64_t sealedTeams() const { return sealed_; }
    // The match snapshot handed to the battle and to the end panel.
    Value matchSnapshot() const;

private:
    struct TeamSlot {
        engine::Widget* node = nullptr;
        engine::Node* head = nullptr;
        engine::ImageView* mark = nullptr;
    };
    struct Place {
        engine::Node* node = nullptr;
        engine::Vec2 base;
        engine::ImageView* card = nullptr;
        engine::Text* name = nullptr;
        engine::Node* stars = nullptr;
    };
    struct SideNodes {
        engine::Node* rank = nullptr;
        engine::Node* head = nullptr;
        engine::Text* name = nullptr;
        engine::Text* server = nullptr;
        engine::Text* info = nullptr;
        engine::ImageView* score = nullptr;
        engine::ImageView* result = nullptr;
        std::array<TeamSlot, kTeams> teams{};
        engine::Node* select = nullptr;
        engine::Text* teamLabel = nullptr;
        engine::Text* power = nullptr;
        std::array<Place, kPlaces> places{};
    };

    void readData();
    void buildOwnTeams(const Value& source);
    void drawPlayers();
    void drawTeamRow(Side side);
    void showTeam(Side side, bool animate);
    void drawPlaces(Side side);
    void showRoundResult(const Round& round);
    void playEntry();
    // The recorded round (1 or 2) that used the team of that side; nothing when none.
    const Round* roundOf(Side side, int64_t team) const;
    bool hidden(int64_t enemyTeam) const;
    SideNodes& nodes(Side side) { return side == Side::Own ? own_ : enemy_; }
    const Value& teamsOf(Side side) const { return side == Side::Own ? ownTeams_ : enemyTeams_; }
    std::vector<Value> cardIds(Side side, int64_t team) const;
    void storeAttackTeams(const Value& teams);
    // The round's battle from the "pvpPeak/roundBegin" reply.
    void startBattle(const Value& reply, int64_t ownTeam, int64_t enemyTeam);

    SideNodes own_;
    SideNodes enemy_;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Button* btnBuzhen_ = nullptr;
    engine::Button* btnRenshu_ = nullptr;

    Value enter_;
    Value record_;
    std::vector<Round> rounds_;
    int64_t ownWins_ = 0;
    int64_t enemyWins_ = 0;
    Value ownTeams_;
    Value enemyTeams_;
    Value enemyPlayer_;
    int64_t ownRank_ = -1;
    int64_t sealed_ = 0;
    int64_t ownSel_ = 1;
    int64_t enemySel_ = 1;
    bool roundRobin_ = false;
    bool sending_ = false;
    bool opening_ = false;
};
