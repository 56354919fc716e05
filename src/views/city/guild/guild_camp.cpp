/*
 * Shows the heroes that guild members have garrisoned, and lets the player add or retrieve their
 * own and answer other members' requests for help. The guild_camp functions turn raw records into
 * sorted lists and hold the rules; CampPanel draws its slots, the list of all garrisons and the
 * help list from them. An empty slot or a help row opens GuildSelectHeroView with a list of own
 * garrisons and, for help, a filter. After the server's reply to a chosen hero the chooser closes
 * and posts kHerosChange, on which CampPanel reads the garrison record again and redraws.
 */
#include "views/city/guild/guild_camp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/card.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_panel.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<CampPanel> kCampRegistration{CampPanel::kViewName};
const mvc::ViewRegistration<GuildSelectHeroView> kChooserRegistration{
    GuildSelectHeroView::kViewName};

constexpr std::string_view kTag = "[GuildCamp]";
constexpr std::string_view kRetrieveSetting = "GUILD_GARRISON_CAN_RETRIEVE";
constexpr std::string_view kRewardTitle = "chouka_yq/ck_gxhd.astc";
constexpr int64_t kHelpStart = 900;
// Tag on the pulse action, by which pulse and stopPulse tell whether a node is already pulsing.
constexpr int kPulseTag = 7401;
constexpr double kSlotGap = 60;
constexpr int kAllColumns = 4;
constexpr int kChooserColumns = 3;
constexpr double kChooserGap = 10;
constexpr double kHeadScale = 0.9;
constexpr int kChosenText = 1;
constexpr int kChosenOutline = 13;
constexpr int kOtherText = 24;
constexpr int kOtherOutline = 14;
constexpr double kOutline = 3;
// Out of sight: where cells of another position go.
constexpr engine::Vec2 kAway{-10000, -10000};

int64_t nowSeconds() {
    return static_cast<int64_t>(std::floor(timetool::getTime()));
}

// Gives 0 without a game model; garrisonRecord is nil in that case, so no garrison can match that
// 0.
int64_t myId() {
    return gGameModel ? static_cast<int64_t>(gGameModel->player().data().getNumber("playerId")) : 0;
}

Value garrisonRecord() {
    return gGameModel ? gGameModel->guildExInfo().get(recordNumber(GuildExRecord::garrisonModule))
                      : Value();
}

// Nil without a model or for a card the player does not hold; callers then read its number fields
// as 0.
Value kvOf(int64_t cardId) {
    if (!gGameModel) return Value();
    Ref<Card> card = gGameModel->cards().getCard(Value(cardId));
    return card ? card->kvData() : Value();
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Text*>(node)) label->setString(text);
}

engine::Node* child(engine::Node& parent, std::string_view path) {
    return nodetool::get(parent, path);
}

// The holder is emptied before the head is checked, so passing a null head is the way to clear it.
void putHead(engine::Node* holder, Ref<engine::Widget> head) {
    if (!holder) return;
    holder->removeAllChildren();
    if (!head) return;
    head->setScale(kHeadScale);
    holder->addChild(head);
}

// Does nothing to a node that is not pulsing. On one that is, it stops every action, not just the
// pulse, and restores scale and opacity, which would otherwise stay wherever the pulse was cut
// off.
void stopPulse(engine::Node& node) {
    if (!node.getActionByTag(kPulseTag)) return;
    node.stopAllActions();
    node.setScale(1);
    node.setOpacity(255);
}

// A second call while the pulse runs is ignored, so repeated redraws neither stack actions nor
// restart the beat. One beat lasts a second: half to scale 1.1 and opacity 200, half to 0.9 and
// 255.
void pulse(engine::Node& node) {
    if (node.getActionByTag(kPulseTag)) return;
    namespace a = engine::actions;
    Ref<engine::RepeatForever> forever =
        a::repeatForever(a::sequence({a::spawn({a::scaleTo(0.5, 1.1), a::fadeTo(0.5, 200)}),
                                      a::spawn({a::scaleTo(0.5, 0.9), a::fadeTo(0.5, 255)})}));
    forever->setTag(kPulseTag);
    node.runAction(forever);
}

// Any number other than 1 and 2 reads as the head, including the 0 that helpEntries stores for a
// missing job.
std::string jobName(int64_t job) {
    switch (job) {
        case 1:
            return langtool::getStr(Value("guild_job_name_deputy"));
        case 2:
            return langtool::getStr(Value("guild_job_name_common"));
        default:
            return langtool::getStr(Value("guild_job_name_head"));
    }
}

}  // namespace

namespace guild_camp {

// Taken from the hero data inside the garrison entry, not from the player's own cards, so it works
// for other members' heroes too; 0 when absent.
int64_t Garrison::level() const {
    return static_cast<int64_t>(entry.get("hero").get(kHeroLevel).toNumber(0));
}

// A total order for mixed keys: numbers come before all other keys and compare by value, the rest
// compare as text. So 9 comes before 10, but "10" comes before "9".
bool keyBefore(const Value& a, const Value& b) {
    const bool na = a.isNumber(), nb = b.isNumber();
    if (na != nb) return na;
    if (na) return a.asNumber() < b.asNumber();
    return a.toString() < b.toString();
}

// Turns the record into a list sorted by key, so that the result does not depend on the table's
// own order. Entries that are not tables are dropped silently, keys without a card id with a
// warning; a record that is not a table gives an empty list.
std::vector<Garrison> garrisons(const Value& record) {
    std::vector<Garrison> out;
    const Table* map = record.tablePtr();
    if (!map) return out;
    map->forEach([&](const Value& key, const Value& entry) {
        if (!entry.isTable()) return;
        const std::optional<int64_t> card = uieasy::garrisonCardId(key);
        if (!card) {
            logf(LogLevel::Warn, kTag, "garrison key {} names no card id: skipped", key.describe());
            return;
        }
        const Value owner = entry.get("player").get("playerId");
        // An entry whose player id is missing or not whole is kept with owner 0, so it still
        // appears among all garrisons.
        out.push_back({key, *card, owner.isIntegral() ? owner.asInt() : 0, entry});
    });
    std::sort(out.begin(), out.end(),
              [](const Garrison& x, const Garrison& y) { return keyBefore(x.key, y.key); });
    return out;
}

// Keeps the order of `all` and stops at `slots` entries. With the key order from garrisons, the
// same garrison lands in the same slot at each redraw as long as the set does not change.
std::vector<Garrison> ownGarrisons(const std::vector<Garrison>& all, int64_t me, size_t slots) {
    std::vector<Garrison> out;
    for (const Garrison& g : all) {
        if (out.size() >= slots) break;
        if (g.owner == me) out.push_back(g);
    }
    return out;
}

// Puts the player's own garrisons first, by level and then card id, both descending, with the key
// as the last tie-break; the others follow by key alone. Own levels 40 and 55 give 55, 40, then
// the other members.
std::vector<Garrison> allTabOrder(std::vector<Garrison> all, int64_t me) {
    std::stable_sort(all.begin(), all.end(), [me](const Garrison& x, const Garrison& y) {
        const bool ox = x.owner == me, oy = y.owner == me;
        if (ox != oy) return ox;
        if (!ox) return keyBefore(x.key, y.key);
        if (x.level() != y.level()) return x.level() > y.level();
        if (x.cardId != y.cardId) return x.cardId > y.cardId;
        return keyBefore(x.key, y.key);
    });
    return all;
}

// The setting wins when it is a number; otherwise the built-in default number of seconds applies.
int64_t retrieveWait() {
    const Value setting = easy::settingInForce(kRetrieveSetting);
    return setting.isNumber() ? static_cast<int64_t>(setting.asNumber()) : kDefaultRetrieveSeconds;
}

// The wait must be exceeded, not just reached: entered at 1000 with a wait of 1800, retrieval is
// refused at 2800 and allowed at 2801. A missing timer counts as 0.
bool canRetrieve(const Value& enterTimer, int64_t now, int64_t wait) {
    return now - static_cast<int64_t>(enterTimer.toNumber(0)) > wait;
}

// Reads the needed quality and combo from places 1 and 2 of the nested list at task[7][4]. A
// missing quality becomes 0, which sets no real minimum, while a missing combo becomes 1.
std::pair<int64_t, int64_t> helpRequirement(const Value& task) {
    const Value slot = task.get(7).get(4);
    const Value quality = slot.get(1);
    const Value combo = slot.get(2);
    return {quality.isNumber() ? static_cast<int64_t>(quality.asNumber()) : 0,
            combo.isNumber() ? static_cast<int64_t>(combo.asNumber()) : 1};
}

// Entries without a player table are dropped, because the row's head, its name and the check for
// the player's own request all read it. The rest are sorted by key, so the row order is stable
// between replies.
std::vector<HelpEntry> helpEntries(const Value& data) {
    std::vector<HelpEntry> out;
    const Table* map = data.tablePtr();
    if (!map) return out;
    map->forEach([&](const Value& key, const Value& entry) {
        if (!entry.isTable() || !entry.get("player").isTable()) return;
        HelpEntry e;
        e.key = key;
        e.player = entry.get("player");
        const Value job = entry.get("job");
        e.job = job.isIntegral() ? job.asInt() : 0;
        std::tie(e.quality, e.combo) = helpRequirement(entry.get("task"));
        out.push_back(std::move(e));
    });
    std::sort(out.begin(), out.end(),
              [](const HelpEntry& x, const HelpEntry& y) { return keyBefore(x.key, y.key); });
    return out;
}

// A card's combo type may be a single number or a list: combo 3 matches 3 as well as {1, 3}. Any
// other value, nil included, matches nothing.
bool comboListed(const Value& comboType, int64_t combo) {
    if (comboType.isNumber()) return comboType.asNumber() == static_cast<double>(combo);
    bool listed = false;
    if (const Table* list = comboType.tablePtr())
        list->forEachIndex([&](int64_t, const Value& c) {
            if (c.isNumber() && c.asNumber() == static_cast<double>(combo)) listed = true;
        });
    return listed;
}

// Every member of the filter must hold for the card to pass; without a filter table every card
// does. "combo", "noPlayState" and "noZhujun" have their own tests, and any other name with a
// number is a minimum for the card field of that name.
bool passesFilter(int64_t cardId, const Value& kv, const Value& cardRow, const Value& filter,
                  const std::set<int64_t>& ownGarrisoned) {
    const Table* members = filter.tablePtr();
    if (!members) return true;
    bool pass = true;
    members->forEach([&](const Value& name, const Value& want) {
        // forEach runs on to the end, so after the first failure the remaining members are skipped
        // here.
        if (!pass) return;
        const std::string field = name.toString();
        if (field == "combo") {
            if (want.isNumber() &&
                !comboListed(cardRow.get("comboType"), static_cast<int64_t>(want.asNumber())))
                pass = false;
        } else if (field == "noPlayState") {
            // A card without a `playState` counts as 0 and passes.
            if (want.truthy() && kv.get("playState").toNumber(0) != 0) pass = false;
        } else if (field == "noZhujun") {
            // Uses the player's garrisons from the record, not the list handed to the chooser,
            // which is empty when a help row opens it.
            if (want.truthy() && ownGarrisoned.count(cardId)) pass = false;
        } else if (want.isNumber()) {
            // With a filter quality of 30 a card of 30 passes and one of 25 fails; a card lacking
            // the field counts as 0.
            if (kv.get(name).toNumber(0) < want.asNumber()) pass = false;
        }
    });
    return pass;
}

// Heroes that can still be picked come first, then higher level, then higher card id, which
// settles equal levels.
void sortChooser(std::vector<ChooserEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const ChooserEntry& a, const ChooserEntry& b) {
        if (a.garrisoned != b.garrisoned) return !a.garrisoned;
        if (a.level != b.level) return a.level > b.level;
        return a.cardId > b.cardId;
    });
}

}  // namespace guild_camp

// ---- CampPanel -------------------------------------------------------------------------------

void CampPanel::bindNodes() {
    btnRule_ = bind<engine::Button>("panel_camp.btn_rule");
    btnClose_ = bind<engine::Button>("panel_camp.btn_close");
    tabs_ = {bind<engine::Button>("panel_camp.btn_my"), bind<engine::Button>("panel_camp.btn_all"),
             bind<engine::Button>("panel_camp.btn_yuanzhu")};
    pages_ = {bind<engine::Widget>("panel_camp.page_my"),
              bind<engine::Widget>("panel_camp.page_all"),
              bind<engine::Widget>("panel_camp.page_yuanzhu")};
    nodeSlots_ = bind<engine::Node>("panel_camp.page_my.node_slots");
    templateSlot_ = bind<engine::Widget>("panel_camp.page_my.template_slot");
    svAll_ = bind<engine::ScrollView>("panel_camp.page_all.sv_all");
    templateAll_ = bind<engine::Widget>("panel_camp.page_all.sv_all.template_all");
    liHelp_ = bind<engine::ListView>("panel_camp.page_yuanzhu.li_help");
    templateHelp_ = bind<engine::Widget>("panel_camp.page_yuanzhu.template_help");
}

void CampPanel::onCreate(Args args) {
    // The first argument may name the tab to open, counted from 1; without a whole number it is
    // tab 1.
    const int wanted =
        !args.empty() && args[0].isIntegral() ? static_cast<int>(args[0].asInt()) : 1;
    // Handlers, the message listener and the slots are set up once; a later onCreate only picks
    // the tab and redraws.
    if (onFirstInitFlag()) {
        guild_panel::open(*this);
        widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            onClose();
        });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", kHelpStart}})});
        });
        for (size_t i = 0; i < tabs_.size(); ++i) {
            // Tabs count from 1 while the arrays count from 0, so tabs_[0] and pages_[0] belong to
            // tab 1.
            const int tab = static_cast<int>(i) + 1;
            widgetex::onClick(*tabs_[i],
                              [this, tab](const widgetex::ClickPayload&) { chooseTab(tab); });
        }
        // Each move of the container checks anew which entries lie in view, so the long list draws
        // only what can be seen.
        svAll_->addEventListener([](engine::ScrollView& list, engine::ScrollEventType type) {
            if (type == engine::ScrollEventType::ContainerMoved)
                uieasy::hideOffScreenViewItemsSC(uieasy::scrollMovedEvent(list));
        });
        // Posted by the chooser once the server has replied to a garrisoned hero.
        regMsg(kHerosChange, [this](std::string_view, Args) { refreshGarrisons(); });
        // The slots, once: as many as the allowance gives at opening.
        const size_t count = static_cast<size_t>(
            std::max(0.0, uieasy::getFunctionTimesData(Value(guild_camp::kSlotsTimesId))));
        // Slots stand side by side, kSlotGap apart: with a width of 200 they start at x 0, 260 and
        // 520. Each handler keeps its index, which also addresses the slot arrays below.
        for (size_t i = 0; i < count; ++i) {
            Ref<engine::Widget> s = nodetool::cloneShown(*templateSlot_);
            s->setName("slot" + std::to_string(i + 1));
            s->setPosition({static_cast<double>(i) * (s->getContentSize().width + kSlotGap), 0});
            nodeSlots_->addChild(s);
            if (auto* add = dynamic_cast<engine::Widget*>(child(*s, "btn_add")))
                widgetex::onClick(*add, [this, i](const widgetex::ClickPayload&) { tapSlot(i); });
            if (auto* retrieve = dynamic_cast<engine::Widget*>(child(*s, "btn_retrieve")))
                widgetex::onClick(*retrieve,
                                  [this, i](const widgetex::ClickPayload&) { tapRetrieve(i); });
            slots_.push_back(s);
        }
        // These arrays run parallel to slots_ and must have the same length, since drawSlot and
        // the tap handlers index them by slot. A nil key marks an empty slot.
        slotKeys_.assign(count, Value());
        slotEnter_.assign(count, Value());
        slotCards_.assign(count, 0);
    }
    // A number outside the three tabs falls back to the first. Until refreshGarrisons has run, all
    // slots count as empty and may pulse; it stops the pulse on those it fills.
    chooseTab(wanted >= kMyTab && wanted <= kHelpTab ? wanted : kMyTab);
    refreshGarrisons();
}

// Switches page and button looks together, then lets the empty slots follow. The help tab also
// asks the server for its list at each choice, so earlier rows stay until the reply arrives.
void CampPanel::chooseTab(int tab) {
    tab_ = tab;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool chosen = static_cast<int>(i) + 1 == tab;
        // The chosen tab's button is disabled, so tapping it again cannot repeat the switch or the
        // help request.
        tabs_[i]->setEnabled(!chosen);
        tabs_[i]->setBright(!chosen);
        pages_[i]->setVisible(chosen);
        for (const Ref<engine::Node>& c : tabs_[i]->getChildren())
            if (auto* label = dynamic_cast<engine::Text*>(c.get())) {
                label->setTextColor(
                    uieasy::parts::color4(ui::TEXT_COLOR[chosen ? kChosenText : kOtherText]));
                label->enableOutline(
                    uieasy::parts::color4(
                        ui::OUTLINE_COLOR[chosen ? kChosenOutline : kOtherOutline]),
                    kOutline);
            }
    }
    for (size_t i = 0; i < slots_.size(); ++i)
        pulseEmptySlot(i);
    if (tab != kHelpTab) return;
    views::sendFromScreen<CampPanel>(
        weakSelf(), kHelpLog, {Value(guild_camp::kHelpLogType)},
        [](CampPanel& camp, const Value& reply) { camp.showHelp(reply.get("data")); });
}

// Redraws the slots and the full list from the current garrison record. Slots beyond the player's
// garrisons are drawn with null, which empties them after a retrieval. One `now` serves all slots,
// so their times agree.
void CampPanel::refreshGarrisons() {
    const Value record = garrisonRecord();
    const int64_t me = myId();
    const int64_t now = nowSeconds();
    const std::vector<guild_camp::Garrison> all = guild_camp::garrisons(record);
    const std::vector<guild_camp::Garrison> own = guild_camp::ownGarrisons(all, me, slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        drawSlot(i, i < own.size() ? &own[i] : nullptr, now);
    drawAll(guild_camp::allTabOrder(all, me));
}

void CampPanel::pulseEmptySlot(size_t i) {
    engine::Node* add = i < slots_.size() ? child(*slots_[i], "btn_add") : nullptr;
    if (!add) return;
    // The add button pulses only while its page shows.
    if (tab_ == kMyTab && slotKeys_[i].isNil())
        pulse(*add);
    else
        stopPulse(*add);
}

// Draws slot `i` from `g`, or as empty when `g` is null. The key, entry time and card are stored
// first, because pulseEmptySlot reads the key and a later tap on retrieve reads the other two.
void CampPanel::drawSlot(size_t i, const guild_camp::Garrison* g, int64_t now) {
    engine::Widget& s = *slots_[i];
    slotKeys_[i] = g ? g->key : Value();
    slotEnter_[i] = g ? g->entry.get("enterTimer") : Value();
    slotCards_[i] = g ? g->cardId : 0;
    engine::Node* add = child(s, "btn_add");
    if (add) add->setVisible(!g);
    pulseEmptySlot(i);
    // Everything that describes a garrisoned hero is shown or hidden as one, opposite to the add
    // button.
    for (std::string_view name : {"node_head", "sm_guild_camp_rent_times", "lab_rent_times",
                                  "sm_guild_camp_time", "lab_time", "node_silver", "btn_retrieve"})
        if (engine::Node* n = child(s, name)) n->setVisible(g != nullptr);
    if (!g) {
        putHead(child(s, "node_head"), nullptr);
        return;
    }
    putHead(child(s, "node_head"), uieasy::createOwnHeroHead(Value(g->cardId)));
    setText(child(s, "lab_rent_times"), numberToText(g->entry.get("rentTimes").toNumber(0)));
    // Held at 0 or above, so a start time slightly ahead of the local clock does not give a
    // negative duration.
    const double since =
        std::max<double>(0, static_cast<double>(now) - g->entry.get("enterTimer").toNumber(0));
    setText(child(s, "lab_time"), timetool::number2FormatClock(Value(since)));
    // The short form may come back as text or as a plain number, so both are handled.
    const Value silver = easymath::getShortNumber(Value(g->entry.get("silverShow").toNumber(0)));
    setText(child(s, "node_silver.lab_silver"),
            silver.isString() ? silver.toString() : numberToText(silver.toNumber(0)));
}

// Lays out all garrisons, reusing the widget of each key that was there before. New keys get a
// clone, and keys no longer present lose theirs.
void CampPanel::drawAll(const std::vector<guild_camp::Garrison>& all) {
    std::map<std::string, Ref<engine::Widget>> kept;
    allOrder_.clear();
    for (const guild_camp::Garrison& g : all) {
        // The widget map needs text keys, so a key that is not a string is stored by its
        // description.
        const std::string key = g.key.isString() ? g.key.toString() : g.key.describe();
        auto at = allWidgets_.find(key);
        Ref<engine::Widget> w;
        if (at != allWidgets_.end()) {
            w = at->second;
        } else {
            // Name and head are set only when the widget is made; a reused one keeps them and is
            // merely moved.
            w = nodetool::cloneShown(*templateAll_);
            w->setName("all_" + key);
            setText(child(*w, "lab_name"), g.entry.get("player").getString("name"));
            putHead(child(*w, "node_head"),
                    uieasy::createHeroHeadByServerData(g.entry.get("hero")));
            svAll_->addChild(w);
        }
        kept[key] = w;
        allOrder_.push_back(key);
    }
    // Must run before `kept` replaces the map, which is the last place where the dropped widgets
    // can still be found.
    for (auto& [key, w] : allWidgets_)
        if (!kept.count(key)) w->removeFromParent();
    allWidgets_ = std::move(kept);
    // Four to a row from the top.
    const engine::Size cell = templateAll_->getContentSize();
    const engine::Size view = svAll_->getContentSize();
    // Rounds up: 9 entries give (9 + 3) / 4 = 3 rows, 8 give 2, none gives 0.
    const size_t rows = (allOrder_.size() + kAllColumns - 1) / kAllColumns;
    // Never lower than the view, so that a few rows sit at the top and not at the bottom.
    const double height = std::max(view.height, static_cast<double>(rows) * cell.height);
    svAll_->setInnerContainerSize({view.width, height});
    // The width left over is shared by five gaps, the two edges included: a view of 900 with cells
    // of 200 gives 20, and columns at x 20, 240, 460 and 680.
    const double gap = (view.width - kAllColumns * cell.width) / (kAllColumns + 1);
    for (size_t i = 0; i < allOrder_.size(); ++i) {
        engine::Widget& w = *allWidgets_[allOrder_[i]];
        const double col = static_cast<double>(i % kAllColumns);
        const double row = static_cast<double>(i / kAllColumns);
        // Positions count up from the bottom, so the first row gets the highest y: height 600 with
        // cells of 150 puts it at 450.
        w.setPosition({gap + col * (cell.width + gap), height - (row + 1) * cell.height});
        // A reused widget may have been hidden while off screen; showing them all first lets the
        // check after the jump decide afresh.
        w.setVisible(true);
    }
    svAll_->jumpToTop();
    uieasy::hideOffScreenViewItemsSC(uieasy::scrollMovedEvent(*svAll_));
}

// The entries in the order drawAll laid them out, which the map, sorted by its text keys, does not
// give.
std::vector<engine::Widget*> CampPanel::allEntries() const {
    std::vector<engine::Widget*> out;
    for (const std::string& key : allOrder_)
        if (auto at = allWidgets_.find(key); at != allWidgets_.end())
            out.push_back(at->second.get());
    return out;
}

// Pairs of key and entry for the player's garrisons, for the chooser to mark. The limit is the
// largest size_t, so garrisons beyond the slots are included. Nil without a record, but an empty
// table when the player has none.
Value CampPanel::ownList() const {
    const Value record = garrisonRecord();
    if (!record.isTable()) return Value();
    Value list = makeTable();
    for (const guild_camp::Garrison& g :
         guild_camp::ownGarrisons(guild_camp::garrisons(record), myId(), static_cast<size_t>(-1)))
        list.asTable().append(makeList({g.key, g.entry}));
    return list;
}

// Ignores a filled slot. Without a garrison record the chooser is opened with no argument, and it
// then shows neither position buttons nor heroes.
void CampPanel::tapSlot(size_t i) {
    if (i >= slots_.size() || !slotKeys_[i].isNil()) return;
    const Value list = ownList();
    stackFromControl("btn_add", GuildSelectHeroView::kViewName,
                     list.isNil() ? std::vector<Value>{} : std::vector<Value>{list});
}

// The wait is checked here first, so a tap that comes too early shows a tip and sends nothing.
// After the reply the slots are redrawn from the garrison record; the reply itself supplies just
// the rewards.
void CampPanel::tapRetrieve(size_t i) {
    if (i >= slots_.size() || slotKeys_[i].isNil()) return;
    if (!guild_camp::canRetrieve(slotEnter_[i], nowSeconds(), guild_camp::retrieveWait())) {
        uieasy::showTip(langtool::getStr(Value("guild_camp_30_minter_tip")));
        return;
    }
    views::sendFromScreen<CampPanel>(
        weakSelf(), kRetrieve, {Value(slotCards_[i])}, [](CampPanel& camp, const Value& reply) {
            camp.refreshGarrisons();
            const Value reward = reply.get("data").get("reward");
            if (reward.isTable()) uieasy::showAwards(reward, Value(), Value(kRewardTitle));
        });
}

// Data that is not a table leaves the present rows alone. Otherwise rows and help_ are replaced
// together, because each row's handler holds an index into help_.
void CampPanel::showHelp(const Value& data) {
    if (!data.isTable()) return;
    liHelp_->removeAllItems();
    help_ = guild_camp::helpEntries(data);
    for (size_t i = 0; i < help_.size(); ++i) {
        const guild_camp::HelpEntry& e = help_[i];
        Ref<engine::Widget> row = nodetool::cloneShown(*templateHelp_);
        row->setName("help_" + std::to_string(i + 1));
        if (engine::Node* holder = child(*row, "node_head")) {
            holder->removeAllChildren();
            if (Ref<engine::Widget> head = uieasy::createPlayerHead(e.player)) {
                head->setScale(kHeadScale);
                holder->addChild(head);
            }
        }
        setText(child(*row, "lab_name"), e.player.getString("name"));
        setText(child(*row, "lab_job"), jobName(e.job));
        if (auto* quality = dynamic_cast<engine::Text*>(child(*row, "lab_quality"))) {
            quality->setString(langtool::getStr(Value("shuxing")) + std::to_string(e.quality));
            // The tier is raised to at least 1 before the colour lookup; a tier without a colour
            // keeps the template's.
            const int tier = std::max(1, uieasy::qualityStep(Value(e.quality)).tier);
            if (auto colour = ui::QUALITY_COLOR_1.find(tier))
                quality->setTextColor(uieasy::parts::color4(*colour));
        }
        setText(child(*row, "lab_combo"),
                langtool::getStr(Value("combo")) + std::to_string(e.combo));
        row->setTouchEnabled(true);
        widgetex::onClick(*row, [this, i](const widgetex::ClickPayload&) { tapHelp(i); });
        liHelp_->pushBackCustomItem(row);
    }
    liHelp_->jumpToTop();
}

// The player's own request only gets a tip. A request without a player id reads as -1, so it is
// not mistaken for the player's own even when myId gives 0.
void CampPanel::tapHelp(size_t i) {
    if (i >= help_.size()) return;
    const guild_camp::HelpEntry& e = help_[i];
    if (e.player.get("playerId").toNumber(-1) == static_cast<double>(myId())) {
        uieasy::showTip(langtool::getStr(Value("jtts_yuanzhu_shangzhen_tip")));
        return;
    }
    // The empty table makes the chooser show its grid with no hero marked as garrisoned; the
    // filter leaves those out instead, along with heroes in play, below the quality or without the
    // combo.
    stackFromControl("li_help", GuildSelectHeroView::kViewName,
                     {makeTable(), makeMap({{"noPlayState", true},
                                            {"noZhujun", true},
                                            {"quality", e.quality},
                                            {"combo", e.combo}})});
}

// ---- GuildSelectHeroView ---------------------------------------------------------------------

void GuildSelectHeroView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    posButtons_ = {bind<engine::Button>("panel_left.btn_all"),
                   bind<engine::Button>("panel_left.btn_qianfen"),
                   bind<engine::Button>("panel_left.btn_zhongjun"),
                   bind<engine::Button>("panel_left.btn_houwei")};
    grid_ = bind<engine::ScrollView>("sv_heros");
    template_ = bind<engine::Widget>("template_guild_hero");
}

void GuildSelectHeroView::onCreate(Args args) {
    if (!onFirstInitFlag()) return;
    addSwallowTouchLayer(SwallowTap::ignore());
    engine::Node* root = getResourceNode();
    // The team controls stay hidden: the chooser has the close button and the hero grid.
    for (std::string_view path :
         {"panel_top.lab_top_tip", "panel_top.node_combo", "panel_top.btn_team_end",
          "panel_left.btn_zhujun", "panel_left.btn_yushe", "node_content", "panel_bottom",
          "panel_team"})
        if (engine::Node* n = nodetool::get(*root, path)) n->setVisible(false);
    for (std::string_view path : {"sv_heros.template_hero", "sv_heros.template_hero_ggzj"})
        if (engine::Node* n = nodetool::get(*root, path)) n->setVisible(false);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    // A table as first argument, even an empty one, is what turns the chooser on; without it the
    // close button is the only control given a handler.
    const bool listed = !args.empty() && args[0].isTable();
    for (engine::Button* b : posButtons_)
        b->setVisible(listed);
    grid_->setVisible(listed);
    if (!listed) return;
    // Button 0 shows all heroes; 1 to 3 match the `pos` value of the card's row.
    for (size_t i = 0; i < posButtons_.size(); ++i) {
        const int pos = static_cast<int>(i);
        widgetex::onClick(*posButtons_[i],
                          [this, pos](const widgetex::ClickPayload&) { choosePosition(pos); });
    }
    // Cells must exist before a position is chosen, since choosePosition is what places them.
    build(args[0], args.size() > 1 ? args[1] : Value());
    choosePosition(0);
}

// Makes one cell for each card that passes the filter. Two sets are kept apart: `listed`, from the
// caller, marks cells as garrisoned and locks them, while `ownGarrisoned`, from the record, serves
// the filter alone.
void GuildSelectHeroView::build(const Value& list, const Value& filter) {
    std::set<int64_t> listed;
    if (const Table* pairs = list.tablePtr())
        pairs->forEachIndex([&](int64_t, const Value& pair) {
            if (std::optional<int64_t> id = uieasy::garrisonCardId(pair.get(1))) listed.insert(*id);
        });
    std::set<int64_t> ownGarrisoned;
    const int64_t me = myId();
    for (const guild_camp::Garrison& g : guild_camp::garrisons(garrisonRecord()))
        if (g.owner == me) ownGarrisoned.insert(g.cardId);
    std::vector<int64_t> ids;
    if (gGameModel)
        gGameModel->cards().getAllCards().data().forEach([&](const Value& id, const Value&) {
            if (id.toNumber(0) > 0) ids.push_back(static_cast<int64_t>(id.toNumber(0)));
        });
    // Sorted so that cells are created in the same order whatever the order of the card table.
    std::sort(ids.begin(), ids.end());
    for (int64_t id : ids) {
        const Value kv = kvOf(id);
        const Value row = tsv::commonRow("card", Value(id));
        if (!guild_camp::passesFilter(id, kv, row, filter, ownGarrisoned)) continue;
        const bool garrisoned = listed.count(id) > 0;
        Ref<engine::Widget> c = nodetool::cloneShown(*template_);
        c->setName("hero_" + std::to_string(id));
        uieasy::setColorByQuality(child(*c, "lab_name"), row.get("cardName"), kv.get("quality"));
        if (auto* name = dynamic_cast<engine::Text*>(child(*c, "lab_name"))) {
            // Runs after setColorByQuality, so the dark colour is the one that stays when the tier
            // has one.
            const int tier = std::max(1, uieasy::qualityStep(kv.get("quality")).tier);
            if (auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(tier))
                name->setTextColor(uieasy::parts::color4(*colour));
        }
        putHead(child(*c, "node_head"), uieasy::createOwnHeroHead(Value(id)));
        setText(child(*c, "lab_level"), numberToText(kv.getNumber("level")));
        setText(child(*c, "lab_cp"), numberToText(kv.getNumber("cp")));
        if (engine::Node* mark = child(*c, "img_yichuzhan")) mark->setVisible(garrisoned);
        // A garrisoned hero stays visible with its mark but takes no touch and gets no handler.
        c->setTouchEnabled(!garrisoned);
        if (!garrisoned)
            widgetex::onClick(*c, [this, id](const widgetex::ClickPayload&) { tapHero(id); });
        c->setPosition(kAway);
        grid_->addChild(c);
        cells_[id] = c;
        const Value pos = row.get("pos");
        // Cards without a whole `pos` get -1, which no button matches, so they appear under button
        // 0 only.
        positions_[id] = pos.isIntegral() ? pos.asInt() : -1;
        entries_.push_back({id, garrisoned, static_cast<int64_t>(kv.getNumber("level"))});
    }
    guild_camp::sortChooser(entries_);
}

// Cells of other positions are moved away, not removed, so switching back needs no rebuilding.
// Going through entries_ keeps the sorted order within each position.
void GuildSelectHeroView::choosePosition(int pos) {
    if (pos < 0 || pos >= static_cast<int>(posButtons_.size())) return;
    std::vector<engine::Node*> buttons(posButtons_.begin(), posButtons_.end());
    uieasy::btnTheChosenOne(buttons, Value(posButtons_[static_cast<size_t>(pos)]->getName()));
    std::vector<engine::Widget*> shown;
    for (const guild_camp::ChooserEntry& e : entries_) {
        engine::Widget* c = cells_[e.cardId].get();
        if (pos == 0 || positions_[e.cardId] == pos)
            shown.push_back(c);
        else
            c->setPosition(kAway);
    }
    // Three to a row from the top.
    const engine::Size cell = template_->getContentSize();
    const engine::Size view = grid_->getContentSize();
    const size_t rows = (shown.size() + kChooserColumns - 1) / kChooserColumns;
    // Each row counts with its gap: 7 heroes make 3 rows, and cells 120 high then need 3 * 130 =
    // 390, or the view's height if that is more.
    const double height =
        std::max(view.height, static_cast<double>(rows) * (cell.height + kChooserGap));
    grid_->setInnerContainerSize({view.width, height});
    for (size_t i = 0; i < shown.size(); ++i) {
        const double col = static_cast<double>(i % kChooserColumns);
        const double row = static_cast<double>(i / kChooserColumns);
        shown[i]->setPosition(
            {col * (cell.width + kChooserGap), height - (row + 1) * (cell.height + kChooserGap)});
    }
    grid_->jumpToTop();
}

// The chooser stays open until the reply arrives. It closes first and posts the change afterwards,
// so the camp panel redraws with the chooser already closed.
void GuildSelectHeroView::tapHero(int64_t cardId) {
    views::sendFromScreen<GuildSelectHeroView>(weakSelf(), kGarrison, {Value(cardId)},
                                               [](GuildSelectHeroView& chooser, const Value&) {
                                                   chooser.onClose();
                                                   message::postMessage(CampPanel::kHerosChange);
                                               });
}

// Null for a card that the filter left out or that the player does not hold.
engine::Widget* GuildSelectHeroView::cell(int64_t cardId) const {
    auto at = cells_.find(cardId);
    return at == cells_.end() ? nullptr : at->second.get();
}
