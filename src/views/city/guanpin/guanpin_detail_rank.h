#pragma once
// GPDetailRank ("city.guanpin.guanpin_detail_rank", layout "ui_guanpin_detail_rank"): the holders
// of an official level with few seats, stacked by the level info panel with the level's seat
// count and the holder list of "official/clientGetRankList", in rank order. Ranks 1 to 3 show
// their badge and frame, later ranks their number; the list bounces only when it holds more rows
// than it shows. The rows are built by the panel's cooperative task, the seat count being its
// budget; a tap beside the panel closes it.

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class GPDetailRank final : public ViewBase {
public:
    static constexpr ResourceFile<GPDetailRank> RESOURCE_FILENAME{"ui_guanpin_detail_rank"};
    static constexpr std::string_view kViewName = "city.guanpin.guanpin_detail_rank";
    static constexpr std::string_view kBadgePath = "rank_yq/icon_rank_%s.astc";
    static constexpr std::string_view kFramePath = "1_kuangjiasucai_yq/hk_%s.astc";
    static constexpr int64_t kBadgeRanks = 3;
    static constexpr size_t kRowsShown = 4;

    void bindNodes() override;
    void onCreate(Args args) override;

    void initRankList();
    void refreshItem(engine::Widget& row, int64_t rank, const Value& holder);

private:
    engine::Task buildRows(Value holders);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;

    int64_t seats_ = 0;
    Value holders_;
};
