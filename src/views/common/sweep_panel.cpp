/*
 * Shows the rewards of sweeping a dungeon instance and lets the player ask for one run or several.
 * Opening the panel reads the instance and an optional target item, then fills in counts, stamina
 * and target; tower and chaos sweeps are requested right then, the others from the run buttons. A
 * tap passes the feature, fight and stamina checks before the request goes out. Replies become a
 * list of numbered runs, which RunReveal adds to the result list step by step. While that reveal
 * lasts, further taps are ignored, and at its end the target's count is drawn again.
 */
#include "views/common/sweep_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/top_ui.h"
#include "views/common/host_request.h"

namespace {

// Runs during static initialisation, which is what makes the panel known by this name without a
// direct call from elsewhere.
const mvc::ViewRegistration<SweepPanel> kRegistration{"common.sweep"};

constexpr std::string_view kLogTag = "sweep";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr int64_t kStamina = 10003;
// Serves twice in refreshCounts: as the run count of type 1, and as the upper limit for the other
// types.
constexpr int64_t kNormalRuns = 10;
constexpr int64_t kTower = 12;
constexpr int64_t kChaos = 8;
constexpr int64_t kMultiFeature = 5;
constexpr int64_t kSingleFeature = 4;
// Five icons at a step of 150 take 750 of the entry's 820, which leaves a margin of 35 on each
// side. Change these sizes together, or the icons drift off centre.
constexpr size_t kIconsPerLine = 5;
constexpr double kIconScale = 0.8;
constexpr double kIconStep = 150;
constexpr double kLineHeight = 140;
constexpr double kEntryWidth = 820;
constexpr double kTapInterval = 1;  // a run button takes one tap a second
constexpr Scheduler::Tag kRevealTag = 9112;
constexpr engine::Color4B kMet{120, 230, 110, 255};
constexpr engine::Color4B kUnmet{240, 90, 80, 255};

// Accepts a number or a string that parses to its last character, so both 3 and "3" give 3, while
// "3a", an empty string, 2.5 and infinity give nothing. Table keys and config cells go through
// here because they may come in either form.
std::optional<int64_t> wholeNumber(const Value& v) {
    double d = 0;
    if (v.isNumber())
        d = v.asNumber();
    else if (v.isString()) {
        const std::string s = v.describe();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
    } else
        return std::nullopt;
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    return static_cast<int64_t>(d);
}

}  // namespace

namespace sweep {

// The story types' counters come from the dungeon rules.
std::optional<int64_t> trialCounter(int64_t dungeonType) {
    // fightCounter asks here after the dungeon rules have given no counters. A type outside 5 to 7
    // has no counter, and refreshCounts then leaves its run count at 0, type 1 aside.
    switch (dungeonType) {
        case 5:
            return 10075;
        case 6:
            return 10076;
        case 7:
            return 10077;
        default:
            return std::nullopt;
    }
}

// Turns the reply's table into (number, rewards) pairs in ascending order. A value that is not a
// table gives an empty list, and an entry with a non-numeric key or a non-table reward is dropped
// without stopping the rest.
std::vector<Run> runsOf(const Value& rewardShow) {
    std::vector<Run> runs;
    const ::Table* t = rewardShow.tablePtr();
    if (!t) return runs;
    for (const Value& key : t->keys()) {
        const std::optional<int64_t> n = wholeNumber(key);
        const Value rewards = rewardShow.get(key);
        if (!n || !rewards.isTable()) continue;
        runs.emplace_back(*n, rewards);
    }
    // The reveal shows runs in vector order and regroupChaos looks for the first larger number, so
    // both depend on this sort.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });
    return runs;
}

// Moves bandit levels behind the level they follow and renumbers the result. Take plain levels 1,
// 2, 3 and bandit level 101 with beforeInstance 2: the bandit goes in ahead of 3, and the four
// runs are numbered 1, 2, 3, 4 in the order 1, 2, 101, 3.
std::vector<Run> regroupChaos(const Value& rewardShow,
                              const std::function<Value(const Value&)>& chaosRow) {
    struct Entry {
        Run run;
        bool plain;
    };
    std::vector<Entry> out;
    std::vector<Run> bandits;  // (beforeInstance, rewards)
    for (const Run& level : runsOf(rewardShow)) {
        const Value row = chaosRow ? chaosRow(Value(level.first)) : Value();
        const std::optional<int64_t> before = wholeNumber(row.get("beforeInstance"));
        // A bandit row whose beforeInstance is not a whole number has no place to go, so it stays
        // among the plain levels under its own number.
        if (row.getInt("mountainBandit", 0) == 1 && before)
            bandits.emplace_back(*before, level.second);
        else
            out.push_back({level, true});
    }
    for (const Run& bandit : bandits) {
        // Matching plain entries alone keeps bandits with the same beforeInstance in their
        // incoming order: the second also lands just ahead of the next plain level, and so after
        // the first. With no larger plain level the search gives end() and the bandit is appended.
        auto at = std::find_if(out.begin(), out.end(), [&](const Entry& e) {
            return e.plain && e.run.first > bandit.first;
        });
        out.insert(at, Entry{bandit, false});
    }
    std::vector<Run> runs;
    for (const Entry& e : out) {
        // Numbering starts from the first entry's number and rises by one, so gaps between plain
        // levels close as well. front() is valid here because the loop body runs only when out has
        // entries.
        const int64_t first = out.front().run.first;
        runs.emplace_back(first + static_cast<int64_t>(runs.size()), e.run.second);
    }
    return runs;
}

// Works out the item count sent with a story sweep. With 10 runs and a target of 5, owning 2 gives
// 3, the amount still missing; owning 7 gives 10, the run count, since the target is already met.
// Without a target count nothing is sent.
std::optional<double> storyItemNum(int64_t runs, std::optional<double> targetCount, double owned) {
    if (!targetCount) return std::nullopt;
    if (owned >= *targetCount) return static_cast<double>(runs);
    return std::max(*targetCount - owned, 0.0);
}

// Builds one run's entry: a title on top and the reward icons below it in lines of five. Returns
// null when the template cannot be cloned, and the reveal then goes on without that entry.
Ref<engine::Widget> RunReveal::entryOf(const Run& run) const {
    Ref<engine::Widget> entry = nodetool::cloneShown(entryTemplate_);
    if (!entry) return {};
    entry->setName("item_run_" + std::to_string(run.first));
    // Collected first because the entry's height depends on the number of items, and the positions
    // below are measured from that height.
    std::vector<std::pair<Value, Value>> items;
    if (const ::Table* t = run.second.tablePtr())
        for (const Value& key : t->keys())
            items.emplace_back(key, run.second.get(key));
    // Rounds up: 7 items give (7 + 4) / 5 = 2 lines, so 280 is added to the title's height; no
    // items give 0 lines and a bare title.
    const size_t lines = (items.size() + kIconsPerLine - 1) / kIconsPerLine;
    // Has to be read before setContentSize, while the size is still the template's own.
    const double titleHeight = entry->getContentSize().height;
    const double height = titleHeight + static_cast<double>(lines) * kLineHeight;
    entry->setContentSize({kEntryWidth, height});
    if (auto* title = dynamic_cast<engine::Text*>(entry->getChildByName("txt_run"))) {
        title->setString(langtool::formatStr("itme_title", run.first));
        title->setPosition({kEntryWidth / 2, height - titleHeight / 2});
    }
    for (size_t i = 0; i < items.size(); ++i) {
        uieasy::ItemIconParams p;
        p.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(items[i].first, items[i].second, Value(0), p);
        if (!icon) continue;
        icon->setName("item_" + items[i].first.describe());
        const double col = static_cast<double>(i % kIconsPerLine);
        const double line = static_cast<double>(i / kIconsPerLine);
        // Gives the icon's centre. Column 0 sits at 75 + 35 = 110 and column 4 at 675 + 35 = 710;
        // lines go down from the lower edge of the title.
        icon->setPosition({kIconStep * (col + 0.5) + (kEntryWidth - kIconStep * 5) / 2,
                           height - titleHeight - kLineHeight * (line + 0.5)});
        // Compares the text of both ids, because the target may have been passed in as a number or
        // as a string.
        if (!target_.isNil() && items[i].first.describe() == target_.describe()) {
            Ref<engine::ImageView> mark = engine::ImageView::create();
            mark->loadTexture("3_lingsansucai_yq/tishi_hd.astc");
            mark->setName("img_target");
            mark->setPosition({icon->getContentSize().width, icon->getContentSize().height});
            icon->addChild(mark);
        }
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            const Value itemId = items[i].first;
            engine::Widget* target = w;
            widgetex::onClick(*w, [itemId, target](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", itemId}}),
                                     target);
            });
        }
        entry->addChild(icon);
    }
    return entry;
}

// Keeps references, not owners: the screen, the list and both templates must outlive this object.
RunReveal::RunReveal(ViewBase& screen, engine::ListView& list, engine::Widget& entryTemplate,
                     engine::Widget& overTemplate)
    : screen_(screen), list_(list), entryTemplate_(entryTemplate), overTemplate_(overTemplate) {}

// Replaces a reveal in progress with a new one. An empty list returns before stop(), so the
// entries already shown stay and onOver is not called.
void RunReveal::start(std::vector<Run> runs, std::function<void()> onOver) {
    if (runs.empty()) return;
    stop();
    list_.removeAllItems();
    revealing_ = true;
    // Held through shared pointers so that copies of the scheduled callback go on counting the
    // same steps over the same runs.
    auto step = std::make_shared<int64_t>(0);
    auto entries = std::make_shared<std::vector<Run>>(std::move(runs));
    tag_ = screen_.viewSchedule(
        [this, step, entries, onOver = std::move(onOver)] {
            const int64_t k = (*step)++;
            // Even steps add an entry and odd steps are pauses. For 3 runs last is 4: entries come
            // at steps 0, 2 and 4, pauses at 1 and 3, and the closing item at 5. A single run has
            // its entry at 0 and the closing item at 1.
            const int64_t last = 2 * (static_cast<int64_t>(entries->size()) - 1);
            if (k % 2 == 0 && k <= last) {
                if (Ref<engine::Widget> e = entryOf((*entries)[static_cast<size_t>(k / 2)]))
                    list_.pushBackCustomItem(e);
                list_.jumpToBottom();
                return true;
            }
            if (k < last) return true;
            if (Ref<engine::Widget> over = nodetool::cloneShown(overTemplate_))
                list_.pushBackCustomItem(over);
            list_.jumpToBottom();
            // Cleared before onOver so that the callback finds the reveal finished, and so that a
            // later stop() does not unschedule a task that has ended by itself.
            revealing_ = false;
            tag_.reset();
            if (onOver) onOver();
            return false;
        },
        kTick, kFirstEntry, kRevealTag);
}

// Cancels without calling onOver and leaves the entries in the list; it may be called when nothing
// is scheduled.
void RunReveal::stop() {
    if (tag_) screen_.viewUnSchedule(*tag_);
    tag_.reset();
    revealing_ = false;
}

void RunReveal::clear() {
    stop();
    list_.removeAllItems();
}

}  // namespace sweep

void SweepPanel::bindNodes() {
    txtTitle_ = bind<engine::Text>("panel_box.txt_title");
    txtStamina_ = bind<engine::Text>("panel_box.txt_stamina");
    btnStaminaAdd_ = bind<engine::Button>("panel_box.btn_stamina_add");
    btnOne_ = bind<engine::Button>("panel_box.btn_sweep_one");
    btnMore_ = bind<engine::Button>("panel_box.btn_sweep_more");
    panelTarget_ = bind("panel_box.panel_target");
    list_ = bind<engine::ListView>("panel_box.list_result");
    itemTitle_ = bind<engine::Widget>("item_title");
    itemOver_ = bind<engine::Widget>("item_over");
    // Comes last because it dereferences the list and the two templates bound above. The other
    // methods use reveal_ without a check, so binding has to precede them.
    reveal_.emplace(*this, *list_, *itemTitle_, *itemOver_);
}

void SweepPanel::onCreate(Args args) {
    // A missing id becomes -1. When no instance row is found, type_ falls back to 0 and sweep()
    // logs an error instead of sending.
    id_ = args.size() > 0 && !args[0].isNil() ? args[0] : Value(-1);
    const Value params = args.size() > 1 ? args[1] : Value();
    row_ = uieasy::instanceRow(id_);
    type_ = row_.getInt("dungeonType", 0);
    if (params.isTable()) {
        if (const Value t = params.get("targetId"); t.isNumber() || t.isString()) targetId_ = t;
        if (const Value c = params.get("targetCount"); c.isNumber())
            targetCount_ = std::max(c.asNumber(), 0.0);
        if (const Value t = params.get("id"); t.isNumber()) towerId_ = t;
        if (const Value t = params.get("times"); t.isNumber()) chaosTimes_ = t;
    }
    // From here on a nil targetId_ is the one sign of having no target, which the later checks
    // rely on.
    if (targetId_.isString() && targetId_.describe().empty()) targetId_ = Value();

    useParentAsBg_ = 1;
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    doEnterAni();
    list_->removeAllItems();
    const Value info = tsv::dataRow("instance_info", id_);
    txtTitle_->setString(info.isNil() ? "" : langtool::getStr(info.get("guanqia_name")));
    widgetex::onClick(*btnStaminaAdd_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_stamina_add", kExchange, {Value(kStamina)});
    });
    widgetex::onClick(
        *btnOne_, [this](const widgetex::ClickPayload&) { tapOne(); }, kTapInterval);
    widgetex::onClick(
        *btnMore_, [this](const widgetex::ClickPayload&) { tapMore(); }, kTapInterval);
    // Stamina is spent and bought outside this label's own code, so the text follows the currency
    // message as well as the first draw below.
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshStamina(); });
    refreshStamina();
    if (!targetId_.isNil()) {
        if (engine::Node* holder = panelTarget_->getChildByName("node_icon")) {
            uieasy::ItemIconParams p;
            p.iconScale = 0.5;
            if (Ref<engine::Node> icon = uieasy::createItem(targetId_, Value(0), Value(0), p))
                holder->addChild(icon);
        }
        if (auto* name =
                dynamic_cast<engine::Text*>(panelTarget_->getChildByName("txt_target_name")))
            name->setString(langtool::getStr(tsv::common("item").get(targetId_).get("itemName")));
    }
    refreshCounts();
    refreshTarget();
    if (type_ == kTower) {
        sendRequest("tower/swipe", {towerId_}, [](SweepPanel& panel, const Value& reply) {
            // Posted before the data is looked at, so listeners refresh even when the reply brings
            // no rewards to show.
            panel.postMsg("refreshBattleUIOnTimesChange");
            if (const Value data = reply.get("data"); data.truthy())
                panel.reveal(sweep::runsOf(data.get("rewardShow")));
        });
    } else if (type_ == kChaos) {
        sendRequest("chaos/swipe", {chaosTimes_}, [](SweepPanel& panel, const Value& reply) {
            std::vector<sweep::Run> runs = sweep::regroupChaos(
                reply.get("data").get("rewardShow"),
                [](const Value& level) { return tsv::common("chaos_1").get(level); });
            panel.reveal(std::move(runs));
            // Returning false makes this a one-time task. It waits a fixed delay and not the end
            // of the reveal, so the messages also go out when there were no runs to show.
            panel.viewSchedule(
                [&panel] {
                    panel.postMsg("ggzj_swipe_success_end");
                    panel.postMsg("refreshBattleUIOnTimesChange");
                    return false;
                },
                kOverDelay, kOverDelay);
        });
    }
}

void SweepPanel::onClose() {
    // Stops the scheduled reveal before the screen closes, since its callback uses the panel's
    // list and templates.
    reveal_->clear();
    postMsg("sweep_panel_close");
    ViewBase::onClose();
}

bool SweepPanel::storyLine() const {
    return type_ == 1 || type_ == 2 || type_ == 3;
}

std::optional<int64_t> SweepPanel::fightCounter() const {
    if (const auto c = uieasy::dungeonCounters(Value(type_))) return c->fights;
    return sweep::trialCounter(type_);
}

// Sets the counts the buttons use. With 3 fights left both buttons show, for 1 and 3 runs; with 1
// left the second is hidden; with 0 both are; with 25 the larger count is cut to 10. Types 2 and 3
// count fights per instance, which is why their id goes along.
void SweepPanel::refreshCounts() {
    maxTimes_ = 0;
    minTimes_ = 0;
    const std::optional<int64_t> counter = fightCounter();
    if (type_ == 1)
        maxTimes_ = kNormalRuns;
    else if (counter && (type_ == 2 || type_ == 3))
        maxTimes_ = static_cast<int64_t>(
            uieasy::getLastTimeById(Value(*counter), Value(4), makeMap({{"instanceId", id_}})));
    else if (counter)
        maxTimes_ = static_cast<int64_t>(uieasy::getLastTimeById(Value(*counter)));
    maxTimes_ = std::min(maxTimes_, kNormalRuns);
    minTimes_ = maxTimes_ >= 1 ? 1 : 0;
    btnOne_->setVisible(minTimes_ == 1);
    btnMore_->setVisible(minTimes_ == 1 && maxTimes_ > 1);
    const auto label = [](engine::Button& b, int64_t n) {
        if (auto* t = dynamic_cast<engine::Text*>(b.getChildByName("txt_times")))
            t->setString(langtool::formatStr("sweep_x_times", n));
    };
    label(*btnOne_, 1);
    label(*btnMore_, maxTimes_);
}

void SweepPanel::refreshStamina() {
    txtStamina_->setString(
        formatText("%s/%s", uieasy::hostPlayer().getNumber("pveStamina", 0), TopUI::staminaMax()));
}

// Runs at opening, after a sweep's reply and at the end of a reveal. A target without a count
// needs 0, so it always reads as met.
void SweepPanel::refreshTarget() {
    panelTarget_->setVisible(!targetId_.isNil());
    if (targetId_.isNil()) return;
    const double owned = uieasy::hostItemCount(targetId_);
    const double need = targetCount_.value_or(0);
    targetUnmet_ = owned < need;
    if (auto* num = dynamic_cast<engine::Text*>(panelTarget_->getChildByName("txt_target_num"))) {
        num->setString(formatText("%s/%s", owned, need));
        num->setTextColor(targetUnmet_ ? kUnmet : kMet);
    }
}

void SweepPanel::tapOne() {
    tapRuns(minTimes_, kSingleFeature);
}

void SweepPanel::tapMore() {
    tapRuns(maxTimes_, kMultiFeature);
}

// The feature check applies to types 1 to 3 alone, and it shows its own tip when the feature is
// closed. Single and multiple runs are separate features, so one may be open while the other is
// not.
void SweepPanel::tapRuns(int64_t runs, int64_t feature) {
    if (revealing()) return;
    if (storyLine() && !uieasy::functionOn(Value(feature), uieasy::ShowTip::Yes).open) return;
    if (runs <= 0)
        outOfFights();
    else
        sweep(runs);
}

// Checks in order the instance row, the fights left and the stamina, and sends nothing if one of
// them fails.
void SweepPanel::sweep(int64_t runs) {
    if (row_.isNil()) {
        logError(kLogTag, formatText("no instance row for %s", id_));
        return;
    }
    if (storyLine()) {
        // Type 1 has no fight limit to look up, so it starts from a positive value and passes the
        // check below.
        double left = static_cast<double>(kNormalRuns);
        if (type_ != 1) {
            const std::optional<int64_t> counter = fightCounter();
            left = counter ? uieasy::getLastTimeById(Value(*counter)) : 0;
        }
        if (left <= 0) {
            outOfFights();
            return;
        }
    }
    // The cost is for the whole batch: at 6 a run, 10 runs need 60. With less, the exchange opens
    // on stamina instead.
    if (uieasy::hostPlayer().getNumber("pveStamina", 0) <
        row_.getNumber("cost", 0) * static_cast<double>(runs)) {
        stackFromControl("btn_sweep_more", kExchange, {Value(kStamina)});
        return;
    }
    // Stays nil without a target count. Story types send the amount worked out by storyItemNum,
    // the others the target count as it was given.
    Value itemNum;
    if (storyLine()) {
        const double owned = targetId_.isNil() ? 0 : uieasy::hostItemCount(targetId_);
        if (const auto n = sweep::storyItemNum(runs, targetCount_, owned)) itemNum = Value(*n);
    } else if (targetCount_) {
        itemNum = Value(*targetCount_);
    }
    sendRequest("instance/swipe", {id_, Value(runs), targetId_, itemNum},
                [](SweepPanel& panel, const Value& reply) {
                    // The counts and the target are redrawn at once, without waiting for the
                    // reveal, which redraws the target again when it ends.
                    panel.reveal(sweep::runsOf(reply.get("data").get("rewardShow")));
                    panel.refreshCounts();
                    panel.refreshTarget();
                    panel.postMsg("refreshBattleUIOnTimesChange");
                });
}

// Offers to buy more fights, for types 2 and 3 only; other types return without a word. The steps
// run from the feature check through the purchase limit and the price to the player's currency,
// and the question is asked once they have passed.
void SweepPanel::outOfFights() {
    const std::optional<uieasy::DungeonCounters> counters = uieasy::dungeonCounters(Value(type_));
    if (!counters || (type_ != 2 && type_ != 3)) return;
    const int64_t feature = type_ == 2 ? 9 : 10;
    if (!uieasy::functionOn(Value(feature), uieasy::ShowTip::Yes).open) return;
    const std::optional<uieasy::ResetState> reset = uieasy::resetState(Value(type_), id_);
    if (!reset || !reset->canBuy) {
        uieasy::showTip(langtool::getStr("buy_challenge_time_max"));
        return;
    }
    if (!reset->price) {
        uieasy::showTip(langtool::getStr("shop_price_unknown"));
        return;
    }
    const uieasy::Price price = *reset->price;
    if (!uieasy::isCurrencyEnough(price.currency, Value(price.amount))) return;
    const std::string currency =
        langtool::getStr(tsv::common("item").get(price.currency).get("itemName"));
    // The remaining resets may come back negative, so the text shows at least 0.
    const double overall = uieasy::getLastTimeById(Value(counters->resets));
    const std::string content = langtool::formatStr("buy_challenge_time", price.amount, currency,
                                                    reset->bought, std::max(overall, 0.0));
    // The box can still be open after the panel has gone, so its callback holds a weak handle and
    // a copy of the id, and does nothing if the lock fails.
    auto weak = weakSelf();
    const Value id = id_;
    uieasy::showMessageBox(makeMap({{"content", content},
                                    {"yesCb", Value::function([weak, id](Args) -> Value {
                                         if (Ref<ViewBase> self = weak.lock())
                                             static_cast<SweepPanel&>(*self).sendRequest(
                                                 "instance/reset", {id},
                                                 [](SweepPanel& panel, const Value&) {
                                                     // The reset gives fights back, so the buttons that
                                                     // were hidden at 0 can appear again.
                                                     panel.refreshCounts();
                                                     panel.postMsg("refreshBattleUIOnTimesChange");
                                                 });
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

void SweepPanel::sendRequest(std::string_view name, std::vector<Value> args,
                             std::function<void(SweepPanel&, const Value&)> onReply) {
    // Passes a weak handle instead of this, because a reply may arrive after the panel has closed.
    // Handlers therefore take the panel as a parameter and do not capture it.
    views::sendFromScreen<SweepPanel>(weakSelf(), name, std::move(args), std::move(onReply));
}

void SweepPanel::reveal(std::vector<sweep::Run> runs) {
    // Set before start because each entry compares its items with the target when it is built.
    reveal_->setTarget(targetId_);
    reveal_->start(std::move(runs), [this] { refreshTarget(); });
}
