#pragma once
// The festival hub's gift pages:
// - Activity205 ("activity.activity205", layout "ui_activity_jr_205") and Activity207
//   ("activity.activity207", "ui_activity_jr_207"): a list of gifts, each free (field 1 absent or
//   0) or sold for money through activityRecharge, each up to its limit (field 3) by recordBuy.
//   Sold out, 205 disables its button ("bought") and 207 shows its stamp. Both redraw on every
//   push 13 and show its reward when it names their activity.
// - Activity206 ("activity.activity206", "ui_activity_jr_206"): the day's gift (row subDay, the
//   days since the begin capped at the rows), its full price struck through and the discount
//   paid in recharged gold with "activity/getReward" {type, idx = field 2}.

#include <cstdint>
#include <map>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

namespace festival {
// min(floor((now - begin) / 86400) + 1, rows): 0 or less before the begin (no day row), 0
// without rows.
int64_t subDay(double now, double begin, int64_t rows);
// The title picture of a gift list's activity id; nothing for an id of neither table.
std::optional<std::string> giftTitle(int64_t page, int64_t activityId);
}  // namespace festival

class GiftListPage : public activity::ActivityPage {
public:
    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override { initData(); }
    void onClose() override;

    bool checkBuyCondition(int64_t index) const;
    engine::Widget* rowWidget(int64_t index) const;

protected:
    // 205 (false) or 207 (true).
    virtual bool stampStyle() const = 0;
    virtual int64_t pageNumber() const = 0;

private:
    void initData();
    void initView();
    void refreshAllItems();
    void setListItemState(engine::Widget& row, int64_t index);
    void press(int64_t index);

    Value rows_;
    Value progress_;
    std::map<int64_t, Ref<engine::Widget>> built_;
    activity::EndCountdown countdown_;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Node* panelTime_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};

class Activity205 final : public GiftListPage {
public:
    static constexpr ResourceFile<Activity205> RESOURCE_FILENAME{"ui_activity_jr_205"};
    static constexpr std::string_view kViewName = "activity.activity205";

protected:
    bool stampStyle() const override { return false; }
    int64_t pageNumber() const override { return 205; }
};

class Activity207 final : public GiftListPage {
public:
    static constexpr ResourceFile<Activity207> RESOURCE_FILENAME{"ui_activity_jr_207"};
    static constexpr std::string_view kViewName = "activity.activity207";

protected:
    bool stampStyle() const override { return true; }
    int64_t pageNumber() const override { return 207; }
};

class Activity206 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity206> RESOURCE_FILENAME{"ui_activity_jr_206"};
    static constexpr std::string_view kViewName = "activity.activity206";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;

    int64_t subDay() const { return subDay_; }

private:
    void initData();
    void resetView();
    void refreshShopState();
    void buy();

    Value record_;
    Value rows_;
    Value progress_;
    int64_t subDay_ = 0;
    activity::EndCountdown countdown_;
    engine::Node* panelTime_ = nullptr;
    engine::Node* panelItem_ = nullptr;
    engine::Text* labOld_ = nullptr;
    engine::Node* imgRedLine_ = nullptr;
    engine::Text* labDiscount_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
};
