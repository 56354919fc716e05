#pragma once
// BWSuitEffPanel ("city.baowu.baowu_suit_effect"): the two- and four-piece bonuses of treasure
// suits at every suit star. The bag form (suit id, true) shows one suit as if four pieces were
// worn, no line highlighted; the hero form (card id) shows the suits the hero wears, the line of
// each suit's lowest worn star highlighted. It sends nothing; a tap beside closes it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Widget;
class ListView;
}  // namespace engine

class BWSuitEffPanel final : public ViewBase {
public:
    static constexpr ResourceFile<BWSuitEffPanel> RESOURCE_FILENAME{"ui_baowu_suit_effect"};
    static constexpr std::string_view kViewName = "city.baowu.baowu_suit_effect";
    static constexpr double kLineWidth = 1350;

    struct Tally {
        int64_t count = 0;
        int64_t star = -1;  // the highlighted star line; -1 none
    };
    // The suits to show: the bag form's one suit, or the hero's worn suits (pieces and lowest
    // star), by ascending suit id.
    static std::map<int64_t, Tally> tally(const Value& id, bool fromBag);

    // One line of a block as drawn.
    struct Line {
        int64_t star = 0;
        std::string text;
        bool highlighted = false;
    };
    struct Block {
        int64_t suitId = 0;
        int64_t pieces = 0;
        std::string title;
        std::vector<Line> lines;
    };
    // The blocks of the tally, in order.
    static std::vector<Block> blocks(const std::map<int64_t, Tally>& tally);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const std::vector<Block>& shownBlocks() const { return shown_; }

private:
    engine::Widget* template_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* empty_ = nullptr;
    std::vector<Block> shown_;
};
