#pragma once
// CardUpSuccessPanel ("city.card.card_detail_star_skin.card_up_success"): the popup the hero info
// hub opens over itself after a star-up: the hero's head before and after, and its strength,
// intelligence and agility growth at the star before and the star now. Its parts show one after
// another; any tap closes it and lets the hub's highlight go.

#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class Widget;
}

class CardUpSuccessPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CardUpSuccessPanel> RESOURCE_FILENAME{"ui_card_info_up_success"};
    static constexpr std::string_view kViewName = "city.card.card_detail_star_skin.card_up_success";
    static constexpr double kPartGap = 0.15;
    static constexpr double kHeadScale = 1.1;

    void bindNodes() override;
    // Arguments: the hero id.
    void onCreate(Args args) override;
    void close();

    // The parts in the order they show.
    const std::vector<engine::Widget*>& parts() const { return parts_; }

private:
    void fillRow(engine::Widget& row, std::string_view attr, std::string_view grow,
                 const Value& before, const Value& now);
    void addHead(engine::Widget& slot, int64_t heroId, int64_t star, int64_t level);

    engine::Widget* touch_ = nullptr;
    engine::Widget* icons_ = nullptr;
    engine::Widget* headOld_ = nullptr;
    engine::Widget* headNew_ = nullptr;
    std::vector<engine::Widget*> parts_;
};
