/*
 * Runs the guild's expeditions through four screens. GuildTansuo draws one task per area from the
 * explore record, with a countdown for each running task and one for the next reset. Tapping a
 * task not yet started opens GuildTansuoRenwu, whose slots open GuildTansuoSelect; the chosen card
 * comes back by message, and start sends the whole team. GuildTansuoYuanzhu lists the members
 * asking for help and sends help to one of them. Areas and slots count from 1 in arguments,
 * messages and node names, and from 0 in the arrays.
 */
#include "views/city/guild/guild_tansuo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/guild_activity.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/clipping_node.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<GuildTansuo> kTansuoRegistration{GuildTansuo::kViewName};
const mvc::ViewRegistration<GuildTansuoRenwu> kRenwuRegistration{GuildTansuoRenwu::kViewName};
const mvc::ViewRegistration<GuildTansuoSelect> kSelectRegistration{GuildTansuoSelect::kViewName};
const mvc::ViewRegistration<GuildTansuoYuanzhu> kYuanzhuRegistration{GuildTansuoYuanzhu::kViewName};

using guild_tansuo::TaskState;

constexpr std::string_view kTag = "guild_tansuo";
constexpr uieasy::guild::Tech kRunningTasks{1, 5};
constexpr int64_t kHelpStart = 5200;
constexpr double kFetchDelay = 2;
constexpr double kCloseDelay = 0.1;
constexpr double kHeadLift = 23;
constexpr double kAvatarScale = 0.7;
constexpr double kMaskThreshold = 0.2;
constexpr double kMarkScale = 0.7;
constexpr double kChosenHeadScale = 0.8;
constexpr double kRewardScale = 0.8;
constexpr double kRewardGap = 10;
constexpr int64_t kSilver = 10001;
constexpr size_t kPerRow = 3;
constexpr double kCellGapX = 12;
constexpr double kCellGapY = 12;
constexpr double kCellTop = 10;
constexpr double kRowGap = 8;
constexpr std::string_view kMask = "guild_yq/tansuo/tansuo_icon_mb.astc";

// Rounds down, so 3.9 gives 3 and -0.5 gives -1; anything but a number gives the default.
int64_t whole(const Value& v, int64_t def = 0) {
    return v.isNumber() ? static_cast<int64_t>(std::floor(v.asNumber())) : def;
}

// Outside a guild the value is 0 and the technology is not looked up.
double technology(uieasy::guild::Tech t) {
    return uieasy::hostInGuild() ? uieasy::getGuildTechnologValue(t) : 0;
}

Value exploreRecord() {
    return uieasy::hostModule(guild_tansuo::kExploreRecord);
}

// A missing picture file is replaced by the unknown icon, so callers can load the result without a
// check of their own.
std::string picture(std::string path) {
    return isImageExist(path) ? path : std::string(ui::UNKNOWN_COMMON_ICON);
}

// A sheet frame, else the unknown icon.
std::string frame(std::string name) {
    return uieasy::parts::frameLoaded(name) ? name : std::string(ui::UNKNOWN_COMMON_ICON);
}

ui::Color darkQualityColour(int64_t tier) {
    const std::optional<ui::Color> c = ui::ITEM_QUALITY_COLOR_DARK.find(tier);
    return c ? *c : ui::TEXT_COLOR[1];
}

// An unmapped quality counts as tier 1 with no plus, so it gets the plainest frame and no marks.
ui::QualityStep qualityStep(int64_t quality) {
    const std::optional<ui::QualityStep> s = ui::QUALITY_MAP.find(quality);
    return s ? *s : ui::QualityStep{1, 0};
}

Value noop() {
    return Value::function([](Args) { return Value(); });
}

}  // namespace

// ---- GuildTansuo -----------------------------------------------------------------------------

void GuildTansuo::bindNodes() {
    for (int i = 0; i < guild_tansuo::kAreas; ++i) {
        const std::string area = "panel_tasks.taskArea" + std::to_string(i + 1);
        Area& a = areas_[static_cast<size_t>(i)];
        a.root = bind<engine::Node>(area);
        a.btn = bind<engine::Button>(area + ".btn_task");
        a.time = bind<engine::Node>(area + ".node_time");
        a.timeText = bind<engine::Text>(area + ".node_time.lab_time");
        a.over = bind<engine::ImageView>(area + ".img_over");
        a.head = bind<engine::Node>(area + ".node_head");
    }
    btnClose_ = bind<engine::Button>("panel_top.btn_close");
    btnRule_ = bind<engine::Button>("panel_top.btn_rule");
    btnHelp_ = bind<engine::Button>("panel_bottom.btn_yuanzhu");
    labRefresh_ = bind<engine::Text>("panel_bottom.lab_refresh");
}

// Whole server seconds, rounded down, to compare with a task's end time.
int64_t GuildTansuo::nowSeconds() {
    return static_cast<int64_t>(std::floor(timetool::getTime()));
}

void GuildTansuo::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        for (int i = 0; i < guild_tansuo::kAreas; ++i) {
            const int area = i + 1;
            Area& a = areas_[static_cast<size_t>(i)];
            // The layout position is kept before the first draw moves the area. Every later place
            // is worked out from it, so offsets do not add up over redraws.
            a.base = {a.root->getPosition().x, a.root->getPosition().y};
            widgetex::onClick(*a.btn,
                              [this, area](const widgetex::ClickPayload&) { tapTask(area); });
        }
        widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", kHelpStart}})});
        });
        widgetex::onClick(*btnHelp_, [this](const widgetex::ClickPayload&) { tapHelpList(); });
        // Registered after the handlers but before the first refresh; each change message then
        // rereads all areas.
        regMsg(kChangeMsg, [this](std::string_view, Args) { refresh(); });
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{CurrencySlot{1}, CurrencySlot{2},
                                                   CurrencySlot{3}, CurrencySlot{9}};
        bar->noAniEnter(show);
    }
    refresh();
    startRefreshCountdown();
}

// Takes every area's task afresh from the explore record. A record without a task table yields an
// empty task for each area, which draw then hides.
void GuildTansuo::refresh() {
    const Value tasks = exploreRecord().get("task");
    for (int i = 1; i <= guild_tansuo::kAreas; ++i) {
        tasks_[static_cast<size_t>(i - 1)] =
            guild_tansuo::taskOf(tasks.isTable() ? tasks.get(i) : Value());
        draw(i);
    }
}

void GuildTansuo::draw(int area) {
    const guild_tansuo::Task& t = tasks_[static_cast<size_t>(area - 1)];
    Area& a = areas_[static_cast<size_t>(area - 1)];
    // The area number is the tag of its countdown. Dropping the old one first keeps a redraw from
    // leaving two timers on one area, and leaves none when the task no longer runs.
    viewUnSchedule(area);
    const TaskState state = guild_tansuo::stateOf(t);
    // An area without a task stays empty.
    a.root->setVisible(state != TaskState::None);
    if (state == TaskState::None) return;

    // The place is chosen from the task, the record saved locally for this area and a random
    // number, then written back at once. The next draw thus gets the place used now as its input.
    const std::string key = guild_tansuo::placeKey(area);
    const guild_tansuo::Place place =
        guild_tansuo::placeFor(t, userdata::getLocalData(key), a.base, generalRandom());
    userdata::setLocalData(key, guild_tansuo::placeRecord(t, place));
    a.root->setPosition({place.x, place.y});
    a.btn->loadTextureNormal(formatText("guild_yq/tansuo/tansuo_icon_bj_%s.astc", t.lv));

    a.time->setVisible(state == TaskState::Running);
    a.over->setVisible(state == TaskState::Finished);
    a.head->removeAllChildren();
    // The first hero's portrait stands for the team. It appears only after the start, and an area
    // without a hero or a mask keeps an empty head node.
    const Value first = guild_tansuo::firstHero(t);
    if (state != TaskState::NotStarted && !first.isNil()) {
        const std::string icon = tsv::commonRow("card", first).getString("cardIcon");
        if (Ref<engine::ClippingNode> clip = uieasy::createSimpleClippingNode(
                kMask, picture(formatText("card_avatar/%s.astc", icon)), kAvatarScale)) {
            clip->setAlphaThreshold(kMaskThreshold);
            clip->setPosition({a.btn->getPosition().x, a.btn->getPosition().y + kHeadLift});
            a.head->addChild(clip);
        }
    }
    if (state != TaskState::Running) return;
    // Shown once at once, because the timer's first tick comes only later.
    showAreaTime(area);
    // The tick reads tasks_ by index instead of holding a copy, so it follows a task replaced in
    // the meantime. It returns true while the end lies ahead; false ends the countdown.
    viewSchedule(
        [this, area] {
            showAreaTime(area);
            return tasks_[static_cast<size_t>(area - 1)].stateEndTime > nowSeconds();
        },
        1, 1, area);
}

void GuildTansuo::showAreaTime(int area) {
    const guild_tansuo::Task& t = tasks_[static_cast<size_t>(area - 1)];
    areas_[static_cast<size_t>(area - 1)].timeText->setString(langtool::formatStr(
        "jtts_tansuo_time", guild_tansuo::clockText(t.stateEndTime - nowSeconds())));
}

// Also called again from the reply it leads to, so it first removes the countdown that may still
// run under its tag.
void GuildTansuo::startRefreshCountdown() {
    viewUnSchedule(guild_tansuo::kRefreshTag);
    const Value times =
        tsv::commonRow("daily_time", Value(guild_tansuo::kDailyTimeRow)).get("time");
    // The times are copied into strings of their own, which live until the nearest time has been
    // worked out. Entries that are not strings are skipped.
    std::vector<std::string> owned;
    if (const Table* list = times.tablePtr())
        list->forEachIndex([&](int64_t, const Value& v) {
            if (v.isString()) owned.emplace_back(v.asString());
        });
    if (owned.empty()) {
        logf(LogLevel::Warn, kTag, "daily_time row {} has no times: no reset countdown",
             guild_tansuo::kDailyTimeRow);
        labRefresh_->setString("");
        return;
    }
    // The views are made only after the last string is added: a growing vector moves its strings,
    // and views taken earlier would point to freed memory.
    const std::vector<std::string_view> views(owned.begin(), owned.end());
    refreshAt_ = timetool::getNearRefreshTime(views);
    showRefreshTime();
    // At zero this timer ends and a single one follows after two seconds. That one fetches the
    // client data, and the reply starts the countdown towards the next reset.
    viewSchedule(
        [this] {
            showRefreshTime();
            if (refreshLeft() > 0) return true;
            viewSchedule(
                [this] {
                    views::sendFromScreen<GuildTansuo>(
                        weakSelf(), kGetClientData, {},
                        [](GuildTansuo& screen, const Value&) { screen.startRefreshCountdown(); });
                    return false;
                },
                0, kFetchDelay);
            return false;
        },
        1, 1, guild_tansuo::kRefreshTag);
}

void GuildTansuo::showRefreshTime() {
    labRefresh_->setString(guild_tansuo::clockText(refreshLeft()));
}

// The state decides what a tap does: a finished task only shows a tip, a running one offers the
// retreat, and one not started opens its task screen.
void GuildTansuo::tapTask(int area) {
    const guild_tansuo::Task& t = task(area);
    switch (guild_tansuo::stateOf(t)) {
        case TaskState::None:
            return;
        case TaskState::Finished:
            uieasy::showTip(langtool::getStr(Value("jtts_tansuo_over_tip")));
            return;
        case TaskState::Running: {
            // The box may still be open when the screen is gone, so the callback keeps a weak
            // reference and the area number instead of the task.
            const WeakRef<ViewBase> weak = weakSelf();
            uieasy::showMessageBox(makeMap(
                {{"content", langtool::getStr(Value("jtts_tip1"))},
                 {"yesCb", Value::function([weak, area](Args) {
                      views::sendFromScreen<GuildTansuo>(
                          weak, kRetreat, {Value(area)}, [area](GuildTansuo& screen, const Value&) {
                              // The reply handler does not use the reply itself. It reads the
                              // area's task again from the explore record and redraws that area
                              // alone; the draw also clears or renews its countdown.
                              const Value tasks = exploreRecord().get("task");
                              screen.tasks_[static_cast<size_t>(area - 1)] =
                                  guild_tansuo::taskOf(tasks.isTable() ? tasks.get(area) : Value());
                              screen.draw(area);
                          });
                      return Value();
                  })},
                 {"noCb", noop()}}));
            return;
        }
        case TaskState::NotStarted:
            // The task travels as an array, which the opened screen turns back into a task with
            // taskOf.
            stackFromControl("btn_task", GuildTansuoRenwu::kViewName,
                             {Value(area), guild_tansuo::taskArray(t)});
            return;
    }
}

void GuildTansuo::tapHelpList() {
    // Checked before the request, so the server is not asked for a list that no view could show.
    if (!uieasy::hostViewBuilt(GuildTansuoYuanzhu::kViewName, "btn_yuanzhu")) return;
    views::sendFromScreen<GuildTansuo>(
        weakSelf(), kHelpList, {}, [](GuildTansuo&, const Value& reply) {
            stackFromControl("btn_yuanzhu", GuildTansuoYuanzhu::kViewName, {reply.get("data")});
        });
}

// ---- GuildTansuoRenwu ------------------------------------------------------------------------

void GuildTansuoRenwu::bindNodes() {
    labTitle_ = bind<engine::Text>("panel_box.lab_title");
    labDesc_ = bind<engine::Text>("panel_box.lab_desc");
    labNandu_ = bind<engine::Text>("panel_box.lab_nandu");
    labTime_ = bind<engine::Text>("panel_box.lab_time");
    for (int i = 0; i < guild_tansuo::kSlots; ++i) {
        const std::string slot = "panel_box.node_card" + std::to_string(i + 1);
        SlotNodes& n = slotNodes_[static_cast<size_t>(i)];
        n.root = bind<engine::Widget>(slot);
        n.frame = bind<engine::ImageView>(slot + ".img_frame");
        n.combo = bind<engine::ImageView>(slot + ".img_combo");
        n.marks = bind<engine::Node>(slot + ".node_marks");
        n.head = bind<engine::Node>(slot + ".node_head");
    }
    smZjRole_ = bind<engine::Node>("panel_box.sm_zj_role");
    nodeRewards_ = bind<engine::Node>("panel_box.node_rewards");
    btnQiuzhu_ = bind<engine::Button>("panel_box.btn_qiuzhu");
    btnJieshou_ = bind<engine::Button>("panel_box.btn_jieshou");
}

// Takes the area and the task array handed over by tapTask. A missing area counts as 1 and a
// missing task as an empty one.
void GuildTansuoRenwu::onCreate(Args args) {
    area_ = !args.empty() && args[0].isNumber() ? static_cast<int>(whole(args[0], 1)) : 1;
    task_ = guild_tansuo::taskOf(args.size() > 1 ? args[1] : Value());
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        for (int i = 0; i < guild_tansuo::kSlots; ++i) {
            const int slot = i + 1;
            SlotNodes& n = slotNodes_[static_cast<size_t>(i)];
            n.root->setTouchEnabled(true);
            widgetex::onClick(*n.root,
                              [this, slot](const widgetex::ClickPayload&) { tapSlot(slot); });
        }
        widgetex::onClick(*btnJieshou_, [this](const widgetex::ClickPayload&) { start(); });
        widgetex::onClick(*btnQiuzhu_, [this](const widgetex::ClickPayload&) { askHelp(); });
        // The message from the selection screen carries the slot, the card id and, for a garrison
        // hero, the garrison key. The last two may be absent and then arrive as nil.
        regMsg(kSelectMsg, [this](std::string_view, Args a) {
            if (a.empty() || !a[0].isNumber()) return;
            choose(static_cast<int>(whole(a[0])), a.size() > 1 ? a[1] : Value(),
                   a.size() > 2 ? a[2] : Value());
        });
    }
    // The task's texts and duration are found by its level first and its id second.
    const Value row =
        alterConfigs ? alterConfigs->guild_tansuo_renwu.get(task_.lv).get(task_.taskId) : Value();
    labTitle_->setString(langtool::getStr(row.get("name")));
    labDesc_->setString(langtool::getStr(row.get("des")));
    labNandu_->setString(langtool::getStr(Value("jtts_nandu_" + std::to_string(task_.lv))));
    labNandu_->setTextColor(uieasy::parts::color4(darkQualityColour(task_.lv)));
    labTime_->setString(guild_tansuo::durationText(row.getNumber("taskTime", 0)));
    // Every entry starts with an empty team. The choices and the garrison key are cleared
    // together, as the key belongs to one of those choices.
    slots_ = guild_tansuo::slotsOf(task_.rolesInfo);
    chosen_ = {};
    garrisonKey_ = Value();
    for (int i = 1; i <= guild_tansuo::kSlots; ++i)
        drawSlot(i);
    // Index 3 is the fourth slot. Only a task that has it shows the role marker and the button
    // that asks for help.
    const bool helpSlot = slots_[3].present;
    smZjRole_->setVisible(helpSlot);
    btnQiuzhu_->setVisible(helpSlot);
    drawRewards();
}

// Shows either what the slot requires or nothing but an empty head node once a card is chosen;
// choose adds the portrait afterwards. A slot the task lacks is hidden as a whole.
void GuildTansuoRenwu::drawSlot(int slot) {
    const guild_tansuo::Slot& s = slots_[static_cast<size_t>(slot - 1)];
    SlotNodes& n = slotNodes_[static_cast<size_t>(slot - 1)];
    n.root->setVisible(s.present);
    if (!s.present) return;
    const Value& choice = chosen_[static_cast<size_t>(slot - 1)];
    n.head->removeAllChildren();
    const bool showRequirement = choice.isNil();
    n.frame->setVisible(showRequirement);
    n.combo->setVisible(showRequirement);
    n.marks->setVisible(showRequirement);
    if (!showRequirement) return;
    const ui::QualityStep step = qualityStep(s.quality);
    n.frame->loadTexture(frame(formatText("common_icon/equip_frame_db_%s.astc", step.tier)),
                         engine::PictureSource::Frame);
    n.combo->loadTexture(frame(formatText("combo/%s.astc", s.combo)), engine::PictureSource::Frame);
    n.marks->removeAllChildren();
    // x is the running width of the marks. Two marks 30 wide are 21 each after scaling, with
    // centres at 10.5 and 31.5; taking off half of 42 below moves them to -10.5 and 10.5.
    double x = 0;
    for (int i = 0; i < step.plus; ++i) {
        Ref<engine::ImageView> mark = uieasy::parts::frameImage(
            frame(formatText("common_icon/card_pinzhi_%s.astc", step.tier - 1)));
        mark->setScale(kMarkScale);
        const double w = mark->getContentSize().width * kMarkScale;
        mark->setPosition({x + w / 2, 0});
        x += w;
        n.marks->addChild(mark);
    }
    // The marks centred on their node.
    for (const Ref<engine::Node>& mark : n.marks->getChildren())
        mark->setPositionX(mark->getPositionX() - x / 2);
}

// Lays the rewards out from left to right. Icons 100 wide start at 0, 90 and 180: 80 after scaling
// plus the gap of 10. An item without an icon is skipped and leaves no hole.
void GuildTansuoRenwu::drawRewards() {
    nodeRewards_->removeAllChildren();
    double x = 0;
    for (const auto& [id, count] : guild_tansuo::rewardsOf(task_.rewards)) {
        Ref<engine::Node> icon = uieasy::createItem(Value(id), Value(count));
        if (!icon) continue;
        icon->setScale(kRewardScale);
        icon->setAnchorPoint({0, 0.5});
        icon->setPosition({x, 0});
        x += icon->getContentSize().width * kRewardScale + kRewardGap;
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
            widget->setTouchEnabled(true);
            // Named copies, because before C++20 a lambda cannot capture the names of a structured
            // binding.
            const int64_t itemId = id;
            const double amount = count;
            widgetex::onClick(*widget, [widget, itemId, amount](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", itemId}, {"count", amount}}), widget);
            });
        }
        nodeRewards_->addChild(icon);
    }
}

// An empty slot is written as 0 instead of being left out, so the table keeps one entry per slot.
// The selection screen skips these zeros.
Value GuildTansuoRenwu::choices() const {
    Value out = makeTable();
    for (int i = 1; i <= guild_tansuo::kSlots; ++i) {
        const Value& c = chosen_[static_cast<size_t>(i - 1)];
        out.set(i, c.isNil() ? Value(0) : c);
    }
    return out;
}

void GuildTansuoRenwu::tapSlot(int slot) {
    const guild_tansuo::Slot& s = slots_[static_cast<size_t>(slot - 1)];
    if (!s.present) return;
    // The order of the arguments is the one GuildTansuoSelect::onCreate reads: slot, garrison
    // flag, quality, combo, choices. A nil flag means the slot takes one of the player's own
    // cards.
    stackFromControl("node_card" + std::to_string(slot), GuildTansuoSelect::kViewName,
                     {Value(slot), s.garrison ? Value(1) : Value(), Value(s.quality),
                      Value(s.combo), choices()});
}

void GuildTansuoRenwu::choose(int slot, const Value& cardId, const Value& garrisonKey) {
    // A slot out of range or a card id that is not a whole number changes nothing, which also
    // covers a message without a card.
    if (slot < 1 || slot > guild_tansuo::kSlots || !cardId.isIntegral()) return;
    chosen_[static_cast<size_t>(slot - 1)] = cardId;
    // One key serves the whole team. A choice without a key leaves the stored one as it is.
    if (!garrisonKey.isNil()) garrisonKey_ = garrisonKey;
    // Must come after the choice is stored and before the portrait is added: drawSlot hides the
    // requirement because a choice exists, and it empties the head node.
    drawSlot(slot);
    SlotNodes& n = slotNodes_[static_cast<size_t>(slot - 1)];
    Ref<engine::Widget> head;
    // A garrison hero may belong to another member, so its looks come from the guild's garrison
    // record and not from the player's cards. If the entry is gone the slot shows no portrait, yet
    // the choice stands.
    if (!garrisonKey.isNil()) {
        const Value entry = gGameModel ? gGameModel->guildExInfo()
                                             .get(recordNumber(GuildExRecord::garrisonModule))
                                             .get(garrisonKey)
                                       : Value();
        const Value hero = entry.get("hero");
        if (hero.isTable()) {
            const Value kv = formatCardData(hero);
            head = uieasy::createOtherHeroHead(cardId, makeMap({{"quality", kv.get("quality")},
                                                                {"star", kv.get("star")},
                                                                {"level", kv.get("level")},
                                                                {"starStep", kv.get("starStep")}}));
        }
    } else {
        head = uieasy::createOwnHeroHead(cardId);
    }
    if (!head) return;
    head->setScale(kChosenHeadScale);
    head->setName("img_chosen");
    n.head->addChild(head);
}

// Checks the team against the running tasks, the technology's limit and the filled slots, then
// sends it. A refusal shows its tip and sends nothing.
void GuildTansuoRenwu::start() {
    const int64_t running = guild_tansuo::runningCount(exploreRecord().get("task"));
    int64_t filled = 0;
    Value heros = makeTable();
    for (int i = 1; i <= guild_tansuo::kSlots; ++i) {
        // Only slots the task has go into the list, closed up, with 0 for an empty one. With slots
        // 1, 2 and 4 present and cards 17 and 22 in the first two, heros is {17, 22, 0} and filled
        // is 2.
        if (!slots_[static_cast<size_t>(i - 1)].present) continue;
        const Value& c = chosen_[static_cast<size_t>(i - 1)];
        if (!c.isNil()) ++filled;
        heros.asTable().append(c.isNil() ? Value(0) : c);
    }
    const config::ExplorationRefusal refusal = config::explorationStartCheck(
        running, technology(kRunningTasks), guild_tansuo::presentSlots(slots_), filled);
    if (refusal != config::ExplorationRefusal::None) {
        uieasy::showTip(langtool::getStr(Value(config::explorationTip(refusal))));
        return;
    }
    // Without a garrison hero the third argument is 0 rather than nil.
    views::sendFromScreen<GuildTansuoRenwu>(
        weakSelf(), kStart, {Value(area_), heros, garrisonKey_.isNil() ? Value(0) : garrisonKey_},
        [](GuildTansuoRenwu& screen, const Value&) {
            // The screen closes 0.1 seconds later from its own timer, not inside the reply
            // handler. The lambda holds a plain reference, so the timer has to stay one of this
            // screen's.
            screen.viewSchedule(
                [&screen] {
                    screen.onClose();
                    return false;
                },
                0, kCloseDelay);
        });
}

// Sends only the area; the screen stays open and the team chosen so far is kept.
void GuildTansuoRenwu::askHelp() {
    views::sendFromScreen<GuildTansuoRenwu>(
        weakSelf(), kNeedHelp, {Value(area_)}, [](GuildTansuoRenwu&, const Value&) {
            uieasy::showTip(langtool::getStr(Value("jtts_help_tip")));
        });
}

// ---- GuildTansuoSelect -----------------------------------------------------------------------

void GuildTansuoSelect::bindNodes() {
    btnEnd_ = bind<engine::Widget>("panel_top.btn_end");
    lblTopTip_ = bind<engine::Widget>("panel_top.lab_top_tip");
    btnTeamEnd_ = bind<engine::Widget>("panel_top.btn_team_end");
    btnAll_ = bind<engine::Widget>("panel_left.btn_all");
    posTabs_ = {bind<engine::Widget>("panel_left.btn_qianfen"),
                bind<engine::Widget>("panel_left.btn_zhongjun"),
                bind<engine::Widget>("panel_left.btn_houwei")};
    btnZhujun_ = bind<engine::Widget>("panel_left.btn_zhujun");
    btnYushe_ = bind<engine::Widget>("panel_left.btn_yushe");
    panelBottom_ = bind<engine::Node>("panel_bottom");
    panelTeam_ = bind<engine::Node>("panel_team");
    grid_ = bind<engine::ScrollView>("sv_heros");
    // The template cell lies inside the list itself. It is hidden once, and every candidate gets a
    // clone of it.
    cellModel_ = bind<engine::Widget>("sv_heros.template_hero");
}

void GuildTansuoSelect::onCreate(Args args) {
    slot_ = !args.empty() && args[0].isNumber() ? static_cast<int>(whole(args[0], 1)) : 1;
    // A missing, nil or false argument selects the player's own cards; anything else selects the
    // garrison.
    garrison_ = args.size() > 1 && !args[1].isNil() && args[1].truthy();
    quality_ = args.size() > 2 ? whole(args[2]) : 0;
    combo_ = args.size() > 3 ? whole(args[3]) : 0;
    choices_ = args.size() > 4 ? args[4] : Value();
    // Cleared on each entry, since pick sets it and a set flag makes every tap on a candidate do
    // nothing.
    picked_ = false;
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        cellModel_->setVisible(false);
        widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); });
        // The three position tabs are dimmed and take no touches here; the candidates are narrowed
        // by quality and combo alone.
        for (engine::Widget* tab : posTabs_) {
            tab->setBright(false);
            tab->setTouchEnabled(false);
        }
        // Both handlers ask for the mode when tapped, because they are bound once while a later
        // onCreate can change garrison_.
        widgetex::onClick(*btnAll_, [this](const widgetex::ClickPayload&) {
            if (!garrison_) refreshList();
        });
        widgetex::onClick(*btnZhujun_, [this](const widgetex::ClickPayload&) {
            if (garrison_) refreshList();
        });
    }
    lblTopTip_->setVisible(false);
    btnTeamEnd_->setVisible(false);
    btnYushe_->setVisible(false);
    panelBottom_->setVisible(false);
    panelTeam_->setVisible(false);
    btnZhujun_->setVisible(garrison_);
    btnZhujun_->setBright(true);
    btnAll_->setBright(!garrison_);
    btnAll_->setTouchEnabled(!garrison_);
    refreshList();
}

// Rebuilds the candidates and all cells together. The two must match, as a cell knows its
// candidate only by index.
void GuildTansuoSelect::refreshList() {
    std::set<int64_t> chosen;
    // Zeros mark empty slots, not cards, so they stay out of the set of cards already in the team.
    if (const Table* list = choices_.tablePtr())
        list->forEach([&](const Value&, const Value& id) {
            if (id.isIntegral() && id.asInt() != 0) chosen.insert(id.asInt());
        });
    candidates_.clear();
    if (gGameModel && garrison_) {
        const int64_t me = whole(Value(gGameModel->player().data().getNumber("playerId")));
        candidates_ = guild_tansuo::garrisonCandidates(
            gGameModel->guildExInfo().get(recordNumber(GuildExRecord::garrisonModule)), me,
            quality_, combo_, chosen);
    } else if (gGameModel) {
        // Gathers the player's cards as id and data for the filter. An id for which no card object
        // is found is left out.
        Value heroes = makeTable();
        gGameModel->cards().getAllCards().data().forEach([&](const Value& id, const Value&) {
            if (Ref<Card> card = gGameModel->cards().getCard(id)) heroes.set(id, card->kvData());
        });
        candidates_ = guild_tansuo::ownCandidates(heroes, quality_, combo_, chosen);
    }
    // The old cells go before new ones are made; one left behind would pick whatever candidate now
    // has its index.
    for (Ref<engine::Widget>& cell : cells_)
        cell->removeFromParent();
    cells_.clear();
    const engine::Size cellSize = cellModel_->getContentSize();
    // Rounds up to whole rows: 7 candidates give (7 + 2) / 3 = 3 rows, and none give 0.
    const size_t rows = (candidates_.size() + kPerRow - 1) / kPerRow;
    const engine::Size view = grid_->getContentSize();
    const double height = kCellTop + static_cast<double>(rows) * (cellSize.height + kCellGapY);
    // Never lower than the visible area. Rows are placed down from this height, so a short list
    // still starts at the top.
    const double innerHeight = std::max(height, view.height);
    grid_->setInnerContainerSize({view.width, innerHeight});
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const guild_tansuo::Candidate& c = candidates_[i];
        Ref<engine::Widget> cell = refCast<engine::Widget>(cellModel_->clone());
        cell->setName("hero_" + std::to_string(c.cardId));
        // The clone comes from a hidden template and has to be made visible.
        cell->setVisible(true);
        const Value row = tsv::commonRow("card", Value(c.cardId));
        const ui::QualityStep step = qualityStep(whole(c.data.get("quality"), 1));
        if (auto* name = dynamic_cast<engine::Text*>(cell->getChildByName("lab_name"))) {
            std::string text = langtool::getStr(row.get("cardName"));
            // The plus is written only above 0, so a card without one shows its bare name.
            if (step.plus > 0) text += "+" + std::to_string(step.plus);
            name->setString(text);
            name->setTextColor(uieasy::parts::color4(darkQualityColour(step.tier)));
        }
        if (auto* level = dynamic_cast<engine::Text*>(cell->getChildByName("lab_level")))
            level->setString(std::to_string(whole(c.data.get("level"))));
        if (auto* cp = dynamic_cast<engine::Text*>(cell->getChildByName("lab_cp")))
            cp->setString(std::to_string(whole(c.data.get("cp"))));
        if (engine::Node* holder = cell->getChildByName("node_head")) {
            holder->removeAllChildren();
            if (Ref<engine::Widget> head = uieasy::createOtherHeroHead(
                    Value(c.cardId), makeMap({{"quality", c.data.get("quality")},
                                              {"star", c.data.get("star")},
                                              {"starStep", c.data.get("starStep")},
                                              {"skin", c.data.get("skin")}})))
                holder->addChild(head);
        }
        const size_t r = i / kPerRow;
        const size_t column = i % kPerRow;
        // With cells 100 high and an inner height of 500, the first row sits at 500 - 10 - 100 =
        // 390 and the second at 500 - 10 - 200 - 12 = 278.
        cell->setPosition({static_cast<double>(column) * (cellSize.width + kCellGapX),
                           innerHeight - kCellTop - static_cast<double>(r + 1) * cellSize.height -
                               static_cast<double>(r) * kCellGapY});
        cell->setTouchEnabled(true);
        widgetex::onClick(*cell, [this, i](const widgetex::ClickPayload&) { tapCandidate(i); });
        grid_->addChild(cell);
        cells_.push_back(cell);
    }
    grid_->jumpToTop();
}

// An own card is picked at once, a garrison hero only after its rent is confirmed. picked_ stops
// further taps in the short time before the screen closes.
void GuildTansuoSelect::tapCandidate(size_t index) {
    if (index >= candidates_.size() || picked_) return;
    // A copy, since the message box may answer after the candidates have been rebuilt.
    const guild_tansuo::Candidate c = candidates_[index];
    if (!garrison_) {
        pick(c);
        return;
    }
    const Value hero = gGameModel ? gGameModel->guildExInfo()
                                        .get(recordNumber(GuildExRecord::garrisonModule))
                                        .get(c.garrisonKey)
                                        .get("hero")
                                  : Value();
    const std::optional<int64_t> rent =
        guild_tansuo::rentOf(hero, easy::settingInForce("GUILD_GARRISON_PRICE"));
    // Without a rent there is no price to confirm, so the tap ends with a log entry and the slot
    // stays as it was.
    if (!rent) {
        logf(LogLevel::Warn, kTag, "GUILD_GARRISON_PRICE is not a positive number: no rent");
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    const int64_t price = *rent;
    uieasy::showMessageBox(
        makeMap({{"content", langtool::formatStr("jtts_yuanzhu_cost_tip", price)},
                 {"yesCb", Value::function([weak, c, price](Args) {
                      Ref<ViewBase> self = weak.lock();
                      // A closed screen can still be alive through another reference. Having no
                      // parent shows that it has left the stage, and the answer is then dropped.
                      if (!self || !self->getParent()) return Value();
                      // The silver is compared when the player confirms, not when the box opens,
                      // as the amount may change in between. Nothing is deducted here.
                      if (uieasy::getCurrencyCount(Value(kSilver)) < static_cast<double>(price)) {
                          uieasy::showTip(langtool::getStr(Value("tip_not_enough_coin")));
                          return Value();
                      }
                      // The cast needs no check because the weak reference was taken from this
                      // very class.
                      static_cast<GuildTansuoSelect&>(*self).pick(c);
                      return Value();
                  })},
                 {"noCb", noop()}}));
}

// The flag is set first, then the choice is posted, and the screen closes 0.1 seconds later. An
// own card posts no third value, which choose receives as nil.
void GuildTansuoSelect::pick(const guild_tansuo::Candidate& c) {
    picked_ = true;
    if (c.garrisonKey.isNil())
        postMsg(GuildTansuoRenwu::kSelectMsg, Value(slot_), Value(c.cardId));
    else
        postMsg(GuildTansuoRenwu::kSelectMsg, Value(slot_), Value(c.cardId), c.garrisonKey);
    viewSchedule(
        [this] {
            onClose();
            return false;
        },
        0, kCloseDelay);
}

// ---- GuildTansuoYuanzhu ----------------------------------------------------------------------

void GuildTansuoYuanzhu::bindNodes() {
    labTimes_ = bind<engine::Text>("panel_box.lab_times");
    list_ = bind<engine::ScrollView>("panel_box.sv_list");
    // Like the hero cells, the rows are clones of a hidden template that lives in the list.
    rowModel_ = bind<engine::Widget>("panel_box.sv_list.template_row");
    labEmpty_ = bind<engine::Node>("panel_box.sm_guild_tansuo_no_help");
}

void GuildTansuoYuanzhu::onCreate(Args args) {
    // The argument is the `data` part of the reply fetched by tapHelpList. Each entry becomes a
    // pair of its key and its value.
    entries_ = guild_tansuo::helpEntries(args.empty() ? Value() : args[0]);
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        rowModel_->setVisible(false);
    }
    drawList();
}

// Draws the whole list anew, on entry and after every help given, so the count of helps left and
// the row numbers follow the current state.
void GuildTansuoYuanzhu::drawList() {
    const Value allowed = easy::settingInForce("GUILD_EXPLORATION_HELP_TIMES");
    labTimes_->setString(
        std::to_string(guild_tansuo::helpsLeft(allowed, exploreRecord().get("help"))));
    // The rows are collected first and removed afterwards, because removing a child changes the
    // very list being walked. The template is spared, as the new rows are cloned from it.
    std::vector<Ref<engine::Node>> old;
    for (const Ref<engine::Node>& child : list_->getInnerContainer()->getChildren())
        if (child.get() != rowModel_) old.push_back(child);
    for (Ref<engine::Node>& child : old)
        child->removeFromParent();
    labEmpty_->setVisible(entries_.empty());
    const engine::Size rowSize = rowModel_->getContentSize();
    const engine::Size view = list_->getContentSize();
    // Each row takes its height plus 8, so 5 rows of 90 need 490; a taller visible area wins and
    // keeps a short list at the top.
    const double innerHeight =
        std::max(view.height, static_cast<double>(entries_.size()) * (rowSize.height + kRowGap));
    list_->setInnerContainerSize({view.width, innerHeight});
    // Read once, so all rows measure their remaining time from the same second. The texts are not
    // counted down while the list is open.
    const int64_t now = static_cast<int64_t>(std::floor(timetool::getTime()));
    const Value me = uieasy::myPlayerId();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Value& entry = entries_[i].second;
        const Value player = entry.get("player");
        Ref<engine::Widget> row = refCast<engine::Widget>(rowModel_->clone());
        row->setName("row_" + std::to_string(i + 1));
        row->setVisible(true);
        // With an inner height of 600 and rows of 90, the first row sits at 510 and the second at
        // 600 - 180 - 8 = 412.
        row->setPosition({0, innerHeight - static_cast<double>(i + 1) * rowSize.height -
                                 static_cast<double>(i) * kRowGap});
        if (engine::Node* holder = row->getChildByName("node_head")) {
            if (Ref<engine::Widget> head = uieasy::createPlayerHead(player)) holder->addChild(head);
        }
        if (auto* name = dynamic_cast<engine::Text*>(row->getChildByName("lab_name")))
            name->setString(player.getString("name"));
        if (auto* job = dynamic_cast<engine::Text*>(row->getChildByName("lab_job")))
            job->setString(langtool::getStr(Value(guild_tansuo::jobKey(entry.get("job")))));
        if (auto* time = dynamic_cast<engine::Text*>(row->getChildByName("lab_time"))) {
            const guild_tansuo::Task t = guild_tansuo::taskOf(entry.get("task"));
            time->setString(guild_tansuo::remainingText(t.stateEndTime - now));
        }
        if (auto* btn = dynamic_cast<engine::Widget*>(row->getChildByName("btn_help"))) {
            widgetex::onClick(*btn, [this, i](const widgetex::ClickPayload&) { tapHelp(i); });
            // The player's own entry is only dimmed. Its button still has the handler, and tapHelp
            // turns the tap away.
            btn->setBright(!(player.get("playerId") == me));
        }
        list_->addChild(row);
    }
    list_->jumpToTop();
}

void GuildTansuoYuanzhu::tapHelp(size_t row) {
    if (row >= entries_.size()) return;
    // The key is copied for the reply, since row numbers shift once an entry is erased while the
    // key still finds the same one.
    const Value key = entries_[row].first;
    const Value& entry = entries_[row].second;
    const Value playerId = entry.get("player").get("playerId");
    // One's own entry cannot be helped.
    if (playerId.isNil() || playerId == uieasy::myPlayerId()) return;
    views::sendFromScreen<GuildTansuoYuanzhu>(
        weakSelf(), kHelpOther, {playerId, entry.get("taskIdx")},
        [key](GuildTansuoYuanzhu& screen, const Value&) {
            auto& list = screen.entries_;
            // Only a reply removes the entry. If another reply has already changed the list, the
            // search by key finds this entry at its new place or nothing at all.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const auto& e) { return e.first == key; }),
                       list.end());
            // Comes after the erase, so the fresh buttons capture indices that fit the shortened
            // list.
            screen.drawList();
        });
}
