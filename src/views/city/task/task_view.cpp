/*
 * Shows the daily and main task lists on two tabs, with a row of reward chests along the daily
 * activity bar. redraw() is the centre: it fetches rows and judgements, refreshes both lists from
 * per-id row caches and then the score and chests, and it runs on creation, on currency and item
 * messages and when the screen is on top again. Taps on completed rows and reached chests send a
 * claim to the server, and the reply shows the reward and refreshes the screen. Chests must be
 * placed before the first redraw, because the activity refresh walks the chest list.
 */
#include "views/city/task/task_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/log.h"
#include "config/daily_task.h"
#include "config/records.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/task/task_obtain_way.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<TaskView> kRegistration{TaskView::kViewName};

constexpr int64_t kDailyTaskRecord = 14;
constexpr double kPressScale = 0.98;
constexpr double kRewardGap = 16;
// Measured from the middle of the chest box at y 55, so the label sits at y 5.
constexpr double kNeedLabelY = -50;
// Shared by the row nodes, the guide message sent after a main task claim and the focus result, so
// that all three name the same target.
constexpr std::string_view kRowName = "panel_template";
constexpr std::string_view kSkeletonPath = "res/spine/common/%s/%s.skel";
constexpr std::string_view kClaimEffect = "daily_task_lingjiang";

// Folder "chest" and name "chest1" give "res/spine/common/chest/chest1.skel".
std::string skeletonPath(std::string_view folder, std::string_view name) {
    return formatText(kSkeletonPath, folder, name);
}

std::string_view chestAnimation(TaskView::ChestState state) {
    switch (state) {
        case TaskView::ChestState::Locked:
            return "baoxiang_1";
        case TaskView::ChestState::Claimable:
            return "baoxiang_2";
        case TaskView::ChestState::Opening:
            return "baoxiang_3";
        case TaskView::ChestState::Claimed:
            return "baoxiang_4";
    }
    return "baoxiang_1";
}

// A reward cell of a row: one {item id, count} pair or a list of them, as a list of pairs.
std::vector<Value> rewardPairs(const Value& reward) {
    std::vector<Value> out;
    const ::Table* t = reward.tablePtr();
    if (!t) return out;
    // A number in the first place marks a single pair: {101, 5} becomes {{101, 5}}, while {{101,
    // 5}, {102, 1}} goes through the loop below and yields two entries. Entries that are not
    // tables are dropped.
    if (t->get(int64_t{1}).isNumber()) return {reward};
    t->forEachIndex([&](int64_t, const Value& pair) {
        if (pair.isTable()) out.push_back(pair);
    });
    return out;
}

// A reward set: item id -> count, or a list of {id, count} pairs.
bool isRewardSet(const Value& reward) {
    // Each entry is judged by its own form, so {[101] = 5} and {{101, 5}} both pass and {{101}}
    // fails for want of a count. A value that is no table, or an empty table, is refused.
    const ::Table* t = reward.tablePtr();
    if (!t || t->size() == 0) return false;
    bool ok = true;
    t->forEach([&](const Value& key, const Value& v) {
        if (v.isTable())
            ok = ok && v.get(int64_t{1}).isNumber() && v.get(int64_t{2}).isNumber();
        else
            ok = ok && key.isNumber() && v.isNumber();
    });
    return ok;
}

// Null when the node is missing or is not a text, so callers test the result and skip that part of
// the row.
engine::Text* child(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

}  // namespace

void TaskView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnDaily_ = bind<engine::Button>("btn_daily");
    btnMain_ = bind<engine::Button>("btn_main");
    panelDaily_ = bind<engine::Widget>("panel_daily");
    panelMain_ = bind<engine::Widget>("panel_main");
    listDaily_ = bind<engine::ListView>("panel_daily.list_daily");
    listMain_ = bind<engine::ListView>("panel_main.list_main");
    template_ = bind<engine::Widget>("panel_template");
    barActivity_ = bind<engine::LoadingBar>("panel_daily.panel_activity.bar_activity");
    txtScore_ = bind<engine::Text>("panel_daily.panel_activity.txt_score");
}

void TaskView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void TaskView::onCreate(Args) {
    addSwallowTouchLayer(SwallowTap::ignore());
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    // The template is only a source for clones; rowWidget() makes each clone visible again.
    template_->setVisible(false);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds the screen alive until the handler returns, since closing may release the last
        // other reference to it.
        Ref<ViewBase> keep(this);
        postMsg("MsgGuideClick", Value("btn_end"));
        onClose();
    });
    widgetex::onClick(*btnDaily_, [this](const widgetex::ClickPayload&) {
        chooseTab(ViewTag::Daily);
        postMsg("MsgGuideClick", Value("btn_daily"));
    });
    widgetex::onClick(*btnMain_, [this](const widgetex::ClickPayload&) {
        chooseTab(ViewTag::Main);
        postMsg("MsgGuideClick", Value("btn_main"));
    });
    chooseTab(ViewTag::Daily);
    txtScore_->setString("0");
    barActivity_->setPercent(0);
    placeChests();
    redraw();
    regMsg("currencyRefresh", [this](std::string_view, Args) { redraw(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { redraw(); });
    // The stack size after a close equals this screen's place: it is on top again.
    regMsg("MsgViewClose", [this](std::string_view, Args a) {
        if (!a.empty() && a[0].isNumber() && a[0].toInt() == stackIndex) redraw();
    });
}

void TaskView::chooseTab(ViewTag tag) {
    tag_ = tag;
    const bool daily = tag == ViewTag::Daily;
    // The chosen tab's button is disabled and dimmed, so only the other tab can be tapped.
    btnDaily_->setEnabled(!daily);
    btnDaily_->setBright(!daily);
    btnMain_->setEnabled(daily);
    btnMain_->setBright(daily);
    panelDaily_->setVisible(daily);
    panelMain_->setVisible(!daily);
}

void TaskView::placeChests() {
    for (Chest& c : chests_)
        if (c.anim && c.anim->getParent()) c.anim->getParent()->removeFromParent();
    chests_.clear();
    const engine::Size bar = barActivity_->getContentSize();
    const Value rows = tsv::common("daily_task_activity");
    const ::Table* t = rows.tablePtr();
    if (!t) return;
    t->forEachIndex([&](int64_t index, const Value& row) {
        // Rows without an icon get no chest but still count in the numbering. The index kept is
        // the table row's number, which is also what the claim request sends and what the claimed
        // list is searched for.
        const Value icon = row.get("icon");
        if (icon.isNil()) return;
        Chest chest;
        chest.index = index;
        chest.needNum = row.getInt("needNum", 0);
        chest.reward = row.get("reward");
        Ref<engine::Widget> box = engine::Widget::create();
        box->setName("node_box_" + std::to_string(index));
        box->setContentSize({120, 110});
        box->setAnchorPoint({0.5, 0.5});
        box->setTouchEnabled(true);
        // The table gives a percentage of the bar's width: 50 on a bar 400 wide puts the chest at
        // x 200.
        box->setPosition({row.getNumber("postion", 0) / 100.0 * bar.width, bar.height / 2});
        chest.anim = engine::SkeletonAnimation::createWithFile(
            skeletonPath("chest", "chest" + icon.describe()));
        if (chest.anim) {
            chest.anim->setName("ani_chest");
            chest.anim->setPosition({60, 55});
            box->addChild(chest.anim);
        }
        Ref<engine::Text> need = engine::Text::create(std::to_string(chest.needNum), "", 24);
        need->setName("txt_need");
        need->setPosition({60, 55 + kNeedLabelY});
        box->addChild(need);
        // Captures the index instead of the chest, because chests_ can move its elements as more
        // are added.
        widgetex::onClick(*box, [this, index](const widgetex::ClickPayload&) { tapChest(index); });
        barActivity_->addChild(box);
        chests_.push_back(std::move(chest));
        playChest(chests_.back(), ChestState::Locked);
    });
}

void TaskView::redraw() {
    const uieasy::TaskLists lists = uieasy::getTaskData();
    // The order matters for the daily red dot. The list refresh sets it on or off from the
    // completed rows, and the activity refresh afterwards only turns it on for a chest; the other
    // way round, the list would overwrite the chest's dot.
    refreshList(*listDaily_, dailyRows_, lists.dailyRows, lists.dailyJudgements, true);
    refreshActivity();
    refreshList(*listMain_, mainRows_, lists.mainRows, lists.mainJudgements, false);
}

// Builds a row the first time its task id is seen and returns the cached one afterwards. Name,
// description, rewards and listeners are set only at creation; what changes with progress belongs
// in refreshRow().
TaskView::RowWidget& TaskView::rowWidget(RowCache& cache, const Value& row, bool daily) {
    const int64_t id = row.getInt("id", 0);
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    RowWidget w;
    w.node = refCast<engine::Widget>(template_->clone());
    w.node->setVisible(true);
    w.node->setName(std::string(kRowName));
    w.row = row;
    fillRow(*w.node, row);
    uitool::addUITouchEventListenerEnded(
        w.node.get(), [this, row, daily](engine::Widget&) { tapRow(row, daily); }, kPressScale);
    if (auto* go = dynamic_cast<engine::Widget*>(nodetool::get(*w.node, "btn_go")))
        widgetex::onClick(
            *go, [row](const widgetex::ClickPayload&) { task_judgment::goToObtainWay(row); });
    return cache.emplace(id, std::move(w)).first->second;
}

// Adds reward nodes to the panel without clearing it, so it must run once per clone; a second run
// would double the rewards.
void TaskView::fillRow(engine::Widget& widget, const Value& row) {
    if (auto* icon = dynamic_cast<engine::ImageView*>(nodetool::get(widget, "img_icon"));
        icon && row.get("icon").isString())
        icon->loadTexture(formatText("res/img/task/%s.astc", row.get("icon")));
    if (engine::Text* name = child(widget, "txt_name"))
        name->setString(langtool::getStr(Value(daily_task::taskNameKey(row))));
    if (engine::Text* condition = child(widget, "txt_condition")) {
        // Kept in a named local because Args is built from its address. MissingArg::Empty covers a
        // description that asks for more values than this one.
        const Value target = row.get("target");
        condition->setString(formatText(langtool::getStr(Value(daily_task::taskDescKey(row))),
                                        Args(&target, 1), MissingArg::Empty));
    }
    engine::Node* rewards = nodetool::get(widget, "panel_rewards");
    if (!rewards) return;
    uieasy::Nodes line;
    for (const Value& pair : rewardPairs(row.get("reward"))) {
        Ref<engine::Node> icon = uieasy::createIconWithNumberInTask(pair.get(1), pair.get(2));
        if (!icon) continue;
        icon->setName("item_" + pair.get(1).describe());
        rewards->addChild(icon);
        line.push_back(icon.get());
    }
    // Activity points are not part of the reward cell; they are appended as a last text in the
    // same line, and left out when zero or missing.
    if (const int64_t points = row.getInt("addActivityNum", 0); points > 0) {
        Ref<engine::Text> text = engine::Text::create(
            formatText("%sx%s", langtool::getUIStr(Value("sm_activity")), points), "", 24);
        text->setName("txt_activity");
        rewards->addChild(text);
        line.push_back(text.get());
    }
    // A task with neither icons nor points leaves the line empty, and front() must not be called
    // on it.
    if (!line.empty()) {
        line.front()->setPosition({0, rewards->getContentSize().height / 2});
        uieasy::setNodesInOneLine(line, kRewardGap);
    }
}

void TaskView::refreshRow(RowWidget& w, const uieasy::TaskJudgement& judgement, bool daily) {
    w.complete = judgement.complete;
    engine::Widget& node = *w.node;
    if (engine::Text* progress = child(node, "txt_progress")) {
        // Both numbers are needed: 3 and 5 give "3/5", and if either is absent the text is blank.
        progress->setString(judgement.progress && judgement.target
                                ? formatText("%s/%s", *judgement.progress, *judgement.target)
                                : std::string());
        progress->setVisible(!w.complete);
    }
    if (engine::Node* bg = nodetool::get(node, "img_row_bg")) bg->setVisible(!w.complete);
    if (engine::Node* done = nodetool::get(node, "node_completed")) {
        done->setVisible(w.complete);
        // The lookup by name keeps repeated redraws from stacking a new effect on the row each
        // time.
        if (w.complete && !done->getChildByName(std::string(kClaimEffect))) {
            if (Ref<engine::SkeletonAnimation> effect = engine::SkeletonAnimation::createWithFile(
                    skeletonPath(kClaimEffect, kClaimEffect))) {
                effect->setName(std::string(kClaimEffect));
                effect->setAnimation(0, "lingqujiangli", true);
                done->addChild(effect);
            }
        }
    }
    if (engine::Node* go = nodetool::get(node, "btn_go"))
        go->setVisible(daily && !w.complete && daily_task::hasGoButton(w.row.getInt("type", 0)));
}

void TaskView::refreshList(engine::ListView& list, RowCache& cache, const std::vector<Value>& rows,
                           const std::vector<uieasy::TaskJudgement>& judgements, bool daily) {
    std::vector<RowWidget*> shown;
    // Rows and judgements belong together by index; if their lengths differ, the surplus is not
    // shown.
    for (size_t i = 0; i < rows.size() && i < judgements.size(); ++i) {
        // Pointers to cache entries are collected while later rows may still be inserted, so
        // RowCache has to be a container whose entries stay in place on insertion.
        RowWidget& w = rowWidget(cache, rows[i], daily);
        w.row = rows[i];
        refreshRow(w, judgements[i], daily);
        shown.push_back(&w);
    }
    // Complete before incomplete, then by task id.
    std::sort(shown.begin(), shown.end(), [](const RowWidget* a, const RowWidget* b) {
        if (a->complete != b->complete) return a->complete;
        return a->row.getInt("id", 0) < b->row.getInt("id", 0);
    });
    // The daily list keeps its place, measured from the top of its items.
    const bool hadItems = !list.getItems().empty();
    // With a view 500 high and items 1000 high, the top lies at y -500. Scrolled down by 200, y is
    // -300 and this value is 700.
    const double fromTop = list.getInnerContainerPosition().y + list.getInnerContainerSize().height;
    // The cached rows hold their own references, so the widgets survive the removal and are put
    // back in the new order.
    list.removeAllItems();
    bool anyComplete = false;
    for (RowWidget* w : shown) {
        list.pushBackCustomItem(w->node);
        anyComplete = anyComplete || w->complete;
    }
    list.jumpToTop();
    if (daily && hadItems) {
        engine::Vec2 at = list.getInnerContainerPosition();
        const double lowest = at.y;  // the top row at the top
        // Continuing the example, items now 900 high put the top at -400, and 700 - 900 = -200 is
        // again 200 below it. The clamp stops a shorter list from scrolling past its end, and the
        // max keeps the upper bound from falling below the lower one.
        at.y = std::clamp(fromTop - list.getInnerContainerSize().height, lowest,
                          std::max(lowest, 0.0));
        list.setInnerContainerPosition(at);
    }
    uieasy::addRedDot(daily ? btnDaily_ : btnMain_, std::nullopt, anyComplete);
}

void TaskView::refreshActivity() {
    const Value record = uieasy::hostModule(kDailyTaskRecord);
    const Value scoreValue = record.get("score");
    const int64_t score = scoreValue.isNumber() ? scoreValue.toInt() : 0;
    // The full value of the bar is read from the first table row only; if it is missing, the bar
    // stays at 0 instead of dividing by zero.
    const int64_t maxNum = tsv::common("daily_task_activity").get(int64_t{1}).getInt("maxNum", 0);
    txtScore_->setString(std::to_string(score));
    // A score above the full value is passed on unclamped; the bar shows it full.
    barActivity_->setPercent(maxNum > 0 ? static_cast<double>(score) / maxNum * 100 : 0);
    const Value claimed = record.get("scoreRewardLine");
    bool anyClaimable = false;
    for (Chest& c : chests_) {
        // An opening chest is left alone, because playing another state would clear the listeners
        // that still have to send its claim. It counts as claimable for the red dot until then.
        if (c.state == ChestState::Opening) {
            anyClaimable = true;
            continue;
        }
        ChestState state = ChestState::Locked;
        // Reaching the number exactly is enough: with 60 needed, a score of 60 opens the chest.
        // The claimed list is consulted only for reached chests.
        if (c.needNum <= score)
            state =
                records::containsId(claimed, c.index) ? ChestState::Claimed : ChestState::Claimable;
        anyClaimable = anyClaimable || state == ChestState::Claimable;
        playChest(c, state);
    }
    if (anyClaimable) uieasy::addRedDot(btnDaily_, std::nullopt, true);
}

void TaskView::playChest(Chest& chest, ChestState state) {
    // Keeps a looping animation from restarting at each redraw. The shown flag lets the very first
    // call through even if the chest's state already equals the requested one.
    if (chest.shown && chest.state == state) return;
    chest.state = state;
    chest.shown = true;
    if (!chest.anim) return;
    // Listeners of the previous animation go first, so that they can't fire during the next one.
    // Whoever needs listeners must set them after this call.
    chest.anim->setEventListener({});
    chest.anim->setCompleteListener({});
    // Locked and claimable repeat while they wait for the player; opening and claimed play once.
    const bool loop = state == ChestState::Locked || state == ChestState::Claimable;
    chest.anim->setAnimation(0, chestAnimation(state), loop);
}

TaskView::ChestState TaskView::chestState(int64_t index) const {
    for (const Chest& c : chests_)
        if (c.index == index) return c.state;
    // An index without a chest reads as locked.
    return ChestState::Locked;
}

void TaskView::tapChest(int64_t index) {
    auto it = std::find_if(chests_.begin(), chests_.end(),
                           [index](const Chest& c) { return c.index == index; });
    if (it == chests_.end()) return;
    Chest& chest = *it;
    switch (chest.state) {
        case ChestState::Locked:
            // A tap on a chest not yet reached only shows what it holds; nothing is sent.
            uieasy::showAwards(chest.reward, Value(), Value(""));
            return;
        case ChestState::Opening:
        case ChestState::Claimed:
            // Further taps during the opening animation end here, so they can't start a second
            // claim.
            return;
        case ChestState::Claimable:
            break;
    }
    uieasy::playSound(ui::SOUND_NAME["open_chest"]);
    playChest(chest, ChestState::Opening);
    // Without an animation no event will ever arrive, so the claim is sent at once.
    if (!chest.anim) {
        claimChest(index);
        return;
    }
    // The claim goes at the "open" event; an animation that ends without one claims then.
    auto sent = std::make_shared<bool>(false);
    auto claim = [this, index, sent] {
        if (*sent) return;
        *sent = true;
        claimChest(index);
    };
    engine::SkeletonAnimation* anim = chest.anim.get();
    anim->setEventListener([anim, claim](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        if (e.name != "open") return;
        anim->setEventListener({});
        claim();
    });
    anim->setCompleteListener([claim](engine::TrackEntry&) { claim(); });
}

void TaskView::claimChest(int64_t index) {
    // Sent: the chest holds its open pose as claimable, so that the next redraw shows what the
    // server decided (claimed after a reply, claimable again after a refusal).
    for (Chest& c : chests_)
        if (c.index == index) c.state = ChestState::Claimable;
    // The request takes a weak reference and the reply handler is given the view, so the handler
    // does not depend on a captured this pointer.
    views::sendFromScreen<TaskView>(weakSelf(), "dailyTask/scoreReward", {Value(index)},
                                    [](TaskView& view, const Value& reply) {
                                        view.showReward(reply);
                                        view.refreshActivity();
                                    });
}

void TaskView::tapRow(const Value& row, bool daily) {
    const RowCache& cache = daily ? dailyRows_ : mainRows_;
    auto it = cache.find(row.getInt("id", 0));
    // Completion is read from the cache at the moment of the tap, so the handler made with the row
    // follows later refreshes. Taps on an unfinished task do nothing.
    if (it == cache.end() || !it->second.complete) return;
    if (daily) {
        views::sendFromScreen<TaskView>(weakSelf(), "dailyTask/finsh", {row.get("id")},
                                        [](TaskView& view, const Value& reply) {
                                            view.showReward(reply);
                                            view.redraw();
                                        });
        return;
    }
    const Value id = row.get("id");
    // Main tasks are claimed by type and typeId, daily ones by id. The id is captured separately
    // for the guide message, which goes out after the redraw.
    views::sendFromScreen<TaskView>(weakSelf(), "task/finsh", {row.get("type"), row.get("typeId")},
                                    [id](TaskView& view, const Value& reply) {
                                        view.showReward(reply);
                                        view.redraw();
                                        view.postMsg("MsgGuideClick", Value(kRowName), id);
                                    });
}

void TaskView::showReward(const Value& reply) {
    const Value reward = reply.get("data").get("reward");
    // A reply without a reward shows nothing, and a malformed one is logged and not shown; in both
    // cases the callers still go on to refresh.
    if (reward.isNil()) return;
    if (!isRewardSet(reward)) {
        logf(LogLevel::Warn, "[Task]", "claim reply: reward {} is no reward set",
             reward.describe());
        return;
    }
    uieasy::showAwards(reward);
}

std::optional<TaskView::GuideFocus> TaskView::setGuideTaskInView(const Value& taskId) {
    // A value that can't be read as a number becomes 0.
    const int64_t id = taskId.toInt(0);
    for (auto [cache, list] : {std::pair{&mainRows_, listMain_}, {&dailyRows_, listDaily_}}) {
        auto it = cache->find(id);
        // A cached row without a parent belongs to a task that is not in the list now, so it can't
        // be focused. Main tasks are searched before daily ones.
        if (it == cache->end() || !it->second.node->getParent()) continue;
        list->jumpToTop();
        engine::Widget& node = *it->second.node;
        const engine::Size size = node.getContentSize();
        // Taken after the jump, since scrolling moves the row. The point is treated as the row's
        // centre: a 600 by 100 row at (400, 300) gives a rectangle starting at (100, 250).
        const engine::Vec2 centre = node.convertToWorldSpaceAR({0, 0});
        return GuideFocus{engine::Rect{centre.x - size.width / 2, centre.y - size.height / 2,
                                       size.width, size.height},
                          std::string(kRowName)};
    }
    return std::nullopt;
}

// Detaches the rows from the lists, then drops the cached references. It is called on close and
// again on cleanup; a second run finds everything empty and changes nothing.
void TaskView::releaseRows() {
    listDaily_->removeAllItems();
    listMain_->removeAllItems();
    dailyRows_.clear();
    mainRows_.clear();
}

void TaskView::onClose() {
    // Runs before the base class closes the screen, while the lists can still be emptied.
    releaseRows();
    ViewBase::onClose();
}

void TaskView::onViewCleanup() {
    releaseRows();
}
