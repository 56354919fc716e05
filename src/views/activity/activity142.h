#pragma once
// Activity142 ("activity.activity142", layout "ui_activity_dl_142"): the activity pass. A
// standalone screen over the pass settings of its opening reply and a snapshot of the pass record
// (modules record 39): the reward track (a row per pass level, a free and two premium rewards),
// the daily and weekly task pages, the level and the premium pass button.
//
// Order of events: creation keeps the reply, takes the snapshot the first time only (a rebuild
// after a battle keeps the old one) and starts the change poll, which runs 1 s later and then
// every 0.5 s while the screen is the top view. The poll compares the record with the snapshot:
// a bought premium pass, a bought block of levels or a changed task; each renews the snapshot and
// animates the change. The screen's own replies (claim, refresh, bought refresh) renew the
// snapshot themselves, so the poll does not report them again. Everything drawn comes from the
// snapshot; the pass button's top-level test reads the record itself.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/activity142_rules.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class Activity142 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity142> RESOURCE_FILENAME{"ui_activity_dl_142"};
    static constexpr std::string_view kViewName = "activity.activity142";
    static constexpr std::string_view kPremiumView = "activity.activity142_huangjinling";
    static constexpr std::string_view kLevelView = "activity.activity142_levelup";
    static constexpr std::string_view kTrackPage = "btn_tzl";
    static constexpr std::string_view kDailyPage = "btn_daily_task";
    static constexpr std::string_view kWeeklyPage = "btn_week_task";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onRebuild() override;
    void onClose() override;

    // The track.
    void initServerData();
    activity142::ChangeFound checkServerDataChanged() const;
    void showPage(std::string_view page);
    void setLevel();
    void setHuangjinlingState();
    void resetAwardsShow();
    void showAwardsPreview(std::optional<int64_t> level = {});
    void showPanelLeft(const Value& itemId);
    void getExp(bool levelPurchase, bool animate);
    void buyHuangjinling();

    // The task pages (type 1 daily, 2 weekly).
    void showPageTask(int64_t type);
    void initTaskList(int64_t type);
    void taskTotalLeftTimesRefresh(int64_t type);
    void taskRefresh(size_t rowIndex, int64_t type);
    void buyRefresh(int64_t type);

    const activity142::PassRecord& serverData() const { return serverData_; }
    const std::string& curPageName() const { return curPageName_; }
    bool trackBuilt() const { return trackBuilt_; }
    int64_t curPreviewIdx() const { return curPreviewIdx_; }
    // The track's rows in level order, once built.
    const std::vector<Ref<engine::Widget>>& trackRows() const { return trackRows_; }
    // The ids of a task page's rows, in list order.
    std::vector<int64_t> taskIds(int64_t type) const;
    engine::Widget* taskRow(int64_t type, size_t index) const;
    // The flying experience icons now over the screen.
    size_t flyingIcons() const;

private:
    struct TaskRow {
        Ref<engine::Widget> node;
        int64_t id = 0;
    };

    void initView();
    void showCurPage();
    void showPageTZL();
    Ref<engine::Widget> trackRow(size_t index);
    bool checkAwardsListItemState(engine::Widget& row, const activity142::RowLook& look,
                                  const activity142::LevelRow& data);
    void onTrackScrolled();
    void selectBigAwardItem();
    void showSelectKuang(engine::Node& parent, engine::Node& place, bool onPreview);
    void fillRewardPlaces(engine::Node& parent, const activity142::LevelRow& row, bool preview);
    void claim();
    void tapPassButton();
    void poll();
    void showActivityTime();
    void onDelivered(Args args);
    void setTaskItemInfo(TaskRow& row, int64_t type);
    void taskGo(int64_t type, int64_t id);
    engine::Widget* taskPanel(int64_t type) const;
    engine::ListView* taskList(int64_t type) const;
    activity142::TaskDesign design(int64_t type, int64_t id) const;

    Value activityId_;
    Value responseData_;
    activity142::Settings settings_;
    std::vector<activity142::LevelRow> rows_;
    Value endTime_;
    activity142::PassRecord serverData_;
    std::string curPageName_{kTrackPage};
    std::set<std::string> initedPanelTb_;
    int64_t curPreviewIdx_ = 0;
    WeakRef<engine::Node> kuang_;
    bool kuangOnPreview_ = false;
    std::vector<Ref<engine::Widget>> trackRows_;
    bool trackBuilt_ = false;
    bool trackAdding_ = false;
    bool trackMovedOnce_ = false;
    std::vector<TaskRow> taskRows_[2];

    engine::Button* btnEnd_ = nullptr;
    engine::Button* pageButtons_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* panelAwards_ = nullptr;
    engine::ListView* trackList_ = nullptr;
    engine::Button* btnReceive_ = nullptr;
    engine::Node* nodeLock_ = nullptr;
    engine::Text* previewLevel_ = nullptr;
    engine::Node* previewPlaces_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* panelPreview_ = nullptr;
    engine::Widget* panelTasks_[2] = {nullptr, nullptr};
    engine::ListView* taskLists_[2] = {nullptr, nullptr};
    engine::Text* leftCounts_[2] = {nullptr, nullptr};
    engine::Text* refreshCountLabels_[2] = {nullptr, nullptr};
    engine::Button* buyRefreshButtons_[2] = {nullptr, nullptr};
    engine::Widget* panelLevel_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Button* btnHjl_ = nullptr;
    engine::Text* labHjl_ = nullptr;
    engine::Text* showcaseName_ = nullptr;
    engine::Text* showcaseDesc_ = nullptr;
    engine::Node* showcasePos_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Widget* kuangTemplate_ = nullptr;
    engine::Widget* expTemplate_ = nullptr;
    engine::Widget* taskTemplate_ = nullptr;
};
