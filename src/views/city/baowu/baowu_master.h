#pragma once
// BWMasterPanel ("city.baowu.baowu_master"): a hero's strengthen master. The master level follows
// the lowest strengthen level among the worn treasures; the panel shows each position's progress
// towards the next master row and the master bonus now and at that row. Drawn once at opening;
// a tap beside its widgets closes it. Opened with a card id.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

class BWMasterPanel final : public ViewBase {
public:
    static constexpr ResourceFile<BWMasterPanel> RESOURCE_FILENAME{"ui_baowu_qianghua_dashi"};
    static constexpr std::string_view kViewName = "city.baowu.baowu_master";
    static constexpr int kPositions = 4;

    // What the panel computed from the worn treasures.
    struct State {
        int64_t lowestLevel = 0;
        int64_t masterLevel = 0;  // the master row in force, 0 for none
        bool atTop = false;       // masterLevel + 1 is beyond the last row
        Value currentRow;         // nil at master level 0
        Value targetRow;          // nil: nothing is drawn
    };
    // The state for the strengthen levels of the worn treasures and the master table (rows 1,
    // 2 ...).
    static State compute(const std::vector<int64_t>& wornLevels, const Value& masterTable);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const State& state() const { return state_; }

private:
    void draw(const Value& heroId);

    std::array<engine::Widget*, kPositions> positions_{};
    engine::Node* tip_ = nullptr;
    engine::Node* level_ = nullptr;
    engine::Node* nextLevel_ = nullptr;
    engine::Widget* attrTemplate_ = nullptr;
    engine::Node* attrList_ = nullptr;
    State state_;
};
