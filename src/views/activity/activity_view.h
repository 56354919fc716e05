#pragma once
// Activity ("activity.activity"): the activity hub of one show type (1 events, 2 welfare, 3
// ranking races, 200 and 400 festivals). init(show type, activity to preselect): a column of
// tabs, one per running activity of that show type (activity_hub_rules.h), with their badges,
// and beside it the page of the chosen tab, an ActivityPage made lazily inside `panel_center`.
//
// Order of events: opening hides the screens below, loads the show type's layout, lets the top
// bar enter, builds the tabs, chooses the preselected tab (else the first) and draws the badges,
// which "red_dot_update" redraws for as long as the hub lives. Choosing a tab recolours the
// labels, then, for an activity with a content type: marks the tab, hides every page, makes the
// tab's page (init(id, hub root)) or calls its resetShow, and shows it. Closing calls onClose of
// every page, then removes the hub. The tab list is fixed when the hub opens.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/activity_hub_rules.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

namespace activity {
class ActivityPage;
}

class Activity final : public ViewBase {
public:
    static constexpr ResourceFile<Activity> RESOURCE_FILENAME{"ui_activity_hd"};
    static constexpr std::string_view kViewName = "activity.activity";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    int64_t showType() const { return showType_; }
    const std::vector<int64_t>& activityIds() const { return activityIds_; }
    // The tab buttons in tab order.
    const std::vector<engine::Button*>& pageBtns() const { return pageBtns_; }
    // The chosen tab's position (1-based); 0 before one is chosen.
    size_t chosen() const { return chosen_; }
    // The live page of a tab position; null when none was made or it is gone.
    activity::ActivityPage* pageView(size_t position) const;
    const activity_hub::HubLook& look() const { return look_; }

    // Chooses the tab at the position (1-based).
    void onChangePage(size_t position);
    void refreshRedDot();

private:
    bool bindHubNodes();
    void buildTabs();
    void colourLabels(size_t position, int64_t colour0, int64_t colour1);
    void showPage(size_t position, int64_t activityId, int64_t contentType);
    void closePages();

    engine::ListView* listTabs_ = nullptr;
    engine::Button* btnTab_ = nullptr;
    engine::Widget* panelCenter_ = nullptr;
    engine::Button* btnEnd_ = nullptr;

    int64_t showType_ = 0;
    activity_hub::HubLook look_;
    std::vector<int64_t> activityIds_;
    std::vector<engine::Button*> pageBtns_;
    std::map<size_t, WeakRef<activity::ActivityPage>> pageViews_;
    size_t chosen_ = 0;
};
