/*
 * Builds the grid of heroes a player picks from for a mode of play and passes taps to
 * BottomController, which holds the chosen team. onCreate reads the instance, gathers own and
 * rented candidates, creates the bar and then starts a build spread over yields that makes, fills
 * and finally lays out the cells. Cells live in nodeHeros_ by selection key, while cellOrder_ and
 * rentedIndex_ describe the same set and are filled and cleared along with it. A page change
 * filters, sorts and positions existing cells without rebuilding them. State switches between
 * picking and preset editing go through change2CommonState and change2TeamState, largely on posted
 * messages. Each closing path ends in closeOnce, which takes effect a single time.
 */
#include "views/common/select_heros/select_heros_view.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "app/game_ui.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/card.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/tap.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/select_heros/bottom_controller.h"
#include "views/common/select_heros/select_heros_data.h"
#include "views/common/team_setting.h"

namespace {

const mvc::ViewRegistration<SelectHerosView> kRegistration{"common.select_heros.select_heros"};

constexpr std::string_view kTag = "[SelectHerosView]";
constexpr std::string_view kLayoutName = "ui_select_heros";
constexpr std::string_view kTeamSetting = "common.team_setting";
constexpr std::string_view kViewClose = "select_heros_view_close";
constexpr std::string_view kGuideEvent = "MsgGuideEvent";
constexpr int64_t kGuideSelectEvent = 4;
constexpr double kVoiceDelay = 0.1;

// The mode codes looked up here serve as switch labels below, so the lookup has to stay usable in
// constant expressions.
const auto& kType = game::DUNGEON_TYPE_NAME;

// The slots of the server's hero array (from 1).
constexpr int64_t kArrayStar = 2;
constexpr int64_t kArrayStarStep = 3;
constexpr int64_t kArrayQuality = 4;
constexpr int64_t kArrayLevel = 5;
constexpr int64_t kArrayCp = 9;
// The smallest length a garrison's hero array may have; initRented drops shorter ones, so later
// reads of slots 1 to 9 stay within the array.
constexpr size_t kArraySlots = 14;

// The marks of an unusable cell.
constexpr std::string_view kMarkCannotHire = "select_heros_yq/mark_wfgy.astc";
constexpr std::string_view kMarkFallen = "select_heros_yq/mark_died.astc";
constexpr std::string_view kMarkUnusable = "select_heros_yq/mark_unusable.astc";

// The cell flags that make a cell unusable, in the order the tap rule tests them, with their
// toasts and marks.
struct Bar {
    std::string_view field;
    std::string_view toast;
    std::string_view mark;
};
// unusableMark and onSelectHero walk this table in the same order, and the first flag that is set
// wins. A cell that is both fallen and combo-limited therefore shows the fallen mark and gives the
// fallen toast. A new reason needs its flag set before fillCell asks for the mark.
constexpr Bar kBars[] = {
    {"_guild_boss_used", "guild_fb_card_used", kMarkUnusable},
    {"_ggzj_died", "card_die", kMarkFallen},
    {"_limit_hero_combo", "select_heros_is_limit_combo", kMarkUnusable},
    {"_wfgy", "select_heros_garrison_tip_2", kMarkCannotHire},
};

// The toast of the rented page in the modes that refuse it.
std::optional<std::string_view> rentedRefusal(int64_t type) {
    // Nothing means the mode lets the rented page open. This stops the tap on the page button
    // only; the rented cells of such a mode may still have been built, as the guild boss is the
    // one mode for which initData skips them.
    switch (type) {
        case kType["worldBoss"]:
            return "select_heros_world_boss_tip";
        case kType["guildBoss"]:
            return "guild_fb_cant_use_zj";
        case kType["wdsy"]:
            return "select_heros_garrison_wdsy_tip";
        case kType["friendPVP"]:
        case kType["PVP"]:
        case kType["fengyunPVP"]:
        case kType["dianfengPVP"]:
            return "select_heros_garrison_pvp_tip";
        case kType["guanpinUpPVP"]:
        case kType["guanpinPVP"]:
            return "select_heros_garrison_gp_tip";
        default:
            return std::nullopt;
    }
}

// Gates four things together: reading limitCombo, flagging cells, putting limited heroes last in
// the sort, and the tip line.
bool hasComboLimit(int64_t type) {
    return type == kType["fengyunPVP"] || type == kType["wdsy"];
}

// limitCombo as a list of whole numbers; empty when it is none, holds something else or starts
// with 0.
std::vector<int64_t> readLimitCombo(const Value& given) {
    // Any bad entry voids the whole list rather than shortening it, because a partial list would
    // bar heroes that the full one allows. {2, 5} is kept, {2, "x"} becomes no limit with a
    // warning, and {0, 5} becomes no limit silently.
    std::vector<int64_t> out;
    const Table* list = given.tablePtr();
    if (!list) return out;
    bool bad = false;
    list->forEachIndex([&](int64_t, const Value& v) {
        if (!v.isIntegral()) {
            bad = true;
            return;
        }
        out.push_back(v.asInt());
    });
    // The length comparison also rejects a list from which the index walk delivered fewer entries
    // than its length claims.
    if (bad || list->length() != out.size()) {
        logf(LogLevel::Warn, kTag, "limitCombo {} is no list of combo types: no limit",
             given.describe());
        return {};
    }
    if (!out.empty() && out.front() == 0) out.clear();
    return out;
}

// A card row may give its combo type as one number or as a list; both come out as a list, with
// entries that are not whole numbers skipped. Nil gives an empty list, which isComboLimited treats
// as matching no allowed type.
std::vector<int64_t> comboTypes(const Value& types) {
    std::vector<int64_t> out;
    if (types.isIntegral()) out.push_back(types.asInt());
    if (const Table* list = types.tablePtr())
        list->forEachIndex([&](int64_t, const Value& v) {
            if (v.isIntegral()) out.push_back(v.asInt());
        });
    return out;
}

// Nil both without a game model and for a hero the player has no card of, so callers read their
// figures from nil in those cases.
Value kvOf(const Value& heroId) {
    if (!gGameModel) return Value();
    Ref<Card> card = gGameModel->cards().getCard(heroId);
    return card ? card->kvData() : Value();
}

// The figures a page sorts by.
struct SortStats {
    bool usable = true;
    double level = 0;
    double cp = 0;
    double starStep = 0;
    double star = 0;
    double quality = 0;
    int64_t heroId = 0;
};

bool flag(const engine::Node& cell, std::string_view field) {
    return cell.getUserField(field).truthy();
}

// A part of a cell: its own child, or a part of its badge area.
engine::Node* child(engine::Node& cell, std::string_view name) {
    // The direct child wins. Otherwise "img_xf" is looked up as "node_badge.img_xf", which lets
    // the cell templates place such parts either way. The result can be null, so callers go
    // through show, setText or a checked cast.
    if (engine::Node* own = nodetool::get(cell, name)) return own;
    return nodetool::get(cell, "node_badge." + std::string(name));
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void setText(engine::Node* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

void callIfFunction(const Value& fn) {
    if (fn.isFunction()) fn.call({});
}

}  // namespace

SelectHerosView::SelectHerosView() = default;
SelectHerosView::~SelectHerosView() = default;

void SelectHerosView::bindNodes() {
    btnEnd_ = bind<engine::Widget>("panel_top.btn_end");
    btnTeamEnd_ = bind<engine::Widget>("panel_top.btn_team_end");
    labTopTip_ = bind<engine::Text>("panel_top.lab_top_tip");
    nodeCombo_ = bind<engine::Node>("panel_top.node_combo");
    btnAll_ = bind<engine::Widget>("panel_left.btn_all");
    btnQianfen_ = bind<engine::Widget>("panel_left.btn_qianfen");
    btnZhongjun_ = bind<engine::Widget>("panel_left.btn_zhongjun");
    btnHouwei_ = bind<engine::Widget>("panel_left.btn_houwei");
    btnZhujun_ = bind<engine::Widget>("panel_left.btn_zhujun");
    btnYushe_ = bind<engine::Widget>("panel_left.btn_yushe");
    grid_ = bind<engine::ScrollView>("sv_heros");
    templateHero_ = bind<engine::Widget>("sv_heros.template_hero");
    templateHeroGgzj_ = bind<engine::Widget>("sv_heros.template_hero_ggzj");
    nodeContent_ = bind<engine::Widget>("node_content");
    btnFire_ = bind<engine::Widget>("panel_bottom.btn_fire");
    panelTeam_ = bind<engine::Node>("panel_team");
    for (int i = 0; i < 3; ++i)
        btnTeam_[i] = bind<engine::Widget>("panel_team.btn_team" + std::to_string(i + 1));
    btnTeamClean_ = bind<engine::Widget>("panel_team.btn_team_clean");
    // These four are bound without keeping a member; barNodes looks them up again by the same
    // paths when the bar asks.
    for (std::string_view name : {"panel_bottom.node_bar", "panel_bottom.node_heros",
                                  "panel_bottom.lab_team_cp", "panel_bottom.node_trick"})
        bind<engine::Node>(name);
}

void SelectHerosView::onBeforeInit() {
    // The screens below are hidden while it is open; no background is captured.
    useParentAsBg_ = 3;
}

// The order matters: candidate lists come before the bar is constructed on this view, the bar
// before the message handlers that use it, and the build last because its steps use all of them.
// When the arguments are refused, onClose still runs func1, since readArguments has stored the
// params by then.
void SelectHerosView::onCreate(Args args) {
    if (!readArguments(args)) {
        onClose();
        return;
    }
    teamIdx_ = 1;
    viewStatus_ = 0;
    state_ = State::Common;
    // Must precede initData: rentedIndex_ holds positions in dGuildZJ_, which initData empties and
    // refills.
    releaseCells();
    initData();
    launch_ = FightLaunchContext{};
    launch_.instanceId = instanceId_;
    launch_.params = params_;
    bottomController_ = std::make_unique<BottomController>(*this);
    initView();
    registerMessages();
    startBuild();
}

bool SelectHerosView::readArguments(Args args) {
    instanceId_ = args.empty() ? Value() : args[0];
    // params_ is a table from here on, so later lookups of optional fields need no check for a
    // missing argument.
    params_ = args.size() > 1 && args[1].isTable() ? args[1] : makeTable();
    const Value row = tsv::commonRow("instance", instanceId_);
    const Value type = row.get("dungeonType");
    if (!type.isIntegral() || !game::DUNGEON_TYPE.contains(type.asInt())) {
        logf(LogLevel::Warn, kTag, "instance {} has no row of a known dungeon type: closed",
             instanceId_.describe());
        // Leaves no mode of an earlier creation behind when this one is refused.
        INCType_ = 0;
        return false;
    }
    INCType_ = type.asInt();
    // In other modes a given limitCombo is ignored, so isComboLimited finds an empty list and bars
    // nobody.
    limitCombo_ = hasComboLimit(INCType_) ? readLimitCombo(params_.get("limitCombo"))
                                          : std::vector<int64_t>{};
    return true;
}

// --- The candidate lists ------------------------------------------------------------------------

void SelectHerosView::initData() {
    // The lists are emptied before the model check, so that without a model the screen opens with
    // no candidates instead of those of an earlier creation.
    dOwn_.clear();
    dGuildZJ_.clear();
    dGGZJ_ = makeTable();
    rentZJ_.reset();
    dGuildFB_.clear();
    dRentPerson_.clear();
    if (!gGameModel) return;
    if (INCType_ == kType["ggzj"]) {
        const Value cards =
            gGameModel->modules().record(ModulesRecord::chaosModule).get("status").get("cards");
        if (cards.isTable()) dGGZJ_ = cards;
        // The first card state marked isZhujun becomes the trial's rented hero, and later ones do
        // not replace it. Ids that do not read as a positive number are passed over. initRented
        // depends on this result, so the step has to come first.
        dGGZJ_.asTable().forEach([&](const Value& id, const Value& state) {
            if (!rentZJ_ && state.get("isZhujun").truthy() && id.toNumber(0) > 0)
                rentZJ_ = std::make_pair(static_cast<int64_t>(id.toNumber(0)), state);
        });
    }
    // A guild boss opened with isTest keeps its used heroes selectable, because dGuildFB_ then
    // stays empty.
    if (INCType_ == kType["guildBoss"] && !params_.get("isTest").truthy()) {
        const Value heros =
            gGameModel->modules().record(ModulesRecord::guildBossModule).get("heros");
        if (const Table* list = heros.tablePtr())
            list->forEachIndex([&](int64_t, const Value& id) {
                if (id.isIntegral()) dGuildFB_.insert(id.asInt());
            });
    }
    const Value rent = gGameModel->modules().record(ModulesRecord::rentModule).get("rent");
    if (const Table* list = rent.tablePtr())
        list->forEachIndex([&](int64_t, const Value& record) {
            const Value owner = record.get("player").get("playerId");
            if (!owner.isIntegral()) return;
            const Value times = record.get("rentTimes");
            // Rent counts add up per owner: records of 1 and 2 for one owner give 3. A record
            // without a whole rentTimes adds 0 but still creates the entry, which is why
            // fillRentedCell tests the count and not just the owner's presence.
            dRentPerson_[owner.asInt()] += times.isIntegral() ? times.asInt() : 0;
        });
    initOwn();
    if (INCType_ != kType["guildBoss"]) initRented();
}

void SelectHerosView::initOwn() {
    const bool chaos = INCType_ == kType["ggzj"];
    std::vector<int64_t> ids;
    gGameModel->cards().getAllCards().data().forEach([&](const Value& id, const Value&) {
        if (id.toNumber(0) > 0) ids.push_back(static_cast<int64_t>(id.toNumber(0)));
    });
    // Sorting makes the order in which cells are created ascending by hero id, whatever order the
    // card table is walked in.
    std::sort(ids.begin(), ids.end());
    for (int64_t id : ids) {
        const Value pos = tsv::commonRow("card", Value(id)).get("pos");
        // The position is part of the selection key and decides the page, so a hero without one
        // could be neither keyed nor shown.
        if (!pos.isIntegral()) {
            logf(LogLevel::Warn, kTag, "hero {} has no card row: no cell", id);
            continue;
        }
        // In the chaos trial, heroes below the minimum level get no cell at all, unlike fallen
        // ones, which stay visible with a mark.
        if (chaos && kvOf(Value(id)).getNumber("level") < kChaosMinLevel) continue;
        dOwn_.push_back({id, pos.asInt()});
    }
}

void SelectHerosView::initRented() {
    const Value garrisons =
        gGameModel->guildExInfo().get(recordNumber(GuildExRecord::garrisonModule));
    const Table* all = garrisons.tablePtr();
    if (!all) return;
    const int64_t me = static_cast<int64_t>(gGameModel->player().data().getNumber("playerId"));
    const bool chaos = INCType_ == kType["ggzj"];
    std::vector<Value> ids;
    all->forEach([&](const Value& id, const Value&) { ids.push_back(id); });
    // Ids compare as text, so "10_7" comes before "2_7". The order has effects: the chaos branch
    // below takes the first garrison that matches, and createCells keeps the first of two
    // garrisons with the same key.
    std::sort(ids.begin(), ids.end(),
              [](const Value& a, const Value& b) { return a.toString() < b.toString(); });
    for (const Value& id : ids) {
        const Value record = garrisons.get(id);
        const Value hero = record.get("hero");
        const Table* slots = hero.tablePtr();
        // The length is tested before slot 1 is read as the hero id. A malformed garrison is
        // logged and skipped, and the others are still offered.
        if (!slots || slots->length() < kArraySlots || !hero.get(1).isIntegral()) {
            logf(LogLevel::Warn, kTag, "garrison {} has a malformed hero array: not offered",
                 id.describe());
            continue;
        }
        const Value owner = record.get("player").get("playerId");
        if (!owner.isIntegral()) {
            logf(LogLevel::Warn, kTag, "garrison {} has an owner id {} that is no whole number",
                 id.describe(), owner.describe());
            continue;
        }
        const int64_t heroId = hero.get(1).asInt();
        if (!tsv::commonRow("card", Value(heroId)).get("pos").isIntegral()) continue;
        // Once a hero has been rented for the trial, the rented list shrinks to that one hero. Its
        // owner is entered as 0, the search ends at the first garrison with the hero, and neither
        // the own-garrison test nor the minimum level below applies to it. If no garrison has the
        // hero, the list stays empty.
        if (chaos && rentZJ_) {
            if (heroId != rentZJ_->first) continue;
            dGuildZJ_.push_back({id, heroId, 0, record});
            return;
        }
        // The player's own garrison hero is not offered for rent to the player.
        if (owner.asInt() == me) continue;
        if (chaos && hero.get(kArrayLevel).toNumber(0) < kChaosMinLevel) continue;
        dGuildZJ_.push_back({id, heroId, owner.asInt(), record});
    }
}

Value SelectHerosView::rentZJHeroId() const {
    return rentZJ_ ? Value(rentZJ_->first) : Value();
}

std::optional<SelectHerosScreen::Garrison> SelectHerosView::getExtraData(
    select_heros::Key key) const {
    // The stored value is a position in dGuildZJ_, so that list must not be reordered or shortened
    // once createCells has run. Keys of own heroes are not in the index and give nothing.
    auto at = rentedIndex_.find(key);
    if (at == rentedIndex_.end()) return std::nullopt;
    const RentedCandidate& r = dGuildZJ_[at->second];
    return Garrison{r.garrisonId, r.record};
}

// --- The view -----------------------------------------------------------------------------------

void SelectHerosView::initView() {
    // The preset panel is made once and kept for later creations of the same view. Without a game
    // UI it stays null, which is why its uses elsewhere are guarded.
    if (!teamView_ && gGameUI) {
        teamView_ = refCast<TeamSettingPanel>(gGameUI->createView(kTeamSetting, nodeContent_));
        if (teamView_)
            teamView_->init({Value(static_cast<int64_t>(TeamSettingPanel::Type::Common))});
    }
    show(nodeContent_, false);
    const std::pair<engine::Widget*, int64_t> pages[] = {
        {btnAll_, kPageAll}, {btnQianfen_, 1}, {btnZhongjun_, 2},
        {btnHouwei_, 3},     {btnZhujun_, 10}, {btnYushe_, kPagePresets}};
    for (const auto& [button, page] : pages) {
        (void)page;
        engine::Widget* self = button;
        widgetex::onClick(*button,
                          [this, self](const widgetex::ClickPayload&) { onChangePage(self); });
    }
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    widgetex::onClick(*btnTeamEnd_, [this](const widgetex::ClickPayload&) {
        // When the screen was opened from a card, leaving the preset editor leaves the whole
        // screen. Otherwise the message comes back to this view's own handler, which tells the
        // preset panel and returns to the common state on the presets page.
        if (params_.get("fromCard").truthy()) {
            onClose();
            return;
        }
        message::postMessage("open_or_close_selected_heros_view",
                             Value(static_cast<int64_t>(game::SELECT_HEROS["common"])));
    });
    grid_->setScrollBarEnabled(false);
    show(btnTeamEnd_, false);
    if (!cellModel_) {
        // The templates leave the grid; cells are copies of one of them.
        const bool chaos = INCType_ == kType["ggzj"];
        // The reference is taken before the templates leave the grid, as the grid's hold on them
        // ends there. Only the chosen template is kept by this view; the block is skipped on later
        // creations because cellModel_ is then set.
        cellModel_ = Ref<engine::Widget>(chaos ? templateHeroGgzj_ : templateHero_);
        templateHero_->removeFromParent();
        templateHeroGgzj_->removeFromParent();
    }
    const bool peak = INCType_ == kType["dianfengPVP"];
    show(panelTeam_, peak);
    if (peak) {
        for (int i = 0; i < 3; ++i)
            widgetex::onClick(*btnTeam_[i],
                              [this, i](const widgetex::ClickPayload&) { onChangeTeam(i + 1); });
        widgetex::onClick(*btnTeamClean_,
                          [this](const widgetex::ClickPayload&) { onCleanTeams(); });
        // Highlights team 1 to agree with teamIdx_, which onCreate has just set to 1.
        uieasy::btnTheChosenOne({btnTeam_[0], btnTeam_[1], btnTeam_[2]}, Value("btn_team1"));
    }
    show(labTopTip_, false);
    show(nodeCombo_, false);
}

void SelectHerosView::registerMessages() {
    regMsg("trick_equip_change", [this](std::string_view, Args args) {
        bottomController_->resetTrick(args.empty() ? Value() : args[0]);
    });
    // Arguments: the target state, the hero keys, the plan and the extra keys. The preset panel is
    // informed first, for any target. The common target ignores the other three, so the bar
    // receives no keys and no plan.
    regMsg("open_or_close_selected_heros_view", [this](std::string_view, Args args) {
        if (teamView_) teamView_->changeStateHandler();
        const Value target = args.empty() ? Value() : args[0];
        if (target.isIntegral() && target.asInt() == game::SELECT_HEROS["team"]) {
            // The selection keys as given; entries that are no whole number are left out.
            auto keys = [&](size_t i) {
                // A missing or malformed argument gives an empty list, not an absent one, so
                // change2TeamState is told of a team with no heroes. The index is checked first
                // because the message may carry fewer arguments.
                select_heros::KeyList out;
                if (const Table* list = i < args.size() ? args[i].tablePtr() : nullptr)
                    list->forEachIndex([&](int64_t, const Value& k) {
                        if (k.isIntegral()) out.push_back(k.asInt());
                    });
                return out;
            };
            const Value plan = args.size() > 2 && args[2].isTable() ? args[2] : makeTable();
            change2TeamState(btnAll_, Animate::No, keys(1), plan, keys(3));
        } else if (target.isIntegral() && target.asInt() == game::SELECT_HEROS["common"]) {
            change2CommonState(btnYushe_, Animate::No);
        }
    });
    regMsg("use_pre_set_team", [this](std::string_view name, Args args) {
        // Ignored while a preset is being edited, so the team in the bar is not replaced halfway
        // through.
        if (state_ != State::Common) return;
        if (auto choice = select_heros_data::readPresetMessage(name, args))
            change2CommonState(btnYushe_, Animate::No, choice->heros, choice->plan, choice->extra);
    });
    regMsg("edit_pre_set_team", [this](std::string_view name, Args args) {
        if (state_ != State::Common) return;
        if (auto choice = select_heros_data::readPresetMessage(name, args))
            change2TeamState(btnAll_, Animate::Yes, choice->heros, choice->plan, choice->extra);
    });
    // The record is taken from the bar while the screen is still in the team state, then named and
    // stored. Only after that does the screen close or go back to the presets page, since the
    // switch to the common state gives the bar new content. A message without a readable name
    // changes nothing and leaves the editor open.
    regMsg("save_team_count_change", [this](std::string_view, Args args) {
        if (state_ != State::Team) return;
        const std::optional<std::string> name = select_heros_data::readPresetName(args);
        if (!name) return;
        Value record = bottomController_->saveDataHandler();
        record.set("name", Value(*name));
        if (teamView_) teamView_->saveToLoacl(record);
        if (params_.get("fromCard").truthy()) {
            onClose();
            return;
        }
        if (teamView_) teamView_->resetView();
        change2CommonState(btnYushe_, Animate::No);
    });
    // A closing view posts a stack number, and the view whose stackIndex equals it shows itself
    // again. This undoes the hiding of screens below an open one; anything that is not a number is
    // ignored.
    regMsg("MsgViewClose", [this](std::string_view, Args args) {
        const Value size = args.empty() ? Value() : args[0];
        if (size.isNumber() && size.toNumber(0) == stackIndex) setVisible(true);
    });
}

// --- Building the grid --------------------------------------------------------------------------

void SelectHerosView::startBuild() {
    const int created = 2;
    asyncFor([this] { return createCells(); },
             [this, weak = weakSelf()](double, AsyncLoad::Reason) {
                 // The view may be gone when the first stage finishes, so the weak reference is
                 // checked before a member is touched. The second stage is started from here
                 // because its step count reads cellOrder_, which is empty until createCells has
                 // run.
                 if (!weak.lock()) return;
                 asyncFor([this] { return fillCells(); },
                          [this](double, AsyncLoad::Reason) { onBuilt(); },
                          static_cast<int>(cellOrder_.size()) + 2);
             },
             created);
}

engine::Task SelectHerosView::createCells() {
    // Own heroes go first, so they precede the rented ones in cellOrder_. Nothing is filled yet:
    // the cells are hidden clones carrying only their identity.
    for (const OwnCandidate& own : dOwn_)
        makeCell(select_heros::getKey(own.heroId, own.pos), own.heroId, own.pos);
    co_await asyncYeild();
    for (size_t i = 0; i < dGuildZJ_.size(); ++i) {
        const RentedCandidate& r = dGuildZJ_[i];
        const select_heros::Key key =
            select_heros::getKey(r.heroId, select_heros::kRentedPos, r.ownerId);
        // Two garrisons of one owner with the same hero give the same key; the first keeps the
        // cell. Without this test the second clone would replace it in the map and leave a stray
        // child in the grid.
        if (nodeHeros_.count(key)) continue;
        Ref<engine::Widget> cell = makeCell(key, r.heroId, select_heros::kRentedPos);
        cell->setUserField("_id", r.garrisonId);
        cell->setUserField("_playerId", Value(r.ownerId));
        // Recorded only for cells really made. Later code tells rented cells from own ones by
        // whether their key is in this index.
        rentedIndex_[key] = i;
    }
    co_await asyncYeild();
}

// Registers the cell in the grid, the map and the creation order together, and releaseCells relies
// on these agreeing. The cell stays hidden until refreshHerosList gives it a place. Its user
// fields are what the tap rule, the bar and the sort read to identify the hero.
Ref<engine::Widget> SelectHerosView::makeCell(select_heros::Key key, int64_t heroId, int64_t pos) {
    Ref<engine::Widget> cell = refCast<engine::Widget>(cellModel_->clone());
    cell->setVisible(false);
    cell->setName("hero_" + std::to_string(key));
    cell->setUserField("_cardId", Value(heroId));
    cell->setUserField("_pos", Value(pos));
    cell->setUserField("_key", Value(key));
    grid_->addChild(cell);
    nodeHeros_[key] = cell;
    cellOrder_.push_back(key);
    return cell;
}

engine::Task SelectHerosView::fillCells() {
    // Works on a copy because each yield lets other code run, and releaseCells could clear
    // cellOrder_ in the middle of the loop. The lookup by key then skips cells that are gone.
    const std::vector<select_heros::Key> order = cellOrder_;
    for (select_heros::Key key : order) {
        auto at = nodeHeros_.find(key);
        if (at == nodeHeros_.end()) continue;
        fillCell(*at->second);
        refreshOneHero(at->second.get(), {});
        co_await asyncYeild();
    }
    // Runs after the last cell is filled, as sorting reads the combo flag that filling sets.
    // Before this no cell has a position or is visible.
    change2CommonState(btnAll_, Animate::No);
    co_await asyncYeild();
    refreshTopTip();
}

// For a screen opened from a card, the view is hidden while the preset panel moves it into
// editing: an existing preset if extraData names one, otherwise a new one. This has to wait for
// the cells, which the team's keys refer to.
void SelectHerosView::onBuilt() {
    if (params_.get("fromCard").truthy() && teamView_) {
        showResourceNode(false);
        const Value index = params_.get("extraData");
        if (!index.isNil()) {
            teamView_->editOneTeamFromCard(index);
        } else {
            teamView_->onAdd();
        }
        showResourceNode(true);
    }
    // Set last, so that selections made by code during the build or the preset switch above do not
    // play the queue sounds; onSelectHero tests for this value.
    viewStatus_ = 1;
    reportGuideReady();
}

void SelectHerosView::fillCell(engine::Widget& cell) {
    cell.setDrawGroups(engine::DrawGroups::On);
    const select_heros::Key key = cell.getUserField("_key").asInt();
    const int64_t heroId = cell.getUserField("_cardId").asInt();
    // The fill functions set the unusable flags from the candidate data, so they must run before
    // the mark is asked for at the end.
    auto rented = rentedIndex_.find(key);
    if (rented == rentedIndex_.end()) {
        fillOwnCell(cell, heroId);
    } else {
        fillRentedCell(cell, dGuildZJ_[rented->second]);
    }
    uitool::addUITouchEventListenerEnded(
        &cell, [this](engine::Widget& tapped) { onSelectHero(&tapped, ByTouch::Yes); },
        kCellPressScale);
    // The badge of the mode.
    const bool worldBoss = INCType_ == kType["worldBoss"];
    const bool peak = INCType_ == kType["dianfengPVP"];
    // Each mode uses its own badge parts: the plain tick in most, the pioneer and backup pair in
    // the world boss, a team flag in the peak arena. The flag starts hidden because refreshOneHero
    // loads its image once a team is known.
    show(child(cell, "img_selected"), !worldBoss && !peak);
    show(child(cell, "img_xf"), worldBoss);
    show(child(cell, "img_hb"), false);
    show(child(cell, "img_team"), false);
    const std::string_view mark = unusableMark(cell);
    // A barred cell loses its selection parts and shows the reason instead. Its tap handler stays
    // in place so that a tap can still explain the refusal.
    if (!mark.empty()) {
        for (std::string_view name : {"img_selected", "img_xf", "img_hb", "img_team"})
            show(child(cell, name), false);
        if (auto* image = dynamic_cast<engine::ImageView*>(child(cell, "img_mark"))) {
            image->loadTexture(mark);
            image->setVisible(true);
        }
    }
}

void SelectHerosView::fillOwnCell(engine::Widget& cell, int64_t heroId) {
    const Value row = tsv::commonRow("card", Value(heroId));
    const Value kv = kvOf(Value(heroId));
    uieasy::setColorByQuality(child(cell, "lab_name"), row.get("cardName"), kv.get("quality"));
    if (engine::Node* holder = child(cell, "node_head")) {
        // Emptying the holder keeps a second fill from stacking one head upon another.
        holder->removeAllChildren();
        Value options = makeMap({{"combo", true},
                                 {"level", kv.get("level")},
                                 {"star", kv.get("star")},
                                 {"starStep", kv.get("starStep")}});
        if (Ref<engine::Widget> head = uieasy::createOwnHeroHead(Value(heroId), options)) {
            head->setScale(kHeadScale);
            holder->addChild(head);
        }
    }
    if (INCType_ == kType["ggzj"]) {
        // Chaos cells show remaining health and energy in place of level and power. A hero with no
        // recorded state gives nil and counts as alive: only a numeric hpPer of 0 or less sets the
        // fallen flag.
        const Value state = dGGZJ_.get(Value(heroId));
        setBars(cell, state);
        cell.setUserField("_ggzj_died",
                          state.get("hpPer").isNumber() && state.get("hpPer").asNumber() <= 0);
    } else {
        setText(child(cell, "lab_level"), numberToText(kv.getNumber("level")));
        setText(child(cell, "lab_cp"), numberToText(kv.getNumber("cp")));
    }
    if (hasComboLimit(INCType_) && isComboLimited(heroId))
        cell.setUserField("_limit_hero_combo", true);
    if (dGuildFB_.count(heroId)) cell.setUserField("_guild_boss_used", true);
}

void SelectHerosView::fillRentedCell(engine::Widget& cell, const RentedCandidate& rented) {
    const Value hero = rented.record.get("hero");
    const Value row = tsv::commonRow("card", Value(rented.heroId));
    uieasy::setColorByQuality(child(cell, "lab_name"), row.get("cardName"),
                              hero.get(kArrayQuality));
    if (engine::Node* holder = child(cell, "node_head")) {
        holder->removeAllChildren();
        if (Ref<engine::Widget> head =
                uieasy::createOtherHeroHead(Value(rented.heroId), formatCardData(hero))) {
            head->setScale(kHeadScale);
            holder->addChild(head);
        }
    }
    // Only the hero already rented for the trial has a recorded state. Any other rented hero is
    // passed nil, so setBars shows full health and no energy.
    const bool alreadyRented = rentZJ_ && rentZJ_->first == rented.heroId;
    if (INCType_ == kType["ggzj"]) {
        const Value state = alreadyRented ? rentZJ_->second : Value();
        setBars(cell, state);
        cell.setUserField("_ggzj_died",
                          state.get("hpPer").isNumber() && state.get("hpPer").asNumber() <= 0);
    } else {
        setText(child(cell, "lab_level"), numberToText(hero.get(kArrayLevel).toNumber(0)));
        setText(child(cell, "lab_cp"), numberToText(hero.get(kArrayCp).toNumber(0)));
    }
    // An owner the player has rented from before cannot be hired again, and the cell is flagged
    // for it. The trial's already rented hero is exempt, or the player could not use what was
    // rented.
    auto times = dRentPerson_.find(rented.ownerId);
    if (!alreadyRented && times != dRentPerson_.end() && times->second > 0)
        cell.setUserField("_wfgy", true);
    if (hasComboLimit(INCType_) && isComboLimited(rented.heroId))
        cell.setUserField("_limit_hero_combo", true);
}

// The shares are fractions: 0.35 becomes 35 percent. Without a number, health reads as full and
// energy as empty, which is how a hero that has not fought yet appears. The cast of a missing bar
// gives null and the bar is skipped.
void SelectHerosView::setBars(engine::Widget& cell, const Value& state) {
    const Value hp = state.get("hpPer");
    const Value mp = state.get("mpPer");
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(child(cell, "bar_hp")))
        bar->setPercent(hp.isNumber() ? hp.asNumber() * 100 : 100);
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(child(cell, "bar_mp")))
        bar->setPercent(mp.isNumber() ? mp.asNumber() * 100 : 0);
}

// The list names allowed types, and one match is enough. With a limit of {2, 5}, a hero of types
// {1, 5} passes, one of type 3 is limited, and one without types is limited too. An empty list
// limits nobody.
bool SelectHerosView::isComboLimited(int64_t heroId) const {
    if (limitCombo_.empty()) return false;
    for (int64_t type : comboTypes(tsv::commonRow("card", Value(heroId)).get("comboType")))
        if (std::find(limitCombo_.begin(), limitCombo_.end(), type) != limitCombo_.end())
            return false;
    return true;
}

// An empty result means the cell can be used; refreshOneHero and fillCell both decide by it. The
// view refers to constants, so it outlives the call.
std::string_view SelectHerosView::unusableMark(const engine::Node& cell) const {
    for (const Bar& bar : kBars)
        if (flag(cell, bar.field)) return bar.mark;
    return {};
}

// --- The cells ----------------------------------------------------------------------------------

SelectHerosScreen::BarNodes SelectHerosView::barNodes() {
    BarNodes nodes;
    engine::Node* root = getResourceNode();
    if (!root) return nodes;
    for (size_t i = 0; i < nodes.slots.size(); ++i)
        nodes.slots[i] =
            nodetool::get(*root, "panel_bottom.node_bar.bg_hero_" + std::to_string(i + 1));
    nodes.heads = nodetool::get(*root, "panel_bottom.node_heros");
    nodes.cp = dynamic_cast<engine::Text*>(nodetool::get(*root, "panel_bottom.lab_team_cp"));
    nodes.trick = nodetool::get(*root, "panel_bottom.node_trick");
    nodes.fire = btnFire_;
    return nodes;
}

engine::Node* SelectHerosView::cellOf(select_heros::Key key) {
    auto at = nodeHeros_.find(key);
    return at == nodeHeros_.end() ? nullptr : at->second.get();
}

// The same hero can have an own cell and rented cells with different keys. Comparing hero ids
// while leaving out the cell's own key finds such a twin in either the main or the extra list, so
// one hero cannot join twice.
bool SelectHerosView::isChosenElsewhere(const engine::Node& cell) const {
    const select_heros::Key own = cell.getUserField("_key").asInt();
    const int64_t heroId = cell.getUserField("_cardId").asInt();
    auto sameHero = [&](select_heros::Key k) {
        return k != own && select_heros::separateKey(k).heroId == heroId;
    };
    const BottomController& bar = *bottomController_;
    return std::any_of(bar.currId().begin(), bar.currId().end(), sameHero) ||
           std::any_of(bar.currExtraId().begin(), bar.currExtraId().end(), sameHero);
}

// Tests the cell's flags first, then the team rules, and only then lets the bar change the choice.
// Since the bar may select or deselect, its answer and not the tap decides how the cell is
// redrawn.
void SelectHerosView::onSelectHero(engine::Node* cell, ByTouch byTouch) {
    if (!cell || !bottomController_) return;
    for (const Bar& bar : kBars)
        if (flag(*cell, bar.field)) {
            uieasy::showTip(langtool::getStr(bar.toast));
            return;
        }
    const select_heros::Key key = cell->getUserField("_key").asInt();
    const Value heroId = cell->getUserField("_cardId");
    BottomController& bar = *bottomController_;
    // These rules apply only to adding a hero. A chosen hero skips them, otherwise a rented one
    // could never be taken out again: haveZJHero would be true because of that very hero.
    if (!bar.isSelectedThisHero(key)) {
        if (select_heros::separateKey(key).pos == select_heros::kRentedPos && bar.haveZJHero()) {
            uieasy::showTip(langtool::getStr("select_heros_garrison_tip_1"));
            return;
        }
        if (isChosenElsewhere(*cell)) {
            uieasy::showTip(langtool::getStr("select_heros_garrison_tip_3"));
            return;
        }
    }
    const std::optional<BottomController::TapResult> result = bar.selectOneHero(cell);
    // The voice plays on a touch that selected the hero, and also when the bar gives no result;
    // the guide event needs a result for its count. Selections made by code are silent here.
    if (byTouch == ByTouch::Yes && (!result || result->isSelected)) {
        if (result)
            message::postMessage(kGuideEvent, Value(kGuideSelectEvent), heroId,
                                 Value(static_cast<int64_t>(result->count)));
        uieasy::playCardSound(heroId, "readyVoice", kVoiceDelay);
    }
    // Without a result there is no known state to draw, so the cell and the tip line stay as they
    // are.
    if (!result) return;
    refreshOneHero(cell, {result->isSelected, result->isXF, std::nullopt});
    refreshTopTip();
    if (viewStatus_ == 1) playSelectionSounds(heroId, result->isSelected);
}

void SelectHerosView::playSelectionSounds(const Value& heroId, bool selected) const {
    if (selected) {
        uieasy::playSound(ui::SOUND_NAME["add_queue"]);
        uieasy::playSelectHeroSound(heroId);
    } else {
        uieasy::playSound(ui::SOUND_NAME["remove_queue"]);
    }
}

// For a barred cell the badge area is shown whatever the mark says, since the sign for the reason
// may sit inside it. Passing an empty mark is the way to show a usable cell as not chosen.
void SelectHerosView::refreshOneHero(engine::Node* cell, const CellMark& mark) {
    if (!cell) return;
    engine::Node* badge = child(*cell, "node_badge");
    if (!unusableMark(*cell).empty()) {
        show(badge, true);
        return;
    }
    show(badge, mark.isSelected);
    if (INCType_ == kType["worldBoss"]) {
        // The two images exclude each other: a chosen hero is either a pioneer or a backup. For an
        // unchosen hero they are also set, but the badge area around them is hidden.
        show(child(*cell, "img_xf"), mark.isXF);
        show(child(*cell, "img_hb"), !mark.isXF);
    } else if (INCType_ == kType["dianfengPVP"]) {
        auto* flagImage = dynamic_cast<engine::ImageView*>(child(*cell, "img_team"));
        if (!flagImage) return;
        // An absent team means the one being edited. Clamping keeps the index below valid: 0 is
        // drawn as team 1 and 5 as team 3. The texture is loaded only for a chosen hero, as a
        // hidden flag needs none.
        const int team = std::clamp(mark.teamIdx.value_or(teamIdx_), 1, 3);
        const std::string_view flags[] = {Config::team1, Config::team2, Config::team3};
        if (mark.isSelected) flagImage->loadTexture(flags[team - 1]);
        flagImage->setVisible(mark.isSelected);
    }
}

// --- Pages --------------------------------------------------------------------------------------

engine::Widget* SelectHerosView::pageButton(int64_t page) const {
    // Page codes 1 to 3 and the rented code equal the `_pos` value of the cells they show, which
    // sortedCells relies on when it filters. The all and presets codes match no position filter.
    switch (page) {
        case kPageAll:
            return btnAll_;
        case 1:
            return btnQianfen_;
        case 2:
            return btnZhongjun_;
        case 3:
            return btnHouwei_;
        case select_heros::kRentedPos:
            return btnZhujun_;
        case kPagePresets:
            return btnYushe_;
        default:
            return nullptr;
    }
}

engine::Widget* SelectHerosView::teamButton(int teamNumber) const {
    return teamNumber >= 1 && teamNumber <= 3 ? btnTeam_[teamNumber - 1] : nullptr;
}

engine::Widget* SelectHerosView::getCurrPageBtn() const {
    return chosenPage_ ? chosenPage_ : btnAll_;
}

// The refusals hold for taps only. State changes made by code call choosePageButton directly and
// are not stopped by them.
void SelectHerosView::onChangePage(engine::Widget* pageButton) {
    if (pageButton == btnZhujun_) {
        if (std::optional<std::string_view> refusal = rentedRefusal(INCType_)) {
            uieasy::showTip(langtool::getStr(*refusal));
            return;
        }
    }
    if (pageButton == btnYushe_ && INCType_ == kType["dianfengPVP"]) {
        uieasy::showTip(langtool::getStr("select_heros_yushe_pvp_tip"));
        return;
    }
    choosePageButton(pageButton);
}

// The single place where the visible page changes; null falls back to the page of all heroes. The
// presets page returns before the grid is laid out again, so curItemList_ keeps the heroes of the
// page shown before it.
void SelectHerosView::choosePageButton(engine::Widget* pageButton) {
    if (!pageButton) pageButton = btnAll_;
    chosenPage_ = pageButton;
    uieasy::btnTheChosenOne({btnAll_, btnQianfen_, btnZhongjun_, btnHouwei_, btnZhujun_, btnYushe_},
                            Value(pageButton->getName()));
    const bool presets = pageButton == btnYushe_;
    show(grid_, !presets);
    show(nodeContent_, presets);
    if (presets) {
        if (teamView_) teamView_->resetView();
        return;
    }
    int64_t page = kPageAll;
    // Finds the page code by comparing buttons, and an unmatched button keeps the code for all.
    // The explicit this is needed because the parameter hides the method of the same name.
    for (int64_t code : {int64_t{1}, int64_t{2}, int64_t{3}, select_heros::kRentedPos})
        if (this->pageButton(code) == pageButton) page = code;
    refreshHerosList(page);
}

std::vector<engine::Widget*> SelectHerosView::sortedCells(int64_t page) const {
    struct Entry {
        engine::Widget* cell;
        SortStats stats;
        const RentedCandidate* rented;
    };
    std::vector<Entry> entries;
    for (select_heros::Key key : cellOrder_) {
        auto at = nodeHeros_.find(key);
        if (at == nodeHeros_.end()) continue;
        engine::Widget* cell = at->second.get();
        const int64_t pos = cell->getUserField("_pos").asInt();
        const bool rentedCell = pos == select_heros::kRentedPos;
        // The page of all heroes means all own ones: rented cells appear only on their own page.
        // Every other page takes the cells whose position equals its code.
        if (page == kPageAll ? rentedCell : pos != page) continue;
        Entry e{cell, {}, nullptr};
        e.stats.heroId = cell->getUserField("_cardId").asInt();
        // Only the combo limit pushes a hero down the list. Fallen or already used heroes keep the
        // place their figures give them.
        e.stats.usable = !flag(*cell, "_limit_hero_combo");
        // A rented hero's figures come from the garrison's array, because the player's own card of
        // that hero, if there is one, describes a different hero.
        if (auto r = rentedIndex_.find(key); r != rentedIndex_.end()) {
            e.rented = &dGuildZJ_[r->second];
            const Value hero = e.rented->record.get("hero");
            e.stats.level = hero.get(kArrayLevel).toNumber(0);
            e.stats.cp = hero.get(kArrayCp).toNumber(0);
            e.stats.starStep = hero.get(kArrayStarStep).toNumber(0);
            e.stats.star = hero.get(kArrayStar).toNumber(0);
            e.stats.quality = hero.get(kArrayQuality).toNumber(0);
        } else {
            const Value kv = kvOf(Value(e.stats.heroId));
            e.stats.level = kv.getNumber("level");
            e.stats.cp = kv.getNumber("cp");
            e.stats.starStep = kv.getNumber("starStep");
            e.stats.star = kv.getNumber("star");
            e.stats.quality = kv.getNumber("quality");
        }
        entries.push_back(e);
    }
    if (page == select_heros::kRentedPos) {
        // Priced garrisons first, the higher price first; then the higher owner, then the id.
        auto price = [](const Entry& e) {
            const Value p = e.rented ? e.rented->record.get("silverShow") : Value();
            return p.isNumber() ? std::optional<double>(p.asNumber()) : std::nullopt;
        };
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            const std::optional<double> pa = price(a);
            const std::optional<double> pb = price(b);
            // Having a price is compared before the prices are read, so neither is dereferenced
            // when absent. Prices 300, none and 500 come out as 500, 300, none.
            if (pa.has_value() != pb.has_value()) return pa.has_value();
            if (pa && *pa != *pb) return *pa > *pb;
            const int64_t oa = a.rented ? a.rented->ownerId : 0;
            const int64_t ob = b.rented ? b.rented->ownerId : 0;
            if (oa != ob) return oa > ob;
            const std::string ia = a.rented ? a.rented->garrisonId.toString() : "";
            const std::string ib = b.rented ? b.rented->garrisonId.toString() : "";
            // Compared as text, descending, so "9_1" precedes "10_1". It settles ties between
            // garrisons that agree in price and owner.
            return ia > ib;
        });
    } else {
        const bool byLimit = hasComboLimit(INCType_);
        std::sort(entries.begin(), entries.end(), [byLimit](const Entry& a, const Entry& b) {
            const SortStats& x = a.stats;
            const SortStats& y = b.stats;
            // Heroes the combo limit allows come first. Within each group the swapped sides sort
            // every figure downwards: at level 50, power 1200 precedes power 900. The hero id at
            // the end settles full ties, which keeps the order the same from one refresh to the
            // next.
            if (byLimit && x.usable != y.usable) return x.usable;
            return std::tie(y.level, y.cp, y.starStep, y.star, y.quality, y.heroId) <
                   std::tie(x.level, x.cp, x.starStep, x.star, x.quality, x.heroId);
        });
    }
    std::vector<engine::Widget*> out;
    for (const Entry& e : entries)
        out.push_back(e.cell);
    return out;
}

// Every cell is hidden first, including rented and other pages' cells, and then those of the page
// are placed and shown. curItemList_ is also what the guide's lookup by index uses, so it must
// match the order on screen.
void SelectHerosView::refreshHerosList(int64_t page) {
    curItemList_ = sortedCells(page);
    for (const auto& [key, cell] : nodeHeros_) {
        (void)key;
        cell->setVisible(false);
    }
    if (!cellModel_) return;
    const engine::Size cellSize = cellModel_->getContentSize();
    // Rounds up, so a partly filled last row gets its full height. With 5 cells a row, 11 cells
    // would give (11 + 4) / 5 = 3 rows, and no cells give 0.
    const size_t rows = (curItemList_.size() + kCellsPerRow - 1) / kCellsPerRow;
    const double height =
        kTopMargin + static_cast<double>(rows) * (cellSize.height + kGapY) + kExtraHeight;
    const engine::Size view = grid_->getContentSize();
    // Never smaller than the visible area, since cells are placed downwards from the inner height
    // and a short page would otherwise not start at the top. With an inner height of 1000, top
    // margin 20, cell height 100 and gap 10, row 0 lies at 880 and row 1 at 770.
    const double innerHeight = std::max(height, view.height);
    grid_->setInnerContainerSize({view.width, innerHeight});
    for (size_t i = 0; i < curItemList_.size(); ++i) {
        const size_t row = i / kCellsPerRow;
        const size_t column = i % kCellsPerRow;
        const double x = kLeftMargin + static_cast<double>(column) * (cellSize.width + kGapX);
        const double y = innerHeight - kTopMargin - static_cast<double>(row + 1) * cellSize.height -
                         static_cast<double>(row) * kGapY;
        curItemList_[i]->setPosition({x, y});
        curItemList_[i]->setVisible(true);
    }
    grid_->jumpToTop();
}

// --- States and the top line --------------------------------------------------------------------

void SelectHerosView::showPageButtons(bool commonState) {
    // While a preset is edited, its own back button replaces the normal one, and the rented and
    // presets pages have no button.
    show(btnTeamEnd_, !commonState);
    show(btnEnd_, commonState);
    show(btnZhujun_, commonState);
    show(btnYushe_, commonState);
}

void SelectHerosView::change2CommonState(engine::Widget* pageButton, Animate animate,
                                         const std::optional<select_heros::KeyList>& heroKeys,
                                         const std::optional<Value>& plan,
                                         const std::optional<select_heros::KeyList>& extraKeys) {
    // The state is set before the page and the bar are touched, so that whatever reads state()
    // during the switch already sees the new one.
    state_ = State::Common;
    showPageButtons(true);
    choosePageButton(pageButton);
    if (animate == Animate::Yes) uieasy::playAdaptConfigAction(getResourceNode(), kLayoutName);
    // A bar with several teams restores its own stored team here, and the keys and plan passed in
    // are not used. Otherwise they are handed on as given, where an absent list differs from an
    // empty one.
    if (bottomController_->isMoreTeam()) {
        bottomController_->setMoreTeamCommonState();
    } else {
        bottomController_->change2CommonState(heroKeys, plan, extraKeys);
    }
}

void SelectHerosView::change2TeamState(engine::Widget* pageButton, Animate animate,
                                       const std::optional<select_heros::KeyList>& heroKeys,
                                       const std::optional<Value>& plan,
                                       const std::optional<select_heros::KeyList>& extraKeys) {
    state_ = State::Team;
    showPageButtons(false);
    choosePageButton(pageButton);
    bottomController_->change2TeamState(heroKeys, plan, extraKeys);
    // A screen opened from a card skips the entry animation even when one is asked for.
    if (animate == Animate::Yes && !params_.get("fromCard").truthy())
        uieasy::playAdaptConfigAction(getResourceNode(), kLayoutName);
}

void SelectHerosView::refreshTopTip() {
    // The combo icons are removed first in every mode, because only the last branch builds them
    // again and repeated calls would pile them up.
    nodeCombo_->removeAllChildren();
    show(nodeCombo_, false);
    if (INCType_ == kType["worldBoss"]) {
        const size_t most = bottomController_->getMaxSelect();
        // The selection limit is split into pioneers and backups: a limit of 8 gives 5 and 3, a
        // limit of 3 gives 3 and 0. The comparison before the subtraction matters because the
        // unsigned difference would wrap to a huge number.
        const size_t pioneers = std::min(most, Config::MaxDisplay);
        const size_t backups = most > Config::MaxDisplay ? most - Config::MaxDisplay : 0;
        const std::string text =
            langtool::getStr("select_heros_pioneer") + ":" +
            std::to_string(bottomController_->getCurrIdLen()) + "/" + std::to_string(pioneers) +
            "   " + langtool::getStr("select_heros_back_up") + ":" +
            std::to_string(bottomController_->getCurrExtraLen()) + "/" + std::to_string(backups);
        setText(labTopTip_, text);
        show(labTopTip_, true);
        return;
    }
    if (INCType_ == kType["ggzj"]) {
        setText(labTopTip_, langtool::getStr("select_heros_ggzj_level_limit"));
        show(labTopTip_, true);
        return;
    }
    if (hasComboLimit(INCType_) && !limitCombo_.empty()) {
        setText(labTopTip_, langtool::getStr("select_heros_fyyw_limit_combo"));
        show(labTopTip_, true);
        Value types = makeTable();
        for (int64_t type : limitCombo_)
            types.asTable().append(Value(type));
        // Measured after the text is set, since the icons stand to the right of the label and its
        // width depends on that text.
        const engine::Vec2 at = labTopTip_->getPosition();
        nodeCombo_->setPosition({at.x + labTopTip_->getContentSize().width + kComboGap, at.y});
        uieasy::createHeroCombo(nodeCombo_, types);
        show(nodeCombo_, true);
        return;
    }
    show(labTopTip_, false);
}

// --- Peak arena teams ---------------------------------------------------------------------------

void SelectHerosView::onChangeTeam(int teamNumber) {
    // Numbers outside 1 to 3 are dropped before they index the button array, and a bar without
    // several teams ignores the call.
    if (teamNumber < 1 || teamNumber > 3 || !bottomController_->isMoreTeam()) return;
    uieasy::btnTheChosenOne({btnTeam_[0], btnTeam_[1], btnTeam_[2]},
                            Value(btnTeam_[teamNumber - 1]->getName()));
    // The bar's content is saved under the old number before teamIdx_ changes; in the other order
    // it would overwrite the team being opened. Only then is the selection reset and the new team
    // loaded.
    bottomController_->saveCurTeamData(teamIdx_);
    teamIdx_ = teamNumber;
    bottomController_->initSelected();
    bottomController_->setMoreTeamCommonState();
}

void SelectHerosView::onCleanTeams() {
    // The cells are cleared of their flags first, and the bar then empties its stored teams and
    // sets itself up again. teamIdx_ is left alone, so the player stays on the same team number.
    for (const auto& [key, cell] : nodeHeros_) {
        (void)key;
        refreshOneHero(cell.get(), {});
    }
    bottomController_->cleanAllTeamData();
    bottomController_->setMoreTeamCommonState();
}

// --- Guide hooks --------------------------------------------------------------------------------

std::optional<engine::Rect> SelectHerosView::worldRectOf(const engine::Node* node) const {
    // The bounding box is in the parent's coordinates, so the parent converts it. Converting two
    // opposite corners, not just the origin, carries the scale of the surrounding nodes into the
    // size. A node without a parent has no place on screen and gives nothing.
    if (!node || !node->getParent()) return std::nullopt;
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 high =
        node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

std::optional<engine::Rect> SelectHerosView::setGuideSelectInView(int64_t heroId) {
    // Scrolls before measuring, or the rectangle would describe the position before the jump. The
    // key built here is that of an own hero; without such a cell the result is nothing.
    grid_->jumpToTop();
    const Value pos = tsv::commonRow("card", Value(heroId)).get("pos");
    if (!pos.isIntegral()) return std::nullopt;
    return worldRectOf(cellOf(select_heros::getKey(heroId, pos.asInt())));
}

std::optional<engine::Rect> SelectHerosView::setGuideSelectInView2(size_t index) const {
    // The index counts from 1 in the order shown, so 1 is the first cell. Testing for 0 first
    // keeps the subtraction below from wrapping.
    if (index < 1 || index > curItemList_.size()) return std::nullopt;
    return worldRectOf(curItemList_[index - 1]);
}

std::pair<bool, size_t> SelectHerosView::checkChosenNum(size_t need) const {
    const size_t chosen = bottomController_->getCurHerosNum();
    // The demand is capped at what the mode allows: asked for 5 where 3 may be chosen, 3 heroes
    // are enough. The actual count is returned as well.
    return {chosen >= std::min(need, bottomController_->getMaxSelect2()), chosen};
}

bool SelectHerosView::checkCardChosen(int64_t heroId) const {
    return getChosenCardsHashTb().count(heroId) > 0;
}

std::set<int64_t> SelectHerosView::getChosenCardsHashTb() const {
    std::set<int64_t> ids;
    // Counts a hero only once the bar has a head for its key, and looks at the main list alone, so
    // world boss backups are not included. An own and a rented hero with the same id would merge
    // into one entry.
    for (select_heros::Key key : bottomController_->currId())
        if (bottomController_->headOf(key)) ids.insert(select_heros::separateKey(key).heroId);
    return ids;
}

// --- Closing ------------------------------------------------------------------------------------

void SelectHerosView::releaseCells() {
    // Serves both closing and a fresh creation. The nodes leave the grid before the map drops its
    // references, and curItemList_ must be cleared too because it holds bare pointers to them.
    // Resetting the chosen page makes getCurrPageBtn fall back to the page of all heroes.
    for (auto& [key, cell] : nodeHeros_) {
        (void)key;
        cell->removeFromParent();
    }
    nodeHeros_.clear();
    cellOrder_.clear();
    rentedIndex_.clear();
    curItemList_.clear();
    chosenPage_ = nullptr;
}

void SelectHerosView::closeOnce(bool forLaunch) {
    if (closed_) return;
    // Set before func1 and the message run, because either may close the screen again and would
    // otherwise repeat the whole sequence. func1 belongs to backing out, so a launch skips it. The
    // base class closes last, after the cells are released.
    closed_ = true;
    if (!forLaunch) callIfFunction(params_.get("func1"));
    releaseCells();
    message::postMessage(kViewClose);
    ViewBase::onClose();
}

void SelectHerosView::onClose() {
    closeOnce(false);
}

void SelectHerosView::removeForLaunch() {
    closeOnce(true);
}

void SelectHerosView::onClose2() {
    if (closed_) return;
    // Fetched before the removal and kept in a local, so that the call afterwards does not depend
    // on this view's members. A screen already closed returns above, and func2 does not run for
    // it.
    const Value func2 = params_.get("func2");
    removeForLaunch();
    callIfFunction(func2);
}
