#pragma once
// SweepPanel ("common.sweep"): clears a level already beaten without playing it, stacked with
// (instance id, sweepParams). Story levels and the daily trials sweep 1 or up to 10 runs from
// the buttons; the tower and the chaos trial sweep once on opening. The server's runs are
// revealed one by one into the result list; closing stops the reveal.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

namespace sweep {

// The daily fight counter of the difficulty trials (dungeon types 5, 6 and 7); nothing for the
// other types.
std::optional<int64_t> trialCounter(int64_t dungeonType);

// One revealed run: its number and its rewards (item id -> count).
using Run = std::pair<int64_t, Value>;

// The runs of a `rewardShow` in ascending run number; keys that are not whole numbers and runs
// that are not records are left out.
std::vector<Run> runsOf(const Value& rewardShow);

// A chaos result regrouped: plain levels by id, each bandit level (a `chaos_1` row with
// `mountainBandit` 1 and a `beforeInstance`) before the first plain level above its
// `beforeInstance`, then numbered on from the first entry's id. chaosRow looks a level up.
std::vector<Run> regroupChaos(const Value& rewardShow,
                              const std::function<Value(const Value&)>& chaosRow);

// `itemNum` of a story sweep of n runs: nothing without a target count; n once the target is
// met; else what is still missing, not below 0.
std::optional<double> storyItemNum(int64_t runs, std::optional<double> targetCount, double owned);

// The reveal of runs into a result list, driven by the screen's scheduler (so it ends with the
// screen): one tick each 0.1 s from 0.3 s, run k at tick 2k as a copy of the entry template with
// its rewards' icons, the closing template one tick after the last run. An item id set as the
// target is marked on its icons.
class RunReveal {
public:
    static constexpr double kFirstEntry = 0.3;
    static constexpr double kTick = 0.1;

    RunReveal(ViewBase& screen, engine::ListView& list, engine::Widget& entryTemplate,
              engine::Widget& overTemplate);
    void setTarget(Value itemId) { target_ = std::move(itemId); }
    // Replaces what the list shows with the runs; nothing for no runs. onOver runs once the
    // closing entry is shown.
    void start(std::vector<Run> runs, std::function<void()> onOver = {});
    void stop();
    // Stops and empties the list.
    void clear();
    bool revealing() const { return revealing_; }

private:
    Ref<engine::Widget> entryOf(const Run& run) const;

    ViewBase& screen_;
    engine::ListView& list_;
    engine::Widget& entryTemplate_;
    engine::Widget& overTemplate_;
    Value target_;
    bool revealing_ = false;
    std::optional<int64_t> tag_;
};

}  // namespace sweep

class SweepPanel final : public ViewBase {
public:
    static constexpr ResourceFile<SweepPanel> RESOURCE_FILENAME{"ui_sweep"};
    static constexpr double kFirstEntry = sweep::RunReveal::kFirstEntry;
    static constexpr double kEntryStep = 0.2;
    static constexpr double kOverDelay = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The two run buttons' taps.
    void tapOne();
    void tapMore();
    void sweep(int64_t runs);

    int64_t maxTimes() const { return maxTimes_; }
    int64_t minTimes() const { return minTimes_; }
    bool revealing() const { return reveal_ && reveal_->revealing(); }

private:
    bool storyLine() const;
    std::optional<int64_t> fightCounter() const;
    void tapRuns(int64_t runs, int64_t feature);
    void refreshCounts();
    void refreshStamina();
    void refreshTarget();
    void outOfFights();
    void reveal(std::vector<sweep::Run> runs);
    void sendRequest(std::string_view name, std::vector<Value> args,
                     std::function<void(SweepPanel&, const Value&)> onReply);

    engine::Text* txtTitle_ = nullptr;
    engine::Text* txtStamina_ = nullptr;
    engine::Button* btnStaminaAdd_ = nullptr;
    engine::Button* btnOne_ = nullptr;
    engine::Button* btnMore_ = nullptr;
    engine::Node* panelTarget_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* itemTitle_ = nullptr;
    engine::Widget* itemOver_ = nullptr;

    Value id_;
    Value row_;
    int64_t type_ = 0;
    Value targetId_;
    std::optional<double> targetCount_;
    Value towerId_;
    Value chaosTimes_;
    int64_t maxTimes_ = 0;
    int64_t minTimes_ = 0;
    bool targetUnmet_ = true;
    std::optional<sweep::RunReveal> reveal_;
};
