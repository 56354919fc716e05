/*
 * Shows the player's profile and opens the screens for name, look, settings, gift code and defence
 * team from its buttons. onCreate wires the buttons, writes the plain values once, then builds
 * head, name and team through refresh methods. Messages from other screens call those same methods
 * again, so each one empties its nodes before filling them. All data is read from the global model
 * at the moment of use, with defaults when there is none; the panel keeps no copy.
 */
#include "views/city/myinfo/my_info_panel.h"

#include <string>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/guild_helpers.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/gvars.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/myinfo/look_rules.h"

namespace {

const mvc::ViewRegistration<MyInfoPanel> kRegistration{"city.myinfo.my_info"};

constexpr std::string_view kRename = "login.role";
constexpr std::string_view kLook = "city.myinfo.choose_head_settings";
constexpr std::string_view kSettings = "city.myinfo.notification_set";
constexpr std::string_view kFeedback = "city.myinfo.yijianfankui";
constexpr std::string_view kGiftCode = "city.myinfo.activation_code";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kSelectHerosPos = "common.select_heros.select_heros_pos";
constexpr int64_t kRenameMode = 2;
constexpr int64_t kFriendTeam = 3;
// The highest position key looked up in the stored team; the number of heads shown is limited
// separately.
constexpr int kMaxTeamEntries = 9;
constexpr double kGuard = 0.5;
constexpr double kShortGuard = 0.3;
constexpr double kHeadScale = 1.35;
constexpr double kHeroScale = 1.2;
constexpr double kNameFontSize = 50;

// bindNodes looks all of these up under the paths that initButtons uses again, so a new button
// belongs in this list too.
constexpr std::string_view kButtons[] = {"btn_gm",  "btn_title", "btn_tx",       "btn_bk",
                                         "btn_ts",  "btn_wjss",  "btn_feekback", "btn_dhm",
                                         "btn_out", "btn_gh"};

// The buttons lie in the panel, the defence team's in its block.
std::string buttonPath(std::string_view name) {
    return (name == "btn_gh" ? "panel_box.panel_team." : "panel_box.") + std::string(name);
}

enum class Function : int64_t { GiftCode = 191, Head = 193, Frame = 194, Rename = 195 };

// Asks for the tip as well, so a tap on a closed function is not silent.
bool functionOpen(Function id) {
    return uieasy::functionOn(Value(static_cast<int64_t>(id)), uieasy::ShowTip::Yes).open;
}

// Gives nil without a usable model; the callers then fall back to their defaults.
Value modelPlayer() {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->player().data() : Value();
}
Value modelRecord(ModulesRecord record) {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->modules().record(record) : Value();
}
double numberOr(const Value& v, double def) {
    return v.isNumber() ? v.asNumber() : def;
}

}  // namespace

void MyInfoPanel::bindNodes() {
    panelBox_ = bind("panel_box");
    nodeHead_ = bind("panel_box.node_head");
    nodeName_ = bind("panel_box.node_name");
    labLevel_ = bind<engine::Text>("lab_level");
    labAccountId_ = bind<engine::Text>("lab_account_id");
    labPlayerId_ = bind<engine::Text>("lab_player_id");
    labHeroNum_ = bind<engine::Text>("lab_hero_num");
    labGuild_ = bind<engine::Text>("lab_guild");
    labRank_ = bind<engine::Text>("lab_rank");
    labPower_ = bind<engine::Text>("lab_power");
    labExp_ = bind<engine::Text>("lab_exp");
    barExp_ = bind<engine::LoadingBar>("panel_box.bar_exp");
    labDuelNum_ = bind<engine::Text>("lab_duel_num");
    labDuelRate_ = bind<engine::Text>("lab_duel_rate");
    labTeamPower_ = bind<engine::Text>("lab_team_power");
    // The layout numbers the hero nodes from 1, the array from 0.
    for (int k = 0; k < kTeamSlots; ++k)
        heroSlots_[k] = bind("node_hero_" + std::to_string(k + 1));
    for (std::string_view name : kButtons)
        bind<engine::Button>(buttonPath(name));
}

void MyInfoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void MyInfoPanel::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);
    initButtons();
    // Values written here stay as they are while the panel is open; only head, name and team have
    // messages that refresh them.
    showValues();
    refreshHead();
    refreshName();
    refreshTeam();
    // Frame changes arrive under this message too, because sendLookChange posts it for both halves
    // of the avatar.
    regMsg("my_head_icon_change", [this](std::string_view, Args) { refreshHead(); });
    regMsg("my_name_change", [this](std::string_view, Args) { refreshName(); });
    // The title is drawn together with the name, so both messages rebuild the same node.
    regMsg("my_title_change", [this](std::string_view, Args) { refreshName(); });
    regMsg("select_heros_view_close", [this](std::string_view, Args) { refreshTeam(); });
}

void MyInfoPanel::initButtons() {
    auto button = [this](std::string_view name) -> engine::Button& {
        return *bind<engine::Button>(buttonPath(name));
    };
    // The action is moved into the click handler, which outlives this method; the local helpers
    // are used only while wiring.
    auto on = [&](std::string_view name, std::function<void()> action, double guard = kGuard) {
        widgetex::onClick(
            button(name), [action = std::move(action)](const widgetex::ClickPayload&) { action(); },
            guard);
    };
    on("btn_gm", [] {
        if (functionOpen(Function::Rename))
            stackFromControl("btn_gm", kRename, {Value(kRenameMode)});
    });
    // The page numbers match LookKind: 1 heads, 2 frames, 3 titles. Titles open without a function
    // check, unlike the other two pages.
    on("btn_title", [] { stackFromControl("btn_title", kLook, {Value(3)}); });
    on("btn_tx", [] {
        if (functionOpen(Function::Head)) stackFromControl("btn_tx", kLook, {Value(1)});
    });
    on("btn_bk", [] {
        if (functionOpen(Function::Frame)) stackFromControl("btn_bk", kLook, {Value(2)});
    });
    on("btn_ts", [] { stackFromControl("btn_ts", kSettings); });
    // Shows a text only; no screen is opened.
    on("btn_wjss", [] { uieasy::showTip(langtool::getStr("wjss")); });
    on(
        "btn_feekback", [] { stackFromControl("btn_feekback", kFeedback); }, kShortGuard);
    // The button is hidden but still wired below, so its handler does not depend on this flag.
    button("btn_dhm").setVisible(!app::IS_SHEN_HE);
    on("btn_dhm", [] {
        if (functionOpen(Function::GiftCode)) stackFromControl("btn_dhm", kGiftCode);
    });
    // The flag is read at each tap and picks the selection screen. refreshTeam reads the same flag
    // for its limit, so the two must stay in step.
    on("btn_gh", [] {
        if (game::ENABLE_FRIEND_PVP_POSITION_CHOSEN)
            stackFromControl("btn_gh", kSelectHerosPos,
                             {Value(kFriendStage), makeMap({{"isSave", true}})});
        else
            stackFromControl("btn_gh", kSelectHeros, {Value(kFriendStage)});
    });
    on(
        "btn_out", [this] { logout(); }, kShortGuard);
}

void MyInfoPanel::logout() {
    if (!gGameSdk) return;
    // The reload waits for the SDK's callback. The callback captures nothing of this panel, so it
    // does not depend on the panel still existing.
    gGameSdk->logout([](const Value&) {
        // The login screen that the reload brings waits for its button instead of signing the
        // remembered account straight back in.
        GVARS.reloadAfterLogout = true;
        if (gGameUI) gGameUI->reload();
    });
}

void MyInfoPanel::showValues() {
    const Value player = modelPlayer();
    const double level = numberOr(player.get("level"), 0);
    labLevel_->setString(formatText(" %s", level));
    const Value account = gGameModel && !gGameModel->isCleaned()
                              ? gGameModel->account().data().get("accountId")
                              : Value();
    // An id of any kind but nil is turned into text; nil leaves only the leading spaces.
    labAccountId_->setString("   " + (account.isNil() ? std::string() : account.describe()));
    const Value playerId = player.get("playerId");
    labPlayerId_->setString("   " + (playerId.isNil() ? std::string() : playerId.describe()));
    const size_t heroes =
        gGameModel && !gGameModel->isCleaned() ? gGameModel->cards().getCardsNum() : 0;
    labHeroNum_->setString(formatText(" %s", static_cast<int64_t>(heroes)));

    // This text also stays when the player is in a guild whose name is not available as a string.
    std::string guild = langtool::getStr("not_joined_guild");
    if (gGameModel && !gGameModel->isCleaned() && uieasy::amIInGuild(gGameModel->player())) {
        const Value name = gGameModel->guildInfo().get("name");
        if (name.isString()) guild = " " + name.toString();
    }
    labGuild_->setString(guild);
    // A missing rank becomes -1 and so reads as unranked; a stored 0 would be shown as a rank.
    const double rank = numberOr(player.get("pvpRank"), -1);
    labRank_->setString(rank < 0 ? langtool::getStr("no_ranking") : formatText(" %s", rank));
    labPower_->setString(formatText(" %s", numberOr(player.get("cp"), 0)));

    const myinfo::ExperienceLine line =
        myinfo::experienceLine(level, numberOr(player.get("exp"), 0));
    labExp_->setString(formatText("%s/%s", line.shown, line.needed));
    // The bar takes the percentage already held between 0 and 100 for positive experience, not the
    // raw numbers of the label.
    barExp_->setPercent(line.percent);

    const myinfo::DuelRecord duels = myinfo::duelRecord(modelRecord(ModulesRecord::statModule));
    labDuelNum_->setString(formatText(" %s", duels.fought));
    // Two decimals and a literal per cent sign: 2 won of 3 reads " 66.67%".
    labDuelRate_->setString(formatText(" %.2f%%", duels.ratio));
}

void MyInfoPanel::refreshHead() {
    // Without this each look change would lay another head over the old one.
    nodeHead_->removeAllChildren();
    if (Ref<engine::Widget> head = uieasy::createPlayerHead(modelPlayer())) {
        head->setScale(kHeadScale);
        // Anchored at its middle so that the scaled head stays centred on the box.
        head->setAnchorPoint({0.5, 0.5});
        const engine::Size box = nodeHead_->getContentSize();
        head->setPosition(box.width / 2, box.height / 2);
        nodeHead_->addChild(head);
    }
}

void MyInfoPanel::refreshName() {
    nodeName_->removeAllChildren();
    const Value name = modelPlayer().get("name");
    const Value title = modelRecord(ModulesRecord::titleModule).get("playerTitle");
    uieasy::PlayerNameStyle style;
    style.fontSize = kNameFontSize;
    style.configStyle = "PLAYER_TITLE_WIDTH_PLAYER_INFO";
    nodeName_->addChild(
        uieasy::createPlayerName(makeMap({{"name", name.isString() ? name : Value("")},
                                          {"title", title.isNumber() ? title : Value(-1)}}),
                                 style));
}

void MyInfoPanel::refreshTeam() {
    // Every slot is emptied first, so a team that has become smaller leaves no old heads behind.
    for (engine::Node* slot : heroSlots_)
        slot->removeAllChildren();
    // Without a stored team `heroes` is no table, the loop does not run and the power shows 0.
    const Value team = modelRecord(ModulesRecord::teamModule).get(Value(kFriendTeam));
    const Value heroes = team.get("heros");
    // `shown` indexes heroSlots_ and is bounded by this limit alone, so kTeamSlots must be at
    // least as large as either constant.
    const int limit =
        game::ENABLE_FRIEND_PVP_POSITION_CHOSEN ? game::EMBATTLE_POS_MAX : game::EMBATTLE_MAX;
    int shown = 0;
    double power = 0;
    // Gaps are closed up: heroes stored at positions 1, 4 and 7 appear in the first three slots.
    for (int k = 1; k <= kMaxTeamEntries && shown < limit && heroes.isTable(); ++k) {
        const Value id = heroes.get(Value(k));
        if (id.isNil()) continue;
        Ref<engine::Widget> head = uieasy::createOwnHeroHead(id);
        // A hero without a head takes no slot and adds no power.
        if (!head) continue;
        head->setScale(kHeroScale);
        heroSlots_[shown]->addChild(head);
        ++shown;
        // Only heroes on show count: two with 1200 and 800 give 2000. A card that is missing, or
        // has no numeric `cp`, adds 0 but keeps its head.
        if (Ref<Card> card = gGameModel ? gGameModel->cards().getCard(id) : Ref<Card>())
            power += numberOr(card->kvData().get("cp"), 0);
    }
    labTeamPower_->setString(formatText(" %s", power));
}
