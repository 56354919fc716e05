#pragma once
// GPChaoGongPanel ("city.guanpin.guanpin_chaogong", layout "ui_guanpin_chaogong"): homage to the
// top official, stacked with his player id (the ladder's top official name opens it). One row
// per `guanpin_worship` row, in key order, with its text, its two rewards and its price (or the
// free mark); a row's button pays homage once, within the day's allowance (counter 10129). The
// request is owned by the panel; a tap beside it closes it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Text;
class Widget;
}  // namespace engine

class GPChaoGongPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GPChaoGongPanel> RESOURCE_FILENAME{"ui_guanpin_chaogong"};
    static constexpr std::string_view kViewName = "city.guanpin.guanpin_chaogong";
    static constexpr int64_t kWorshipTimesId = 10129;
    static constexpr double kIconScale = 0.6;

    struct Worship {
        Value key;
        Value row;
    };

    void bindNodes() override;
    void onCreate(Args args) override;

    void setLastTime();
    void initSc();
    // The worship rows in ascending key order.
    static std::vector<Worship> getWorshipData();
    void refreshItem(engine::Widget& item, const Worship& worship);
    void onChaoGong(const Worship& worship);

private:
    engine::Text* labLastTime_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;

    Value topOfficialId_;
    bool pending_ = false;
};
