#pragma once
// PubRewardInfo ("city.pub.pub_reward_info"): the reward list of the recruitment screens, the
// detail rows keyed 1 to 5 with their titles and items ten to a line; a tap on the list's panel
// or beside it closes it. The list is built over several frames.

#include "engine/task.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class PubRewardInfo final : public ViewBase {
public:
    static constexpr ResourceFile<PubRewardInfo> RESOURCE_FILENAME{"ui_draw_reward_info"};
    static constexpr std::string_view kViewName = "city.pub.pub_reward_info";
    static constexpr int kRows = 5;
    static constexpr int kItemsPerLine = 10;
    static constexpr double kItemScale = 0.9;
    static constexpr int kBudget = 80;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

private:
    engine::Task build();

    engine::Widget* panel_ = nullptr;
    engine::ListView* list_ = nullptr;
};
