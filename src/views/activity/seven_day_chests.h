#pragma once
// The score chests of the seven-day pages along their bar: one per score row, placed where the
// bar reaches its need, its state from the score and the claimed rows, a tap that previews a
// chest not claimable or claims it ("activity/getReward" {activity, row}), opens it once and
// calls the page back after the rewards' delay.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/event_pieces.h"
#include "views/activity/seven_day_rules.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

class ViewBase;

namespace seven_day {

class ChestBar {
public:
    struct ChestRow {
        int64_t rowIndex = 0;
        double need = 0;
        Value look;
        Value reward;
    };
    struct Place {
        double top = 1;  // the need at the bar's end
        double barWidth = 0;
        double barLeft = 0;
        double y = 0;
    };

    // Clones the model into the holder for each row, named "chest_" + 1, 2, ...; a tap on
    // chest k calls tapped(k).
    void build(ViewBase& view, engine::Node& holder, engine::Widget& model,
               const std::vector<ChestRow>& rows, const Place& place,
               std::function<void(size_t)> tapped);
    void setStates(double score, const std::set<double>& claimed);
    std::optional<ChestState> state(size_t k) const;
    size_t size() const { return chests_.size(); }
    // The need of the last chest, 1 without chests.
    double top() const { return chests_.empty() ? 1 : chests_.back().need; }
    // Chest k chosen: claimed for the activity when it can be, claimed runs on the reply and
    // opened once the rewards showed.
    void tap(size_t k, const Value& activityId, std::function<void()> claimed,
             std::function<void()> opened);

private:
    struct Chest {
        ChestRow row;
        double need = 0;
        Ref<engine::Widget> node;
        activity::ScoreChest figure;
        bool openedHere = false;
    };
    ViewBase* view_ = nullptr;
    std::function<void(size_t)> tapped_;
    std::vector<Chest> chests_;
};

}  // namespace seven_day
