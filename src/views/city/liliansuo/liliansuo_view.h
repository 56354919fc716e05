#pragma once
// LiLianSuoView ("city.liliansuo.liliansuo"): the trial hall, a horizontal strip of six trial
// cards stacked over the city. Each card shows whether its trial is unlocked, the day's times
// left of the allowance and the hour its counter resets; a tap opens the trial's own screen (the
// chaos trial through its entry route, which fetches its data first). Everything shown is
// recomputed from the model at each refresh ("liliansuo_reset", "onDungeonEnd",
// "refreshBattleUIOnTimesChange"); a rebuild after a battle keeps the strip's scroll position.
// Optional arguments (function id, open now) centre that card and open it a frame later.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/newbie_guide_hooks.h"

namespace engine {
class Button;
class ScrollView;
class Widget;
}  // namespace engine

namespace liliansuo {

struct TrialRow {
    int64_t funcId = 0;
    std::string_view openView;
    int64_t resId = 0;
    int64_t timesId = 0;
    std::string_view tip;  // the caption key of the count
};
// The six trials in display order.
const std::vector<TrialRow>& trialRows();

// The hour, two digits in the device's time zone, of a reset time; "00" reads "24".
std::string resetHour(int64_t unixSeconds);

}  // namespace liliansuo

class LiLianSuoView final : public ViewBase,
                            public newbie_guide::FocusScreen,
                            public newbie_guide::CentreScreen {
public:
    static constexpr ResourceFile<LiLianSuoView> RESOURCE_FILENAME{"ui_liliansuo"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo";
    static constexpr double kCardOverlap = 20;

    // What one card shows, recomputed at each refresh.
    struct RowData {
        const liliansuo::TrialRow* row = nullptr;
        double total = 0;
        double remain = 0;  // not clamped: below 0 when more were used than allowed
        bool isOpen = false;
        std::string openTip;
        std::string resetTime;
    };

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void resetData();
    void resetView(bool firstTime);
    void openViewHandler(engine::Widget* card);
    void fastOpen(const Value& functionId, const Value& openNow);
    void setFuncItemCenter(const Value& functionId) override;
    std::optional<std::pair<engine::Rect, std::string>> setGuideLiliansuoInView(
        const Value& position);
    std::optional<newbie_guide::Focus> guideFocus(std::string_view kind, const Value& x,
                                                  const Value& y) override;

    const std::vector<Ref<engine::Widget>>& nodeFuncs() const { return nodeFuncs_; }
    const std::vector<RowData>& rows() const { return rows_; }
    engine::ScrollView* strip() const { return strip_; }

private:
    void initView();
    void resetOneItem(const RowData* data, engine::Widget& card, bool firstTime);
    engine::Widget* cardOf(const Value& functionId) const;

    engine::ScrollView* strip_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    std::vector<Ref<engine::Widget>> nodeFuncs_;
    std::vector<RowData> rows_;
};
