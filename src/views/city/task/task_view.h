#pragma once
// TaskView ("city.task.task"): the daily tasks with the day's activity bar and its chests, and
// the current step of every main task chain. It claims complete tasks and reached chests, and
// its go buttons route a daily task to the screen where it is worked on. It takes no arguments.
//
// Order of events: opening wires the tabs (daily chosen), places the chests on the bar, redraws
// and starts hearing "currencyRefresh", "itemRefresh" and "MsgViewClose". A redraw fetches the
// task lists anew and refreshes the daily list, the activity bar and the main list in that
// order. Row widgets are built once per task id and kept for the life of the screen; closing
// releases them before the screen goes. Replies reach the screen only while it is shown.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "uieasy/red_dot_easy.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class TaskView final : public ViewBase {
public:
    static constexpr ResourceFile<TaskView> RESOURCE_FILENAME{"ui_task"};
    static constexpr std::string_view kViewName = "city.task.task";

    enum class ViewTag { Daily = 0, Main = 1 };
    enum class ChestState { Locked, Claimable, Opening, Claimed };

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    void onViewCleanup() override;

    // The guide's focus on a task: its widget among the main tasks, then the daily ones,
    // scrolled to the top of its list; its world rectangle and its name ("panel_template").
    struct GuideFocus {
        engine::Rect rect;
        std::string name;
    };
    std::optional<GuideFocus> setGuideTaskInView(const Value& taskId);

    void chooseTab(ViewTag tag);
    void redraw();
    // A tap on the chest of that index (from 1).
    void tapChest(int64_t index);
    ChestState chestState(int64_t index) const;
    size_t cachedRowCount() const { return dailyRows_.size() + mainRows_.size(); }

private:
    struct RowWidget {
        Ref<engine::Widget> node;
        Value row;
        bool complete = false;
    };
    using RowCache = std::map<int64_t, RowWidget>;
    struct Chest {
        int64_t index = 0;
        int64_t needNum = 0;
        Value reward;
        Ref<engine::SkeletonAnimation> anim;
        ChestState state = ChestState::Locked;
        bool shown = false;  // the state's animation is playing
    };

    void placeChests();
    void refreshList(engine::ListView& list, RowCache& cache, const std::vector<Value>& rows,
                     const std::vector<uieasy::TaskJudgement>& judgements, bool daily);
    RowWidget& rowWidget(RowCache& cache, const Value& row, bool daily);
    void fillRow(engine::Widget& widget, const Value& row);
    void refreshRow(RowWidget& widget, const uieasy::TaskJudgement& judgement, bool daily);
    void refreshActivity();
    void playChest(Chest& chest, ChestState state);
    void tapRow(const Value& row, bool daily);
    void claimChest(int64_t index);
    void showReward(const Value& reply);
    void releaseRows();

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnDaily_ = nullptr;
    engine::Button* btnMain_ = nullptr;
    engine::Widget* panelDaily_ = nullptr;
    engine::Widget* panelMain_ = nullptr;
    engine::ListView* listDaily_ = nullptr;
    engine::ListView* listMain_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::LoadingBar* barActivity_ = nullptr;
    engine::Text* txtScore_ = nullptr;

    ViewTag tag_ = ViewTag::Daily;
    RowCache dailyRows_;
    RowCache mainRows_;
    std::vector<Chest> chests_;
};
