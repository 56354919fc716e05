/*
 * Presents one official level, with its requirements, rewards and players, and starts promotion
 * fights and challenges. onCreate stores the arguments, and the four set-up methods draw the
 * upper, left, right and lower parts from them and from the player's data. Promotion and challenge
 * both pass through withChallenge, which makes sure an attempt is left before launch opens the
 * hero selection. A timer drives maxLvProtectCountDown, which redraws the lower part once when the
 * protection ends. Callbacks that may come late hold the panel weakly.
 */
#include "views/city/guanpin/guanpin_info_panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/guanpin_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guanpin/guanpin_rules.h"
#include "views/city/guanpin/guanpin_view.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/pvp_popup.h"

namespace {

const mvc::ViewRegistration<GPInfoPanel> kRegistration{GPInfoPanel::kViewName};

using Panel = GPInfoPanel;

constexpr std::string_view kTag = "[guanpin]";
constexpr std::string_view kLevelList = "official/getList";
constexpr std::string_view kHolders = "official/clientGetRankList";
constexpr std::string_view kLevelUpBegin = "official/levelUpBegin";
constexpr std::string_view kLevelUpEnd = "official/levelUpEnd";
constexpr std::string_view kHoldersView = "city.guanpin.guanpin_detail_rank";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kMessageBox = "common.message_box";
// Names both the skeleton file and the child node; setDownUI finds the old glow by this name in
// order to remove it.
constexpr std::string_view kGlow = "item_glow";
constexpr std::string_view kGlowAnimation = "eff_ui_upgrade";
constexpr std::string_view kRowName = "one_item";
constexpr int64_t kTeamModule = 2;
constexpr int64_t kOfficialModule = 45;
constexpr double kTickSeconds = 1;

// Forwards to arena_request with a default error handler that returns true, so callers need to
// name just the request, its arguments and what to do with the data.
void send(
    Panel& panel, std::string_view name, std::vector<Value> args,
    std::function<void(Panel&, const Value& data)> onData,
    std::function<bool(Panel&)> onError = [](Panel&) { return true; }) {
    arena_request::send(panel, name, std::move(args), std::move(onData), std::move(onError));
}

int64_t now() {
    // The fraction is cut off, because the protection end it is compared with is a whole number
    // too.
    return static_cast<int64_t>(timetool::getTime());
}

int64_t playerLevel() {
    const Value level = uieasy::hostPlayer().get("level");
    // An unknown level reads as 0, which falls short of any positive requirement.
    return level.isNumber() ? level.toInt() : 0;
}

int64_t ownRenown() {
    return guanpin_rules::recordNumber(uieasy::hostModule(kOfficialModule), "renown");
}

// Guarantees a table, so that callers can use asTable() without testing what the server or the
// opener passed.
Value listOf(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// The result need not be a table: setDownUI asks for the row below level 1 and tests what it gets.
Value levelRow(int64_t level) {
    return tsv::commonRow("guanpin", Value(level));
}

void setTextColor(engine::Text& label, int64_t entry) {
    // entry is an index into TEXT_COLOR, not a colour value.
    const ui::Color c = ui::TEXT_COLOR[entry];
    label.setTextColor({c.r, c.g, c.b, c.a});
}

engine::Text* textIn(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

}  // namespace

// The names are paths in the layout. Most of the results are used later without a null test, so a
// node renamed or moved in the layout has to be changed here too.
void GPInfoPanel::bindNodes() {
    nodeLimit_ = bind("up.node_limit_num");
    labLimit_ = bind<engine::Text>("up.node_limit_num.lab_limit_num");
    btnDetail_ = bind<engine::Button>("up.node_limit_num.btn_detail");
    labProtect_ = bind<engine::Text>("up.lab_max_protect_time");
    imgHead_ = bind<engine::ImageView>("left.img_head");
    imgTitle_ = bind<engine::ImageView>("left.img_guanpin_lv");
    labCurLevel_ = bind<engine::Text>("left.lab_cur_lv");
    labNeedLevel_ = bind<engine::Text>("left.lab_need_lv");
    labCurRenown_ = bind<engine::Text>("left.lab_cur_renown");
    labNeedRenown_ = bind<engine::Text>("left.lab_need_renown");
    nodeReward_ = bind("left.node_reward");
    listPlayers_ = bind<engine::ListView>("right.list_player");
    nodeNoList_ = bind("right.node_no_list");
    rowTemplate_ = bind<engine::Widget>("one_item");
    btnChange_ = bind<engine::Button>("right.btn_change_batch");
    btnPromote_ = bind<engine::Button>("down.btn_promote");
    labDes_ = bind<engine::Text>("down.lab_des");
    nodeCost_ = bind("down.node_desc.node_cost_renown");
    labCost_ = bind<engine::Text>("down.node_desc.node_cost_renown.lab_need_cost_renown");
    labNoHolders_ = bind<engine::Text>("sm_no_player_promote");
    btnTest_ = bind<engine::Button>("btn_test");
}

void GPInfoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

// The arguments are positional: the ladder view, the level shown, the level held, the player list
// and the end of the protection. Each has a fallback, so the panel can also be opened with none of
// them.
void GPInfoPanel::onCreate(Args args) {
    RefCounted* object = args.empty() ? nullptr : args[0].objectPtr();
    // Held weakly, so this panel does not keep the ladder alive; ladder() has to be tested on each
    // use.
    ladder_ = WeakRef<ViewBase>(dynamic_cast<ViewBase*>(object));
    const Value level = args.size() > 1 ? args[1] : Value();
    // Held within 1 to kMaxLevel, since the level selects configuration rows and icons: 0 becomes
    // 1, as does an argument that is no number.
    level_ = std::clamp<int64_t>(level.isNumber() ? level.toInt() : 1, 1, guanpin_rules::kMaxLevel);
    const Value held = args.size() > 2 ? args[2] : Value();
    held_ = held.isNumber() ? held.toInt() : 0;
    list_ = listOf(args.size() > 3 ? args[3] : Value());
    const Value end = args.size() > 4 ? args[4] : Value();
    // No value means that no protection end is known, which is different from an end at 0.
    protectEnd_ = end.isNumber() ? std::optional<int64_t>(end.toInt()) : std::nullopt;
    protectionOver_ = false;
    rowTemplate_->setVisible(false);
    labNoHolders_->setVisible(false);
    pvp_popup::show(*this);

    widgetex::onClick(*btnDetail_, [this](const widgetex::ClickPayload&) { onDetail(); });
    widgetex::onClick(*btnChange_, [this](const widgetex::ClickPayload&) { onChangeList(); });
    widgetex::onClick(*btnPromote_, [this](const widgetex::ClickPayload&) { onPromote(); });
    btnTest_->setVisible(developerAids());
    if (developerAids())
        widgetex::onClick(*btnTest_, [this](const widgetex::ClickPayload&) { tapTest(); });

    // setUpUI blanks the protection label and the countdown fills it, so the countdown has to come
    // after it.
    setUpUI();
    setLeftUI();
    setRightUI();
    setDownUI();
    // Run once directly, so that the text is there without waiting for the first tick.
    maxLvProtectCountDown();
    viewSchedule([this] { maxLvProtectCountDown(); }, kTickSeconds, kTickSeconds);
}

GuanPinView* GPInfoPanel::ladder() const {
    // Null when the ladder is gone, when none was passed and when the opener was some other kind
    // of view.
    return dynamic_cast<GuanPinView*>(ladder_.get());
}

void GPInfoPanel::setUpUI() {
    const Value seats = levelRow(level_).get("playerNum");
    // A level without a configured seat number has no limit to show, so the whole node goes,
    // including the detail button inside it.
    nodeLimit_->setVisible(seats.isNumber());
    if (seats.isNumber()) labLimit_->setString(std::to_string(seats.toInt()));
    labProtect_->setString("");
}

void GPInfoPanel::setLeftUI() {
    uieasy::loadGPLevelIcon(imgHead_, Value(level_));
    uieasy::loadGPLevelText(imgTitle_, Value(level_));
    const Value row = levelRow(level_);
    const int64_t level = playerLevel();
    const int64_t renown = ownRenown();
    const int64_t needLevel = guanpin_rules::rowNumber(row, "needLevel");
    const int64_t needRenown = guanpin_rules::rowNumber(row, "needRenown");
    labCurLevel_->setString(std::to_string(level));
    labNeedLevel_->setString("/" + std::to_string(needLevel));
    // Meeting the requirement exactly counts as met: level 30 of 35 takes colour entry 18, while
    // 35 of 35 takes entry 10. The renown below follows the same rule.
    setTextColor(*labCurLevel_, level < needLevel ? 18 : 10);
    labCurRenown_->setString(std::to_string(renown));
    labNeedRenown_->setString("/" + std::to_string(needRenown));
    setTextColor(*labCurRenown_, renown < needRenown ? 18 : 10);

    drawGuanpinRewards(*nodeReward_, row, kRewardScale, kRewardGap);
}

// Builds the row for one player, or returns null when the template cannot be cloned. The parts
// inside are looked up one by one, so a part missing from the layout is left out without losing
// the row.
Ref<engine::Widget> GPInfoPanel::makeRow(const Value& entry) {
    Ref<engine::Widget> row = refCast<engine::Widget>(rowTemplate_->clone());
    if (!row) return nullptr;
    row->setVisible(true);
    row->setName(std::string(kRowName));
    const Value heros = entry.get("heros");
    if (engine::Node* holder = nodetool::get(*row, "node_head")) {
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(entry)) {
            head->setScale(kHeadScale);
            const Value team = guanpin_rules::heroList(heros);
            // A raw pointer, because a Ref captured by the head's own click handler would have the
            // head keep itself alive.
            engine::Widget* at = head.get();
            widgetex::onClick(*head, [team, at](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["team"]), makeMap({{"heros", team}}), at);
            });
            holder->addChild(head);
        }
    }
    if (engine::Text* name = textIn(*row, "lab_name")) {
        const Value n = entry.get("name");
        // Names are the players' own text: a plain label, never markup.
        name->setString((n.isNil() ? std::string() : n.describe()) + "\n" +
                        uieasy::getActualServerIDString(entry.get("playerId")));
    }
    if (engine::Text* power = textIn(*row, "lab_cp"))
        power->setString(langtool::formatStr("ui_military_cp_1", guanpin_rules::teamPower(heros)));
    if (engine::Node* panel = nodetool::get(*row, "panel_renown")) {
        engine::Text* renown = textIn(*panel, "lab_renown");
        engine::Node* icon = nodetool::get(*panel, "img_renown");
        if (renown && icon) {
            // The text is set before its width is measured below; the other way round, the
            // centring would use the width of the old text.
            renown->setString(std::to_string(guanpin_rules::entryNumber(entry, "renown")));
            // The icon and the number side by side, centred in the panel.
            const double iconW = icon->getBoundingBox().size.width;
            const double textW = renown->getContentSize().width;
            // Half of the free width goes to the left: a panel of 200 with an icon of 30 and a
            // text of 50 gives left = 60, so the icon starts at 60, the text at 90, and 60 remain
            // on the right.
            const double left = (panel->getContentSize().width - iconW - textW) / 2;
            const double y = panel->getContentSize().height / 2;
            // With the anchor at the middle of the left edge, the x given below is where the icon
            // starts and y its vertical centre.
            icon->setAnchorPoint({0, 0.5});
            icon->setPosition({left, y});
            renown->setAnchorPoint({0, 0.5});
            renown->setPosition({left + iconW, y});
        }
    }
    if (auto* challenge = dynamic_cast<engine::Button*>(nodetool::get(*row, "btn_challenge"))) {
        // Copied, because entry refers to an element of a vector local to setRightUI.
        const Value kept = entry;
        widgetex::onClick(*challenge,
                          [this, kept](const widgetex::ClickPayload&) { onChallenge(kept); });
    }
    return row;
}

// Rebuilds the player list from list_, on opening and after each refresh by onChangeList. Entries
// that are not records are logged and left out, and an empty result swaps the list for the "no
// list" node.
void GPInfoPanel::setRightUI() {
    listPlayers_->removeAllItems();
    std::vector<Value> entries;
    list_.asTable().forEachIndex([&](int64_t i, const Value& entry) {
        if (entry.isTable()) {
            entries.push_back(entry);
        } else {
            logf(LogLevel::Warn, kTag, "level {}: player entry {} is no record ({}), skipped",
                 level_, i, entry.kindName());
        }
    });
    nodeNoList_->setVisible(entries.empty());
    listPlayers_->setVisible(!entries.empty());
    double rowsHeight = 0;
    for (const Value& entry : entries) {
        Ref<engine::Widget> row = makeRow(entry);
        if (!row) continue;
        rowsHeight += row->getContentSize().height;
        listPlayers_->pushBackCustomItem(row);
    }
    // Fewer rows than the list holds stand in its middle.
    double top = 0;
    // Testing for empty first also keeps size() - 1 from wrapping around, as it is unsigned.
    if (!entries.empty() && entries.size() < kCentredBelow) {
        // There is one margin fewer than there are rows. Two rows of 100 with a margin of 10 make
        // 210, which in a list 400 high leaves a top padding of 95.
        rowsHeight += listPlayers_->getItemsMargin() * static_cast<double>(entries.size() - 1);
        top = std::max(0.0, (listPlayers_->getContentSize().height - rowsHeight) / 2);
    }
    // Set even when top is 0, so that the padding of a shorter list shown before does not remain.
    listPlayers_->setPadding(0, top, 0, 0);
    listPlayers_->forceDoLayout();
}

// Draws the promotion button, its condition and its price from the state at this moment. It runs
// on opening and again when the protection ends, so it has to undo what an earlier run left
// behind.
void GPInfoPanel::setDownUI() {
    const Value row = levelRow(level_);
    labCost_->setString(std::to_string(guanpin_rules::rowNumber(row, "costRenown")));
    const bool possible = guanpin_rules::promotionPossible(row, level_, held_, playerLevel(),
                                                           ownRenown(), protectEnd_, now());
    const guanpin_rules::PromotionView view = guanpin_rules::promotionView(level_, held_, possible);
    btnPromote_->setVisible(view.button != guanpin_rules::PromoteButton::Hidden);
    const bool enabled = view.button == guanpin_rules::PromoteButton::Enabled;
    btnPromote_->setEnabled(enabled);
    btnPromote_->setBright(enabled);
    // Removed in every case: a second run would otherwise stack another glow, or leave one on a
    // button that is now disabled.
    if (engine::Node* old = btnPromote_->getChildByName(kGlow)) old->removeFromParent();
    if (enabled) {
        Ref<engine::SkeletonAnimation> glow =
            engine::SkeletonAnimation::createWithFile(uieasy::commonSpinePath(kGlow));
        // A glow that failed to load or lacks the animation is logged and left out; the button
        // works without it.
        if (glow && glow->hasAnimation(kGlowAnimation)) {
            glow->setName(std::string(kGlow));
            glow->setAnimation(0, kGlowAnimation, true);
            const engine::Size size = btnPromote_->getContentSize();
            glow->setPosition({size.width / 2, size.height / 2});
            btnPromote_->addChild(glow);
        } else {
            logf(LogLevel::Warn, kTag, "the glow skeleton has no animation {}", kGlowAnimation);
        }
    }
    // At level 1 this asks for row 0. The isTable() test below keeps the condition hidden when
    // there is no such row to name.
    const std::string below = guanpin_rules::levelDisplayName(levelRow(level_ - 1));
    const bool condition = view.condition && levelRow(level_ - 1).isTable();
    labDes_->setVisible(condition);
    if (condition) labDes_->setString(langtool::formatStr("ui_military_jinsheng_condition", below));
    nodeCost_->setVisible(view.cost);
}

void GPInfoPanel::onDetail() {
    // Asked before sending, so no request goes out for a view that could not be opened.
    if (!viewBuilt(kHoldersView, "btn_detail", MissingView::Tip)) return;
    send(*this, kHolders, {Value(level_)}, [](Panel& p, const Value& data) {
        const Value list = listOf(data.isTable() ? data.get("list") : Value());
        if (list.asTable().length() == 0) {
            // The hidden label serves as the store of the text: onCreate hides it and its string
            // is shown as a tip.
            uieasy::showTip(p.labNoHolders_->getString());
            return;
        }
        const Value seats = levelRow(p.level_).get("playerNum");
        // The order, seat count and then holders, is the one in which GPDetailRank::onCreate reads
        // its arguments.
        stackFromControl("btn_detail", kHoldersView,
                         {Value(seats.isNumber() ? seats.toInt() : 0), list});
    });
}

void GPInfoPanel::onChangeList() {
    send(*this, kLevelList, {Value(level_)}, [](Panel& p, const Value& data) {
        // An answer without a list empties the panel's list, and setRightUI then shows the "no
        // list" node. The other parts do not depend on list_ and are not redrawn.
        p.list_ = listOf(data.isTable() ? data.get("list") : Value());
        p.setRightUI();
    });
}

// Asks for confirmation before a promotion fight. A defence lineup has to be set first; without
// heroes in it the player gets a tip and no box.
void GPInfoPanel::onPromote() {
    const Value team = uieasy::hostModule(kTeamModule).get(Value(game::TEAM_TYPE["GuanPin"]));
    const Value heros = team.isTable() ? team.get("heros") : Value();
    if (!heros.isTable() || heros.asTable().length() == 0) {
        uieasy::showTip(langtool::getStr("ui_military_set_defense_lineup"));
        return;
    }
    // While a confirmation box is alive, further taps are ignored, so boxes do not pile up.
    if (promoteBox_.get() || !gGameUI) return;
    Ref<ViewBase> box = gGameUI->createView(kMessageBox, this);
    if (!box) return;
    // The box keeps the callback, and the panel may be gone when it is answered; the weak
    // reference then makes "yes" do nothing.
    const WeakRef<ViewBase> weak = weakSelf();
    const int64_t cost = guanpin_rules::rowNumber(levelRow(level_), "costRenown");
    box->init({makeMap({{"content", langtool::formatStr("ui_military_jinsheng_ok", cost)},
                        {"yesCb", Value::function([weak](Args) -> Value {
                             if (auto* p = dynamic_cast<Panel*>(weak.get())) p->onPromoteYes();
                             return Value();
                         })},
                        {"noCb", Value::function([](Args) -> Value { return Value(); })}})});
    // Held weakly, so that this reference does not keep a closed box alive and block the next tap.
    promoteBox_ = WeakRef<ViewBase>(box);
}

// Runs after the confirmation. The continuation gets a weak reference of its own, since a purchase
// may come between it and the launch.
void GPInfoPanel::onPromoteYes() {
    const WeakRef<ViewBase> weak = weakSelf();
    withChallenge([weak] {
        if (auto* p = dynamic_cast<Panel*>(weak.get())) p->buyChallTimeCallBack();
    });
}

// Calls then once an attempt is available: directly if one is left, otherwise by handing it to the
// ladder's purchase. Since it may run much later or not at all, callers must not capture the panel
// strongly or rely on it having run on return.
void GPInfoPanel::withChallenge(std::function<void()> then) {
    GuanPinView* l = ladder();
    if (!l) {
        // Opened by name without the ladder: the counter decides, and there is no purchase box.
        if (uieasy::getLastTimeById(Value(uieasy::getGPConfig().ChallengeTimesID)) > 0) {
            then();
        } else {
            logf(LogLevel::Warn, kTag, "level {}: no challenge left and no ladder to buy one",
                 level_);
        }
        return;
    }
    if (l->getLastCount() > 0) {
        then();
        return;
    }
    l->onBuyChallTime(std::move(then));
}

// Wraps onClose as a function value that another view can call. If the panel is already gone, the
// call does nothing.
Value GPInfoPanel::closeThisPanel() {
    const WeakRef<ViewBase> weak = weakSelf();
    return Value::function([weak](Args) -> Value {
        // lock() gives a strong reference, which keeps the panel alive until onClose has returned.
        if (Ref<ViewBase> self = weak.lock()) self->onClose();
        return Value();
    });
}

// Opens the hero selection for an instance and adds the entries shared by both kinds of fight. It
// writes into params, so callers pass a table made for this call.
void GPInfoPanel::launch(int64_t instanceId, Value params, std::string_view control) {
    params.set("fight", Value(true));
    params.set("func2", closeThisPanel());
    stackFromControl(control, kSelectHeros, {Value(instanceId), params});
}

void GPInfoPanel::buyChallTimeCallBack() {
    // A promotion has no chosen enemy to pass along, so the parameters start empty, unlike those
    // of onChallenge.
    launch(uieasy::getGPConfig().JSInstanceId, makeTable(), "btn_promote");
}

void GPInfoPanel::onChallenge(const Value& entry) {
    const Value own = uieasy::hostPlayer().get("playerId");
    // The nil test keeps an entry without a player id from counting as the player's own while that
    // id is unknown.
    const bool ownEntry = !own.isNil() && entry.get("playerId") == own;
    // Checked before withChallenge, so that a refused challenge does not lead to the purchase of
    // an attempt.
    if (const std::optional<std::string> tip =
            guanpin_rules::challengeRefusal(ownEntry, held_, level_)) {
        uieasy::showTip(langtool::getStr(*tip));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // entry is captured as a copy, since the list may have been refreshed by the time a purchase
    // completes.
    withChallenge([weak, entry] {
        auto* p = dynamic_cast<Panel*>(weak.get());
        if (!p) return;
        p->launch(uieasy::getGPConfig().TZInstanceId,
                  makeMap({{"enemyGpLevel", p->level_}, {"enemyData", entry}}), "btn_challenge");
    });
}

// Called once a second and on opening. It has an effect just at the highest level and with a known
// protection end.
void GPInfoPanel::maxLvProtectCountDown() {
    if (level_ != guanpin_rules::kMaxLevel || !protectEnd_) return;
    const std::optional<std::string> text =
        guanpin_rules::protectionText(guanpin_rules::kMaxLevel, protectEnd_, now());
    labProtect_->setVisible(text.has_value());
    if (text) {
        labProtect_->setString(*text);
        return;
    }
    // The protection ended: the promotion state once more, then nothing to count.
    if (protectionOver_) return;
    // Set so that later ticks stop above instead of rebuilding the lower part every second. If the
    // protection had ended before the panel opened, the first call already comes through here.
    protectionOver_ = true;
    setDownUI();
}

void GPInfoPanel::tapTest() {
    if (!developerAids()) return;
    // Stored before the first request, so the level held beforehand is in place when onDungeonEnd
    // is posted.
    gvars.set("gpLevel", Value(held_));
    send(*this, kLevelUpBegin, {}, [](Panel& p, const Value&) {
        // The end request is sent from the answer to the begin request, which fixes their order;
        // if the first fails, the second is not sent.
        send(p, kLevelUpEnd, {Value(1)}, [](Panel& panel, const Value&) {
            // Keeps the panel alive through both calls below, as handling the message or closing
            // may drop the last other reference.
            Ref<ViewBase> keep(&panel);
            panel.postMsg("onDungeonEnd", Value(uieasy::getGPConfig().JSInstanceId), Value(true));
            panel.onClose();
        });
    });
}
