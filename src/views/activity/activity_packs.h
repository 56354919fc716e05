#pragma once
// The gift-pack screens, one row of the activity per pack (field 1 the recharge product, 0 or
// none for a free pack; 2 the purchase kind, read on row 1; 3 the buy limit; 4 the limit kind;
// 5 the rewards; 6 the title). A pack sells while recordBuy[row] is below its limit. Paid packs
// go to the purchase flow through activityRecharge and arrive with "push_functionType_13", which
// refreshes the screen; free packs are claimed at once. All three open with (activity id,
// isPopUP) and move the start-up chain on when they close.
// - Activity171 ("activity.activity171"): one tab per pack, red dots on free packs still to be
//   claimed; shows the rewards of any delivered purchase.
// - Activity175 ("activity.activity175"): packs side by side behind chests; shows the rewards of
//   its own purchases only.
// - Activity179 ("activity.activity179"): a list of packs with a showcase picture that turns
//   every 1.5 s; shows the rewards of any delivered purchase.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class PackScreen : public ViewBase {
public:
    static constexpr double kRefreshDelay = 0.1;

    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onClose() override;

    const Value& activityId() const { return activityId_; }
    int64_t packCount() const;
    offers::PackState pack(int64_t index) const;
    // Buys row index through activityRecharge; done runs 0.1 s later, while the screen lives.
    void buy(int64_t index);

protected:
    // Takes the arguments, swallows outside taps, shows the dark backdrop of style 1, binds
    // `btn_close` and reads the records.
    void openCommon(Args args, engine::Button& close);
    void readRecords();
    void listenForDeliveries();
    virtual void afterBuy() = 0;
    virtual void onDelivered(const Value& push) = 0;
    virtual void beforeClose() {}
    // The purchase-kind text of row 1's field 2; `missing` when it has none.
    std::string activeTypeText(std::string_view missing) const;
    // The rewards of the push's `activity` part, 0.1 s later; nothing without the part.
    void showDeliveredRewards(const Value& push, bool onlyOwn);

    Value activityId_;
    bool isPopUP_ = false;
    bool closed_ = false;
    Value rows_;
    Value progress_;
};

class Activity171 final : public PackScreen {
public:
    static constexpr ResourceFile<Activity171> RESOURCE_FILENAME{"ui_activity_dl_171"};
    static constexpr std::string_view kViewName = "activity.activity171";

    void bindNodes() override;
    void onCreate(Args args) override;

    size_t chosenTab() const { return chosen_; }
    void chooseTab(size_t position);
    const std::vector<engine::Button*>& tabs() const { return tabs_; }

protected:
    void afterBuy() override { refreshCurrent(); }
    void onDelivered(const Value& push) override;
    void beforeClose() override;

private:
    void buildTabs();
    void refreshCurrent();
    void refreshDots();

    size_t chosen_ = 0;
    std::vector<engine::Button*> tabs_;
    activity::TimeText time_;
    engine::Button* btnClose_ = nullptr;
    engine::ListView* liTag_ = nullptr;
    engine::Button* btnTemplate_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::ScrollView* scAwards_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::Node* imgBought_ = nullptr;
    engine::Node* dailyTip_ = nullptr;
    engine::Text* labTimes_ = nullptr;
};

class Activity175 final : public PackScreen {
public:
    static constexpr ResourceFile<Activity175> RESOURCE_FILENAME{"ui_activity_dl_175"};
    static constexpr std::string_view kViewName = "activity.activity175";

    void bindNodes() override;
    void onCreate(Args args) override;
    // The panel of row index, named "panel_<index>" in `node_panel`.
    engine::Node* panelOf(int64_t index) const;
    void press(int64_t index);

protected:
    void afterBuy() override { refreshPanels(); }
    void onDelivered(const Value& push) override;

private:
    void buildPanels();
    void refreshPanels();

    activity::TimeText time_;
    engine::Button* btnClose_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Node* nodePanel_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};

class Activity179 final : public PackScreen {
public:
    static constexpr ResourceFile<Activity179> RESOURCE_FILENAME{"ui_activity_dl_179"};
    static constexpr std::string_view kViewName = "activity.activity179";

    static constexpr double kShowcaseEvery = 1.5;
    static constexpr double kSlide = 400;
    static constexpr double kSlideTime = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow();

    const std::vector<std::string>& showcase() const { return pictures_; }
    size_t showcasePosition() const { return picture_; }

protected:
    void afterBuy() override { resetShow(); }
    void onDelivered(const Value& push) override;
    void beforeClose() override;

private:
    void showTime();
    void startShowcase(bool advance);
    void nextPicture();
    void buildList();

    std::vector<std::string> pictures_;
    size_t picture_ = 0;
    activity::TimeText time_;
    engine::Button* btnClose_ = nullptr;
    engine::Node* nodeTime_ = nullptr;
    engine::ImageView* imgAward_ = nullptr;
    engine::ImageView* imgAward2_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};
