#pragma once
// DrawCardRatioPanel ("city.pub.draw_card_ratio"): the draw rates of one draw page (kind 1, with
// the page show id and the page's featured lists {up1, up2}) or of one draw activity (kind 2,
// with its rates rows by group id). Each group from 1 up to the first missing one shows its
// title, its items seven to a line (a tap opens the item's tip) and its rates text, built over
// several frames.

#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
}

class DrawCardRatioPanel final : public ViewBase {
public:
    static constexpr ResourceFile<DrawCardRatioPanel> RESOURCE_FILENAME{"ui_draw_reward_info"};
    static constexpr std::string_view kViewName = "city.pub.draw_card_ratio";
    static constexpr int kItemsPerLine = 7;
    static constexpr double kTextWidth = 1100;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // The groups of kind 1: a copy of the page's detail rows with the featured lists put in.
    static Value pageRows(const Value& pageShowId, const Value& extra);

private:
    engine::Task build(Value rows);

    engine::ListView* list_ = nullptr;
};
