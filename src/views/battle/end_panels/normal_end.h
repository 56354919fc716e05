#pragma once
// NormalEndPanel: the result panel "battle.end_panels.normal_end" of every battle mode without
// a panel of its own, stacked by the battle view with (resultData, battleData, preData, reply).
// A staged victory or defeat timeline, the stars, the heroes of the first wave with their
// experience, the player's rewards or, after a defeat, four ways to grow stronger; its leave
// controls take the player back to the city (backToCity of end_flow.h), optionally opening one
// of those screens there, and post "onDungeonEnd" once the city shows.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

namespace endpanel {

// One step of a timeline: its name and its delay after the start of the step before.
struct Step {
    std::string_view name;
    double delay = 0;
};
// The victory timeline for the stars earned (0 to 3); the defeat timeline.
std::vector<Step> victorySteps(int64_t star);
std::vector<Step> defeatSteps();
// Runs each step on the owner's clock after its delay from the start of the step before; a step
// due at once runs now. The steps stop with the owner.
void runTimeline(engine::Node& owner, const std::vector<Step>& steps,
                 const std::function<void(std::string_view)>& run);
// The result panels' looping win or lose glow, added to the holder at its place and widened from
// 2 x 6 to the final scale; nothing without its skeleton.
void addResultGlow(engine::Node& holder, bool win, double y, double scaleX, double scaleY);
// The halo's turning fade and its elastic pop from nothing to the scale.
void popHalo(engine::Node& halo, double scale);
// The leave controls shown and faded in from transparent over 0.3 s; done runs at the end.
void fadeInLeaveControls(engine::Node& controls, std::function<void()> done);

// `star` of the end information: 0 to 3, anything else 0.
int64_t starOf(const Value& resultData);
bool isWin(const Value& resultData);

// The x of each of n heroes in a row 300 apart, centred on 0.
std::vector<double> heroRowX(size_t n);

// A defeat suggestion: its id (picture and caption), the function whose unlock it needs (0 for
// none), the screen it opens and its red-dot type ("" for none).
struct Suggestion {
    int64_t id = 0;
    int64_t functionId = 0;
    std::string_view screen;
    std::string_view redDot;
};
// What decides the suggestions: the hero facts (skill, equipment, level) of the red-dot
// manager's per-hero flags, the weapon fact, and the red dot of any other type.
struct DefeatFacts {
    bool skill = false;
    bool equip = false;
    bool level = false;
    bool weapon = false;
    std::function<bool(std::string_view redDotType)> redDotShows;
};
// The four suggestions shown, left to right.
std::vector<Suggestion> chooseSuggestions(const DefeatFacts& facts);
// The facts as the red-dot manager and the weapons' data give them now.
DefeatFacts currentDefeatFacts();

// The rewards of the reply's data: silver (10001), player experience (10004) and the other
// entries, in the map's walk order; entries whose id or count is not a number are skipped.
struct Rewards {
    double silver = 0;
    double exp = 0;
    std::vector<std::pair<Value, Value>> items;
};
Rewards rewardsOf(const Value& reply);

}  // namespace endpanel

class NormalEndPanel final : public ViewBase {
public:
    static constexpr ResourceFile<NormalEndPanel> RESOURCE_FILENAME{"ui_battle_result"};
    static constexpr std::string_view kViewName = "battle.end_panels.normal_end";
    static constexpr double kHeroGap = 300;
    static constexpr double kHeroFill = 0.2;
    static constexpr double kPlayerFill = 0.5;
    static constexpr double kRise = 340;
    static constexpr uint8_t kDarkOpacity = 180;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;
    // Until the leave controls have faded in.
    bool isOpening() const override { return !opened_; }

    // The way back to the city, then the screen (none when empty) over it. Once.
    void backToCity(std::string screen = {});

    // What the timeline has run: each step's name and its start, in seconds since the opening.
    const std::vector<std::pair<std::string, double>>& stepLog() const { return stepLog_; }
    const std::vector<endpanel::Suggestion>& suggestions() const { return suggestions_; }
    bool isWin() const { return win_; }
    engine::ProgressTimer* playerExpBar() const { return playerBar_; }

private:
    void runStep(std::string_view name);
    void showSpotlight();
    void showGlow();
    void showHalo();
    void showTitle();
    void showStars();
    void rise();
    void showHeroes();
    void showRewards();
    void showVictoryRewards();
    void showSuggestions();
    void showLeaveControls();
    void addHero(const Value& unit, double x, bool& voiced);

    Value resultData_;
    Value battleData_;
    Value preData_;
    Value reply_;
    bool win_ = false;
    int64_t star_ = 0;
    bool leaving_ = false;
    bool opened_ = false;
    double elapsed_ = 0;
    std::vector<std::pair<std::string, double>> stepLog_;
    std::vector<endpanel::Suggestion> suggestions_;

    engine::Node* node2_ = nullptr;
    engine::Node* node3_ = nullptr;
    engine::Node* node4_ = nullptr;
    engine::Node* nodeParent_ = nullptr;
    engine::Node* nodeStar_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::Node* halo_ = nullptr;
    engine::Node* light_ = nullptr;
    engine::Node* spotlight_ = nullptr;
    engine::Node* panelHeros_ = nullptr;
    engine::Node* heroTemplate_ = nullptr;
    engine::Node* panelShow_ = nullptr;
    engine::Node* nodeBack_ = nullptr;
    engine::ProgressTimer* playerBar_ = nullptr;
};
