// The pass's two task pages (1 daily, 2 weekly): the list over the snapshot's tasks, a row's
// jump and refresh, and the bought refreshes.

#include <algorithm>

#include "app/game_net.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/activity/activity142.h"
#include "views/city/task/task_obtain_way.h"

namespace {

using namespace activity142;

constexpr double kRowTapInterval = 1;
constexpr double kCountGap = 10;
constexpr double kButtonGap = 20;

template <class T = engine::Node>
T* part(engine::Node& node, std::string_view name) {
    // Null both when the node is missing and when it has another type, so callers test the result
    // before use.
    return dynamic_cast<T*>(node.getChildByPath(name));
}

// Every type but weekly maps to 0, which keeps the index within the two-page arrays.
size_t slot(int64_t type) {
    return type == kWeekly ? 1 : 0;
}

void tag(engine::Node& row, std::string_view name, int drawTag) {
    if (engine::Node* n = part(row, name)) n->setDrawTag(drawTag);
}

}  // namespace

engine::Widget* Activity142::taskPanel(int64_t type) const {
    return panelTasks_[slot(type)];
}

engine::ListView* Activity142::taskList(int64_t type) const {
    return taskLists_[slot(type)];
}

TaskDesign Activity142::design(int64_t type, int64_t id) const {
    if (!alterConfigs) return {};
    return taskDesign(alterConfigs->activity_task_lib.get(Value(type)).get(Value(id)));
}

// The page is built on its first showing only; later calls just make the panel visible. Changes to
// the tasks after that have to reach the rows through setTaskItemInfo() or a new initTaskList().
void Activity142::showPageTask(int64_t type) {
    taskPanel(type)->setVisible(true);
    const std::string page(type == kDaily ? kDailyPage : kWeeklyPage);
    if (initedPanelTb_.contains(page)) return;
    initedPanelTb_.insert(page);
    // The two calls below chain through the count label: it is lined up with its caption first,
    // then the buy button with it, so their order matters.
    const size_t s = slot(type);
    (void)uieasy::setNodesInOneLine({refreshCountLabels_[s], leftCounts_[s]}, kCountGap);
    (void)uieasy::setNodesInOneLine({leftCounts_[s], buyRefreshButtons_[s]}, kButtonGap);
    taskTotalLeftTimesRefresh(type);
    initTaskList(type);
}

// Reads the snapshot, so after a server reply the snapshot has to be renewed before this runs. The
// buy button shows only once no refreshes are left.
void Activity142::taskTotalLeftTimesRefresh(int64_t type) {
    const size_t s = slot(type);
    const int64_t left = serverData_.timesOf(type);
    leftCounts_[s]->setString(std::to_string(left));
    buyRefreshButtons_[s]->setVisible(left <= 0);
}

void Activity142::initTaskList(int64_t type) {
    engine::ListView* list = taskList(type);
    list->removeAllItems();
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    list->setDrawGroups(engine::DrawGroups::On);
    // Changed on the template before cloning, so each clone starts with the mark hidden.
    if (engine::Node* ok = part(*taskTemplate_, "img_ok")) ok->setVisible(false);
    std::vector<TaskRow>& rows = taskRows_[slot(type)];
    // Cleared before the early return below, so that a type without tasks leaves neither list
    // items nor stale rows behind.
    rows.clear();
    const auto found = serverData_.tasks.find(type);
    if (found == serverData_.tasks.end()) return;
    // The order is settled here: setTaskItemInfo() later updates a row in place and does not move
    // it, even when its task is finished.
    for (int64_t id : taskOrder(found->second, [&](int64_t i) { return design(type, i); })) {
        Ref<engine::Widget> node = refCast<engine::Widget>(taskTemplate_->clone());
        if (!node) continue;
        node->setVisible(true);
        node->setName("task_item_" + std::to_string(rows.size() + 1));
        // The row is stored before it is filled, because setTaskItemInfo() works on the stored
        // TaskRow. The next push_back may move that element, so the reference must not be kept.
        rows.push_back({node, id});
        setTaskItemInfo(rows.back(), type);
        list->pushBackCustomItem(node);
    }
}

// Serves both the first build and a refreshed row, so it sets both the visible and the hidden
// state of the buttons and the mark. A task absent from the snapshot is shown with progress 0.
void Activity142::setTaskItemInfo(TaskRow& row, int64_t type) {
    engine::Widget& node = *row.node;
    const auto tasks = serverData_.tasks.find(type);
    TaskEntry entry;
    if (tasks != serverData_.tasks.end()) {
        if (const auto e = tasks->second.find(row.id); e != tasks->second.end()) entry = e->second;
    }
    const TaskDesign d = design(type, row.id);
    const TaskShow show = taskShow(entry, d);
    // The text is chosen by the record type and filled with the target: type 12 uses
    // "activity_task_desc_12".
    if (auto* desc = part<engine::Text>(node, "lab_task_desc"))
        desc->setString(langtool::formatStr(
            Value("activity_task_desc_" + std::to_string(d.recordType)), show.target));
    if (auto* progress = part<engine::Text>(node, "lab_jindu"))
        progress->setString(std::to_string(show.progress) + "/" + std::to_string(show.target));
    if (auto* bar = part<engine::LoadingBar>(node, "bar")) bar->setPercent(show.percent);
    if (auto* exp = part<engine::Text>(node, "lab_task_exp")) exp->setString(std::to_string(d.exp));
    // These tags go with the draw groups that initTaskList() switches on for the list. Names a row
    // lacks are skipped.
    tag(node, "img_bg", 1);
    tag(node, "bar_bg", 2);
    tag(node, "bar", 3);
    tag(node, "img_sign", 5);
    tag(node, "btn_go", 6);
    tag(node, "btn_task_refresh", 7);
    tag(node, "img_ok", 8);
    tag(node, "lab_task_exp", 9);
    tag(node, "lab_jindu", 10);
    tag(node, "lab_task_desc", 10);
    tag(node, "sm_qianwang_1", 10);

    auto* go = part<engine::Button>(node, "btn_go");
    auto* refresh = part<engine::Button>(node, "btn_task_refresh");
    engine::Node* ok = part(node, "img_ok");
    // Comparing the numbers is enough, as taskShow() already raises the progress of a done task to
    // its target.
    const bool finished = show.target <= show.progress;
    if (go) go->setVisible(!finished);
    if (refresh) refresh->setVisible(!finished);
    if (ok) ok->setVisible(finished);
    if (finished) return;
    // Copied for the handler, since `row` refers into taskRows_ and may not outlive this call.
    const int64_t id = row.id;
    if (go)
        widgetex::onClick(
            *go, [this, type, id](const widgetex::ClickPayload&) { taskGo(type, id); },
            kRowTapInterval);
    if (refresh) {
        // Weak, because the handler belongs to a button inside this very row, and a strong
        // reference would make the row keep itself alive.
        WeakRef<engine::Node> weakRow(&node);
        widgetex::onClick(
            *refresh,
            [this, type, weakRow](const widgetex::ClickPayload&) {
                // The position is looked up at the click rather than captured, so it follows the
                // current taskRows_. If the list was rebuilt meanwhile, no row matches and nothing
                // is sent.
                std::vector<TaskRow>& rows = taskRows_[slot(type)];
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].node.get() == weakRow.get()) taskRefresh(i, type);
            },
            kRowTapInterval);
    }
}

void Activity142::taskGo(int64_t type, int64_t id) {
    task_judgment::goToObtainWay(makeMap({{"type", design(type, id).recordType}}));
}

void Activity142::taskRefresh(size_t rowIndex, int64_t type) {
    // Answers from the snapshot without asking the server when no refresh is left.
    if (serverData_.timesOf(type) <= 0) {
        uieasy::showTip(langtool::getStr(Value("activity142_no_refresh_count_tip")));
        return;
    }
    std::vector<TaskRow>& rows = taskRows_[slot(type)];
    if (rowIndex >= rows.size() || !gGameNet) return;
    const int64_t id = rows[rowIndex].id;
    // The list may be rebuilt before the reply comes, so the row is remembered by its node and not
    // by its index.
    WeakRef<engine::Node> weakRow(rows[rowIndex].node.get());
    gGameNet->doServerLogic(
        "activityTask/flushTask",
        [this, type, id, weakRow](const Value&) {
            // The old tasks must be copied before initServerData() renews the snapshot, or there
            // would be nothing to compare with. Dropping the refreshed id leaves only the others:
            // of 3, 4 and 5 with 4 refreshed, 3 and 5 remain.
            std::map<int64_t, TaskEntry> before;
            if (const auto t = serverData_.tasks.find(type); t != serverData_.tasks.end())
                before = t->second;
            before.erase(id);
            initServerData();
            taskTotalLeftTimesRefresh(type);
            const auto after = serverData_.tasks.find(type);
            if (after == serverData_.tasks.end()) return;
            const std::optional<int64_t> fresh = refreshedTask(before, after->second, id);
            if (!fresh) return;
            for (TaskRow& row : taskRows_[slot(type)]) {
                // Stored nodes are never null, so an expired weakRow matches no row.
                if (row.node.get() != weakRow.get()) continue;
                // The id has to change first, because setTaskItemInfo() looks up the task and
                // binds the buttons by it.
                row.id = *fresh;
                setTaskItemInfo(row, type);
            }
        },
        {Value(type), Value(id)}, ReplyOwner(this));
}

void Activity142::buyRefresh(int64_t type) {
    const int64_t bought = serverData_.buyTimesOf(type);
    // With a limit of 5 and 2 already bought, 3 purchases remain; this number also goes into the
    // confirmation text.
    const int64_t left = refreshLimit(settings_, type) - bought;
    if (left <= 0) {
        uieasy::showTip(langtool::getStr(Value("activity142_no_buy_refresh_count_tip")));
        return;
    }
    // The number already bought is passed along, so the price can depend on it.
    const std::optional<uieasy::Price> price =
        uieasy::getPriceByID(Value(refreshPriceId(type)), Value(bought));
    const double cost = price ? price->amount : 0;
    // The message box and the gold check call back later, when the screen may be closed; the weak
    // reference is resolved only at that point.
    const WeakRef<ViewBase> weak = weakSelf();
    auto confirm = [weak, type, cost](Args) {
        uieasy::checkGoldEnoughAndCall(Value(cost), [weak, type] {
            auto* self = dynamic_cast<Activity142*>(weak.get());
            if (!self || !gGameNet) return;
            gGameNet->doServerLogic(
                "activityTask/buyFlushTimes",
                [self, type](const Value&) {
                    // Compared before the snapshot is renewed, since renewing it first would wipe
                    // out the difference. Task progress that arrived with the reply goes to
                    // getExp(); otherwise the snapshot is simply renewed. The count is redrawn
                    // last, from the result.
                    const ChangeFound found = self->checkServerDataChanged();
                    if (found.change == Change::Task)
                        self->getExp(false, found.done);
                    else
                        self->initServerData();
                    self->taskTotalLeftTimesRefresh(type);
                },
                {Value(type)}, ReplyOwner(self));
        });
        return Value();
    };
    uieasy::showMessageBox(
        makeMap({{"content", langtool::formatStr(Value("activity142_buy_refresh_count_tip"),
                                                 numberToText(cost), left)},
                 {"yesCb", Value::function(confirm)},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// The ids come in the order the rows are shown, not sorted by id.
std::vector<int64_t> Activity142::taskIds(int64_t type) const {
    std::vector<int64_t> ids;
    for (const TaskRow& row : taskRows_[slot(type)])
        ids.push_back(row.id);
    return ids;
}

// The index starts at 0, while the node names start at 1: index 0 is "task_item_1". Past the end
// the result is null.
engine::Widget* Activity142::taskRow(int64_t type, size_t index) const {
    const std::vector<TaskRow>& rows = taskRows_[slot(type)];
    return index < rows.size() ? rows[index].node.get() : nullptr;
}
