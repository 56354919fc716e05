#pragma once
// NewbieGuide: one running guide chain, a node on the guide layer (screen coordinates) made by
// the guide manager. It walks the rows of `newbie_guide` one step per id from its start id:
// waits until the step's screen is the topmost view (polled every 0.3 s, at most 10 s), tests
// the step's conditions, runs the step, points at the target with a hand and a ring, lets the
// guide character speak, filters touches by the force mode, and advances on the player's taps
// ("MsgGuideClick"), the screens' events ("MsgGuideEvent") and its own timers.
//
// Order of events of a step: the step loop (onHandleGuide) -> the screen poll -> the step start
// (its conditions, the force mode, its action) -> a placement 0.25 s later (0.3 s for a pick
// step) -> the shield hidden 0.2 s after it -> awaiting -> a transition (shield shown, hand and
// ring removed) -> the next id. Every timer runs on this node, so removing the node cancels
// them; a placement or hand timer of a step the chain has left does nothing.
//
// The end (guideOver) unregisters the messages, disables the touch listener, asks the server to
// record the chain's entry rows as done unless told not to, leaves the manager's running
// record and removes the node. A chain that cannot go on ends without the record, so that it can
// start again at its check point.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class TouchListener;
struct Touch;
}  // namespace engine

class NewbieGuideManager;

class NewbieGuide final : public engine::Node {
public:
    enum class Record { No, Yes };

    // How long a step waits for its screen before the chain gives up.
    static constexpr double kScreenWaitLimit = 10;
    static constexpr double kPollInterval = 0.3;

    explicit NewbieGuide(NewbieGuideManager& manager);
    ~NewbieGuide() override;
    static Ref<NewbieGuide> create(NewbieGuideManager& manager);
    const char* typeName() const override { return "NewbieGuide"; }

    void start(int64_t guideId);
    void guideOver(Record record);

    // --- What the manager and tests read ---------------------------------------------------
    int64_t startId() const { return curStartGuideId_; }
    int64_t currentId() const { return curGuideId_; }
    std::optional<int64_t> checkPoint() const { return autoCheckPoint_; }
    bool inGuiding() const { return inGuiding_; }
    const std::vector<int64_t>& startIds() const { return startGuideIdTb_; }
    std::optional<int64_t> stepType() const { return curGuideType_; }
    std::optional<int64_t> forceMode() const { return forceClickType_; }
    const engine::Rect& target() const { return curClickRect_; }
    bool blocksTouches() const { return cantClick_; }
    engine::Node& touchShield() const { return *touchLayer_; }
    engine::Node* hand() const { return handAni_.get(); }
    engine::Node* ring() const { return guangAni_.get(); }
    engine::Node* talkPanel() const { return talkPanel_.get(); }

private:
    // The step loop and the step start.
    void onHandleGuide();
    bool screenReady(const Value& row) const;
    void pollScreen(uint64_t step, double waited);
    void onHandleGuide2();
    void runStep(const Value& row);
    bool stepConditionsHold(const Value& row) const;
    void delayHandleGuide(double delay, bool stayOnId);
    void advance() { delayHandleGuide(0, false); }

    // Placement of the target, the hand, the ring and the bubble.
    void autoPlacement(uint64_t step, const Value& row);
    void clickPlacement(const Value& row);
    void placeClick(uint64_t step, const Value& row);
    void pickPlacement(const Value& row);
    void placePick(uint64_t step, const Value& row);
    void pointAt(const Value& row, engine::Vec2 centre, double showAfter);
    void showTalk(const Value& row);
    void hideShieldAfter(uint64_t step, double delay);
    void removePointers();
    engine::Rect clickArea(const Value& row) const;

    // Step types that need more than one line.
    void playStory(uint64_t step);
    void playUnlockAnimation(uint64_t step);
    void playChapterTwoOpening(uint64_t step);
    void jumpTo(const Value& target);
    void restartAt(int64_t guideId);

    void onGuideClick(std::string_view name, Args args);
    void onGuideEvent(std::string_view name, Args args);
    bool onTouchBegan(engine::Touch& touch);
    void sendRecord() const;
    bool stepIs(uint64_t step) const { return inGuiding_ && step_ == step; }
    // Calls fn after the delay while the chain still runs the step.
    void later(double delay, uint64_t step, std::function<void()> fn);

    WeakRef<NewbieGuideManager> manager_;
    int64_t curStartGuideId_ = 0;
    int64_t curGuideId_ = 0;
    std::optional<int64_t> autoCheckPoint_;
    bool inGuiding_ = false;
    bool over_ = false;
    std::vector<int64_t> startGuideIdTb_;
    std::optional<int64_t> curGuideType_;
    Value curGuideTypeArg_;
    Value curGuideTypeArg2_;
    Value curGuideTypeArg3_;
    std::string curClickBtnName_;
    Value curClickBtnNameIdx_;
    engine::Rect curClickRect_;
    std::optional<int64_t> forceClickType_;
    bool cantClick_ = false;
    bool needWaitOpenView_ = false;
    int64_t curNeedEmbattleCount_ = 9999;
    int64_t curTotalEmbattleCount_ = 9999;
    Value curNeedEmbattleCardId_;
    // Bumped by every step start and transition: timers of an older step do nothing.
    uint64_t step_ = 0;
    Ref<engine::Node> touchLayer_;
    Ref<engine::TouchListener> listener_;
    Ref<engine::Node> handAni_;
    Ref<engine::Node> guangAni_;
    Ref<engine::Node> talkPanel_;
    Ref<engine::Node> talkText_;
    Ref<engine::Node> layerColor_;
};
