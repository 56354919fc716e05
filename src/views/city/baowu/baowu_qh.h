#pragma once
// BWQHPanel ("city.baowu.baowu_qh"): one-click strengthen of a hero's treasures. Every worn
// treasure of the lowest ten-level stage rises to the next multiple of 10 (or its cap) in one
// "treasure/whileStrengthen"; the panel shows the planned levels and the cost by currency
// (currencies are never added together), redraws after each success and, closed after one,
// posts "reset_suit_view_center". Opened with a card id (a second argument changes nothing).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "config/treasure.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

class BWQHPanel final : public ViewBase {
public:
    static constexpr ResourceFile<BWQHPanel> RESOURCE_FILENAME{"ui_baowu_qianghua_yijian"};
    static constexpr std::string_view kViewName = "city.baowu.baowu_qh";
    static constexpr std::string_view kResetCenter = "reset_suit_view_center";
    static constexpr int kPositions = 4;
    static constexpr double kCpDx = -100;
    static constexpr double kCpDy = -170;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    // --- What tests read ------------------------------------------------------------------
    // The plan of each position, nothing for an empty one.
    const std::array<std::optional<config::StrengthenPlan>, kPositions>& plans() const {
        return plans_;
    }
    bool changed() const { return changed_; }
    void strengthen();

private:
    void draw(bool first);
    void drawCost();
    void checkAndSend(size_t k);
    void onStrengthened(const Value& fromCp);
    engine::Node* effectOf(size_t pos);

    std::array<engine::Widget*, kPositions> positions_{};
    engine::Node* costArea_ = nullptr;
    engine::Button* btnStrengthen_ = nullptr;

    Value heroId_;
    std::array<std::optional<config::StrengthenPlan>, kPositions> plans_{};
    std::vector<config::TreasureCost> total_;
    int64_t capMax_ = 0;
    bool changed_ = false;
    bool closing_ = false;
};
