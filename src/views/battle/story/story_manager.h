#pragma once
// StoryManager: the battle story runner. A story table ("story_guide_" and the story id) scripts
// a battle row by row; the runner takes the battle through its states under story control,
// adds, moves and removes roles, plays talks, music and black screens, restricts touches, and
// can send the player to role creation and to the city.
//
// Model:
// - Creation sends battleStoryCtrl, notes the rows that wait for a battle state, puts the touch
//   node on the screen at z 999 and runs row 1 at once, before the battle scene is initialised,
//   so an initbattle row sets the battle time, the rounds and the fight mode in time.
// - Every frame (onUpdate, before the model's update, also while paused): a completed row makes
//   the next row start, and nothing else happens that frame (at most one row starts per frame);
//   otherwise the battle's state is passed on once unless a row waits for it (then it is held
//   until the story reaches that row, which then completes), the pending event condition is
//   tested and the pending update function called.
// - A row either completes at once or waits: for its event condition, a callback (talk end,
//   animation end, words, role created), its battle state, or a touch under the click mode.
//   Callbacks that come after the runner is gone do nothing.
// - The skip button (initbattle's arg5) stops the state handling, ends the talk without its
//   callback and, 0.1 s later, runs the skip row directly; the story then goes on only once the
//   role creation of a showRolePanel row completes.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "views/battle/story/story_host.h"

namespace engine {
class LayerColor;
class Node;
class TouchListener;
}  // namespace engine

namespace battleview {

class StoryManager {
public:
    static constexpr std::string_view kTablePrefix = "story_guide_";
    static constexpr int kTouchNodeZ = 999;
    static constexpr int kBlackLayerZ = 1000;
    static constexpr int kScreenAniZ = 10;
    static constexpr int64_t kOwnIdBase = 50;
    static constexpr int64_t kOtherIdBase = 2000;
    static constexpr double kSkipDelay = 0.1;
    static constexpr double kHandDelay = 0.3;
    static constexpr double kMusicFadeSeconds = 2;
    static constexpr int kStateCount = 6;

    enum class ClickMode { Pass, TakeAll, Rect };

    StoryManager(StoryHost& host, const Value& storyId);
    ~StoryManager();
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    void onUpdate(double dt);

    // --- What tests and the screen read -------------------------------------------------------
    bool isOver() const { return over_; }
    int64_t currentRow() const { return current_; }
    bool roleNameBlocked() const { return roleNameBlock_; }
    ClickMode clickMode() const { return clickMode_; }
    engine::Node* touchNode() const { return touchNode_.get(); }
    engine::LayerColor* blackLayer() const { return black_.get(); }
    // The unit id a role name points at, nothing when the table does not hold it.
    std::optional<int64_t> idOfName(int64_t name) const;
    // The skip button's action (what its tap does).
    void onSkip();

private:
    using Step = void (StoryManager::*)(const Value& row);
    static const std::map<int64_t, Step>& steps();

    void advance();
    void runRow(int64_t n);
    void done() { goOn_ = true; }
    void setCondition(std::function<bool()> condition);
    void setUpdate(std::function<bool(double)> update);
    void timedWait(const Value& seconds);
    // Every id of the names (one name or a list), skipping names not in the table.
    std::vector<int64_t> idsOf(const Value& names) const;
    void operate(int64_t code, std::vector<Value> args);
    // A callback that runs only while this runner lives.
    std::function<void()> alive(std::function<void(StoryManager&)> fn);
    void ensureListener();
    engine::LayerColor& ensureBlack();
    void onTouchReleased();
    // The skip button stays reachable under every click mode.
    bool onSkipButton(engine::Vec2 world) const;
    void clearHand();

    // The steps, by the table's names.
    void initbattle(const Value& row);
    void waitStateEvent(const Value& row);
    void goNextState(const Value& row);
    void waitObjEvent(const Value& row);
    void waitTimeOut(const Value& row);
    void addOriginRoles(const Value& row);
    void clearAll(const Value& row);
    void addOneRole(const Value& row);
    void rolesCanBeChosen(const Value& row);
    void rolesMove(const Value& row);
    void roleCastSkill(const Value& row);
    void rolesAddBuff(const Value& row);
    void rolePlayAni(const Value& row);
    void roleSetPos(const Value& row);
    void rolesFaceTo(const Value& row);
    void rolesShow(const Value& row);
    void setClickArea(const Value& row);
    void setBattleSpeed(const Value& row);
    void playTalk(const Value& row);
    void changeMap(const Value& row);
    void screenShake(const Value& row);
    void playMusic(const Value& row);
    void black(const Value& row);
    void blackWords(const Value& row);
    void screenPlayAni(const Value& row);
    void delRoles(const Value& row);
    void toNextStory(const Value& row);
    void rolesStartFight(const Value& row);
    void showRolePanel(const Value& row);
    void battlePauseAndResume(const Value& row);
    void toCity(const Value& row);

    StoryHost& host_;
    Value storyId_;
    Value table_;
    int64_t current_ = 0;
    struct StateEntry {
        bool done = false;
        std::optional<int64_t> waitRow;
    };
    std::array<StateEntry, kStateCount> states_{};
    bool goOn_ = false;
    bool over_ = false;
    bool noStateCheck_ = false;
    bool roleNameBlock_ = false;
    std::function<bool()> condition_;
    std::function<bool(double)> update_;
    uint64_t updateGeneration_ = 0;
    std::map<int64_t, int64_t> names_;
    int64_t ownCounter_ = kOwnIdBase;
    int64_t otherCounter_ = kOtherIdBase;
    std::optional<int64_t> skipRow_;

    ClickMode clickMode_ = ClickMode::Pass;
    engine::Rect clickRect_;
    bool touchBeganInside_ = false;
    Ref<engine::Node> touchNode_;
    Ref<engine::TouchListener> takeListener_;
    Ref<engine::TouchListener> insideListener_;
    Ref<engine::Node> hand_;
    Ref<engine::Node> aperture_;
    Ref<engine::LayerColor> black_;
    // Cleared when the runner goes, so late callbacks find it gone.
    std::shared_ptr<StoryManager*> self_;
};

}  // namespace battleview
