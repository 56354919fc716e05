/*
 * Runs the weather arena's main screen: weather and combos, ranking and rewards, the player's
 * tries and team, and the opponents. Replies pass through resetData, which sorts them into
 * members; the show and refresh methods draw from those, so resetData has to come first. onCreate
 * takes the reply it was opened with and build draws the whole screen, while onRebuild fetches a
 * new list and holds fights back until it is there. Server calls go through send, and buyPending_
 * and refreshPending_ each keep their own request from going out twice. Hero selection gets a
 * callback that brings this layout back.
 */
#include "views/city/pvp/pvp_fyyw_view.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/top_bar_view.h"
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
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/module/map_placement.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/arena_team.h"
#include "views/city/pvp/fyyw_rules.h"
#include "views/city/pvp/weather_status.h"
#include "views/common/red_dot_manager.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<PVPFYYWView> kRegistration{PVPFYYWView::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kEnemyList = "pvpWeather/clientGetEnemyList";
constexpr std::string_view kBuy = "buySomeThing/buyPvpWeatherToken";
constexpr std::string_view kReplays = "replayList/getList";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kReplayView = "city.pvp.pvp_replay";
constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kHelpView = "common.help_view";
constexpr std::string_view kComboIcon = "combo/%s.astc";
constexpr std::string_view kWeatherIcon = "pvp_yq/fyyw/tianqi_icon_%s.astc";
constexpr std::string_view kWeatherText = "ui_pvp_weather_label_%s";
constexpr std::string_view kShowcaseName = "node_showcase";
constexpr int64_t kTimesModule = 40;
constexpr int64_t kWeatherTeam = 2;
constexpr int64_t kServerEventModule = 11;
constexpr int64_t kWeatherEvent = 2;
constexpr double kComboScale = 0.6;
constexpr double kComboGap = 8;
constexpr int kMapBudget = 8;
constexpr int kMapStepsPerFrame = 2;

using Screen = PVPFYYWView;

// The handlers receive the screen as a parameter, so none of them needs to capture this and risk
// outliving it.
void send(Screen& screen, std::string_view name, std::vector<Value> args,
          std::function<void(Screen&, const Value& data)> onData,
          std::function<bool(Screen&)> onError) {
    arena_request::send(screen, name, std::move(args), std::move(onData), std::move(onError));
}

// A count that is absent or of another kind is taken as 0, which leads to the price of the first
// purchase.
double boughtToday() {
    const Value v =
        uieasy::getModelModulesData(Value(kTimesModule), Value(PVPFYYWView::Buy), Value(1));
    return v.isNumber() ? v.asNumber() : 0;
}

Value defenceHeroes() {
    return arena_team::defenceHeroes(kWeatherTeam);
}

// The host may not supply the record function, and the entry may be no table; both give nil, which
// showActivityTime takes as no running event.
Value weatherEvent() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value event =
        h.serverExInfo ? h.serverExInfo(kServerEventModule).get(kWeatherEvent) : Value();
    return event.isTable() ? event : Value();
}

std::string textOf(const Value& v) {
    return v.isNil() ? std::string() : v.describe();
}

// The cast cuts toward zero, so 2.9 is shown as 2.
std::string wholeText(double v) {
    return formatText("%d", static_cast<int64_t>(v));
}

}  // namespace

void PVPFYYWView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    panelBg_ = bind<engine::Widget>("panel_bg");
    // The nodes are numbered from 1 and the array from 0: panel_bg_1 is layer 0, the one buildMap
    // uses for the parts at the back.
    for (int i = 0; i < 3; ++i)
        panelBgLayers_[i] = bind(formatText("panel_bg.panel_bg_%d", i + 1));
    imgBg_ = bind<engine::Widget>("panel_bg.img_bg");
    labDetail_ = bind<engine::Text>("panel_weather.lab_detail");
    nodeCombo_ = bind("panel_weather.node_combo");
    imgWeather_ = bind<engine::ImageView>("panel_weather.img_weather");
    nodeShow_ = bind("panel_left.node_show");
    nodeRankReward_ = bind("panel_left.node_rank_reward");
    liRank_ = bind<engine::ListView>("panel_left.li_rank");
    templateRank_ = bind<engine::Widget>("panel_left.template_rank");
    labMyRank_ = bind<engine::Text>("panel_left.panel_my_rank.lab_my_rank");
    labMyName_ = bind<engine::Text>("panel_left.panel_my_rank.lab_my_name");
    labMyScore_ = bind<engine::Text>("panel_left.panel_my_rank.lab_my_score");
    btnRule_ = bind<engine::Button>("panel_left.btn_rule");
    panelChallenges_ = bind<engine::Widget>("panel_times.panel_challenges");
    labChallenges_ = bind<engine::Text>("panel_times.panel_challenges.lab_challenges");
    nodeNoTimes_ = bind("panel_times.node_no_times");
    labTokenName_ = bind<engine::Text>("panel_times.node_no_times.lab_token_name");
    nodeTokenIcon_ = bind("panel_times.node_no_times.node_token_icon");
    labTokenNum_ = bind<engine::Text>("panel_times.node_no_times.lab_token_num");
    btnAddNum_ = bind<engine::Button>("panel_times.btn_add_num");
    btnHyp_ = bind<engine::Button>("btn_hyp");
    btnChange_ = bind<engine::Button>("panel_my.btn_change");
    btnRecord_ = bind<engine::Button>("btn_record");
    btnRank_ = bind<engine::Button>("btn_rank");
    nodeMyTeam_ = bind("panel_my.node_my_team");
    labMyPower_ = bind<engine::Text>("panel_my.lab_my_power");
    panelShowTeam_ = bind<engine::Widget>("panel_show_team");
    labRemainTime_ = bind<engine::Text>("lab_remain_time");
    for (size_t i = 0; i < MaxEnemy; ++i) {
        // The prefix ends in a dot for the child paths, and the slot's own node is bound without
        // it: "node_enemy_1" and then "node_enemy_1.lab_name".
        const std::string at = formatText("node_enemy_%s.", i + 1);
        Slot& s = slots_[i];
        s.node = bind<engine::Widget>(at.substr(0, at.size() - 1));
        s.name = bind<engine::Text>(at + "lab_name");
        s.score = bind<engine::Text>(at + "img_score.lab_score");
        s.power = bind<engine::Text>(at + "lab_power");
        s.figure = bind(at + "node_figure");
        s.showTeam = bind<engine::Widget>(at + "node_show_team");
        s.memo = bind(at + "img_memo");
        s.memoText = bind<engine::Text>(at + "img_memo.lab_memo");
        s.fight = bind<engine::Button>(at + "btn_fight");
    }
}

void PVPFYYWView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void PVPFYYWView::onCreate(Args args) {
    // Has to run before build at the end, which draws from the members set here.
    resetData(args.empty() ? Value() : args[0]);
    buyPending_ = refreshPending_ = false;
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        Ref<ViewBase> keep(this);
        onClose();
    });
    for (size_t i = 0; i < MaxEnemy; ++i) {
        Slot& s = slots_[i];
        // The index is captured by value and passed on counted from 1, the numbering opponentAt
        // expects.
        widgetex::onClick(*s.fight, [this, i](const widgetex::ClickPayload&) { tapFight(i + 1); });
        widgetex::onClick(*s.showTeam,
                          [this, i](const widgetex::ClickPayload&) { showTeam(i + 1); });
    }
    panelShowTeam_->setVisible(false);
    // The panel closes itself: a tap on it hides it until showTeam shows it again.
    widgetex::onClick(*panelShowTeam_,
                      [this](const widgetex::ClickPayload&) { panelShowTeam_->setVisible(false); });
    widgetex::onClick(*btnHyp_, [this](const widgetex::ClickPayload&) { tapNewOpponents(); });
    widgetex::onClick(*btnAddNum_, [this](const widgetex::ClickPayload&) { onAddTimes(); });
    widgetex::onClick(*btnChange_, [this](const widgetex::ClickPayload&) { tapChangeTeam(); });
    widgetex::onClick(*btnRecord_, [this](const widgetex::ClickPayload&) { tapRecord(); });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) { tapRule(); });
    widgetex::onClick(*btnRank_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rank", kRankView, {Value(game::RANK_TYPE["FYYWWorld"])});
    });
    regMsg("red_dot_update", [this](std::string_view, Args) { updateRedDot(); });
    // The template serves just for cloning; refreshLeft makes each clone visible by itself.
    templateRank_->setVisible(false);
    build();
}

void PVPFYYWView::onRebuild() {
    // Set before the request goes out, because the opponents on screen may be out of date by now.
    // The data handler clears it after the redraw; a failed fetch leaves it set.
    cantFight_ = true;
    send(
        *this, kEnemyList, {},
        [](Screen& s, const Value& data) {
            // The members are replaced first, then the parts that depend on them are redrawn. The
            // weather panel, the map and the player's team keep what was drawn before.
            s.resetData(data);
            s.refreshFightTimes();
            s.refreshEnemy();
            s.refreshLeft();
            s.updateRedDot();
            s.cantFight_ = false;
            s.cantFightLogged_ = false;
        },
        [](Screen&) { return true; });
}

void PVPFYYWView::resetData(const Value& reply) {
    data_ = reply;
    // A reply without a reward table leaves the line, rewards, weather and combos as they were.
    // The lists further down are replaced on every call, and one that is absent becomes empty.
    if (std::optional<std::vector<Value>> rows = fyyw_rules::rewardRows(reply)) {
        pvpWeatherBegin_ = reply.get("lineTsvData");
        rewardTsv_ = std::move(*rows);
        const Value status = weather_status::modelStatus();
        weather_ = fyyw_rules::weatherId(status, pvpWeatherBegin_);
        limitCombo_ = fyyw_rules::limitCombo(pvpWeatherBegin_);
    }
    const Value list = reply.isTable() ? reply.get("list") : Value();
    const Value my = reply.isTable() ? reply.get("my") : Value();
    const Value pk = reply.isTable() ? reply.get("pkData") : Value();
    // An empty table stands in for a missing list, so refreshLeft can iterate without a test.
    rankData_ = fyyw_rules::tableOr(list);
    myRankData_ = fyyw_rules::tableOr(my);
    // The order made here is the slot order: entry 0 is drawn in slot 1, and a tap on slot 1 finds
    // it again through opponentAt.
    enemyData_ = arena_rules::sortedOpponents(pk);
    myRank_ = fyyw_rules::myRank(myRankData_);
    // The weather picks the instance that the map, the fight and the team selection share; without
    // a whole number in the row it is 0.
    const Value instance = tsv::dataRow("weather", Value(weather_)).get("instanceId");
    instanceId_ = instance.isIntegral() ? instance.asInt() : 0;
    // A negative remainder is raised to 0, since tapFight adds the tokens to it.
    freeTimes_ = std::max(0.0, uieasy::getLastTimeById(Value(Fight)));
    tokenCount_ = uieasy::getCurrencyCount(Value(TokenId));
}

void PVPFYYWView::build() {
    showWeather();
    refreshLeft();
    refreshFightTimes();
    refreshEnemy();
    refreshMy();
    createMapBg();
    updateRedDot();
    // The time left depends on the clock, so the timer draws it again and again; the rest of the
    // screen changes on replies, taps and messages.
    viewSchedule(
        [this] {
            showActivityTime();
            return true;
        },
        1, 0);
}

void PVPFYYWView::showWeather() {
    // Weather 0 means none: the text is empty and the picture below is hidden. Weather 3 takes its
    // text from "ui_pvp_weather_label_3".
    labDetail_->setString(weather_ == 0 ? std::string()
                                        : langtool::getStr(formatText(kWeatherText, weather_)));
    nodeCombo_->removeAllChildren();
    double x = 0;
    for (int64_t combo : limitCombo_) {
        const std::string path = formatText(kComboIcon, combo);
        Ref<engine::Node> icon = spritetool::create(path);
        // A combo without a picture is skipped before x moves, so it leaves no hole in the row.
        if (!icon) continue;
        icon->setName(formatText("combo_%d", combo));
        icon->setScale(kComboScale);
        // With the anchor at the left edge, x is where the icon begins. Pictures 100 wide stand at
        // 0 and 68: 60 for the scaled width and 8 for the gap.
        icon->setAnchorPoint({0, 0.5});
        icon->setPosition({x, 0});
        nodeCombo_->addChild(icon);
        x += icon->getContentSize().width * kComboScale + kComboGap;
    }
    imgWeather_->setVisible(weather_ != 0);
    if (weather_ != 0) imgWeather_->loadTexture(formatText(kWeatherIcon, weather_));
}

void PVPFYYWView::refreshLeft() {
    nodeShow_->removeAllChildren();
    if (std::optional<fyyw_rules::Reward> first = fyyw_rules::firstPlaceReward(rewardTsv_)) {
        uieasy::ShowcaseItem shown = uieasy::shopShowItemLogic(first->first, first->second);
        if (shown.node) {
            shown.node->setName(std::string(kShowcaseName));
            nodeShow_->addChild(shown.node);
            // The showcase may be a plain node, which takes no clicks; the tip is wired for a
            // widget alone.
            if (auto* w = dynamic_cast<engine::Widget*>(shown.node.get())) {
                // Copied for the handler, as the optional it comes from ends with this block.
                const fyyw_rules::Reward reward = *first;
                widgetex::onClick(*w, [reward, w](const widgetex::ClickPayload&) {
                    uieasy::showTipsView(
                        Value(ui::TIPS_TYPE["item"]),
                        makeMap({{"itemId", reward.first}, {"count", reward.second}}), w);
                });
            }
        }
    }
    // An unranked player has rank 0, which usually falls in no bracket; the row is then nil and
    // the reward list empty. Skip keeps rewards that come after a free place.
    const Value own = fyyw_rules::ownRow(rewardTsv_, myRank_);
    reward_row::fill(*nodeRankReward_, fyyw_rules::rewardPlaces(own, fyyw_rules::FreePlace::Skip),
                     {}, kRewardScale, kRewardGap);

    liRank_->removeAllItems();
    int64_t place = 0;
    rankData_.asTable().forEachIndex([&](int64_t, const Value& line) {
        Ref<engine::Widget> row = refCast<engine::Widget>(templateRank_->clone());
        if (!row) return;
        // The place shown is the position among the rows drawn, not a rank read from the line, so
        // the list's order is the ranking.
        ++place;
        row->setVisible(true);
        row->setName(formatText("rank_%d", place));
        if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_rank")))
            t->setString(formatText("%d", place));
        // An entry that is no table still takes its place, with an empty name and score 0.
        if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_name")))
            t->setString(line.isTable() ? textOf(line.get("name")) : std::string());
        if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_score")))
            t->setString(wholeText(fyyw_rules::scoreOf(line)));
        liRank_->pushBackCustomItem(row);
    });

    labMyRank_->setString(myRank_ > 0 ? formatText("%d", myRank_)
                                      : langtool::getStr("activity79_no_rank"));
    // The name comes from the local player record, while rank and score come from the reply.
    labMyName_->setString(textOf(uieasy::hostPlayer().get("name")));
    labMyScore_->setString(wholeText(fyyw_rules::scoreOf(myRankData_)));
}

void PVPFYYWView::refreshFightTimes() {
    // Both counts are read anew, because this also runs after a purchase, without a resetData
    // before it.
    freeTimes_ = std::max(0.0, uieasy::getLastTimeById(Value(Fight)));
    tokenCount_ = uieasy::getCurrencyCount(Value(TokenId));
    const bool free = freeTimes_ > 0;
    // The two panels exclude each other: free tries while there are some, the token count once
    // they are used up.
    panelChallenges_->setVisible(free);
    nodeNoTimes_->setVisible(!free);
    if (free) {
        // Tries left over the total, such as "3/5".
        labChallenges_->setString(formatText(
            "%s/%s", wholeText(freeTimes_), wholeText(uieasy::getFunctionTimesData(Value(Fight)))));
        return;
    }
    labTokenName_->setString(langtool::getStr("fyyw_token_short_name"));
    nodeTokenIcon_->removeAllChildren();
    const Value coin = tsv::commonRow("item", Value(TokenId)).get("itemIconCoin");
    // Without an icon name, or when the picture does not load, the place stays empty and the count
    // below is still written.
    if (coin.isString())
        if (Ref<engine::Node> icon =
                spritetool::create(formatText(ui::IMG_PLIST_PATH, coin.asString()))) {
            icon->setName("img_token");
            icon->setScale(kTokenIconScale);
            nodeTokenIcon_->addChild(icon);
        }
    // The second number is fixed at 1, so 12 tokens read "12/1".
    labTokenNum_->setString(formatText("%s/%s", wholeText(tokenCount_), 1));
}

void PVPFYYWView::refreshEnemy() {
    for (size_t i = 0; i < MaxEnemy; ++i) {
        Slot& s = slots_[i];
        // With fewer opponents than slots the remaining slots are hidden; opponents beyond
        // MaxEnemy are not drawn.
        if (i >= enemyData_.size()) {
            s.node->setVisible(false);
            continue;
        }
        const Value& o = enemyData_[i];
        s.node->setVisible(true);
        s.name->setString(textOf(o.get("name")));
        s.score->setString(wholeText(fyyw_rules::scoreOf(o)));
        s.power->setString(formatText("%s %d", langtool::getStr("zhanli"),
                                      static_cast<int64_t>(arena_rules::opponentPower(o))));
        // Cleared before the avatar is read, so an opponent without a figure does not keep the one
        // of the slot's previous opponent.
        s.figure->removeAllChildren();
        if (const std::optional<arena_rules::Figure> f =
                arena_rules::avatarFigure(o.get("avatar"))) {
            uieasy::SpineParams p;
            p.name = "spine_figure";
            p.scale = kFigureScale;
            p.dir = -1;
            // Skin 0 stands for no skin, so the parameter is left unset.
            if (f->skinId != 0) p.skinId = f->skinId;
            if (Ref<engine::SkeletonAnimation> spine = uieasy::createHeroSpine(Value(f->cardId), p))
                s.figure->addChild(spine);
        }
        // The declarations are filled but stay hidden: this arena shows no bubbles.
        s.memo->setVisible(false);
        s.memoText->setString(uieasy::getRealMemo(o.get("memo")));
    }
}

void PVPFYYWView::refreshMy() {
    // One call lays out the heads and returns their power, so the number belongs to the team on
    // show.
    const double power = arena_team::layHeads(*nodeMyTeam_, defenceHeroes(), kHeadScale, kHeadGap);
    labMyPower_->setString(formatText("%d", static_cast<int64_t>(power)));
}

void PVPFYYWView::updateRedDot() {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    // Without a manager the mark is off. addRedDot is called in both cases, because the state can
    // turn either way.
    const bool shows =
        manager && manager->isShowRedDot(Value(game::RED_DOT_TYPE["pvpWeatherReplay"]));
    uieasy::addRedDot(btnRecord_, std::nullopt, shows);
}

void PVPFYYWView::createMapBg() {
    for (engine::Node* layer : panelBgLayers_)
        layer->removeAllChildren();
    // The still picture serves as the backdrop until the map is complete, and stays when the
    // instance has no map row.
    imgBg_->setVisible(true);
    const Value mapRes = tsv::commonRow("instance", Value(instanceId_)).get("mapRes");
    const Value row = mapRes.isString() ? tsv::dataRow("map_info", mapRes) : Value();
    if (!row.isTable()) return;
    std::string name(mapRes.asString());
    // The lambda owns copies of the row and the name, since the work goes on over later frames,
    // after this method has returned.
    asyncFor([this, row, name]() { return buildMap(row, name); }, {}, kMapBudget,
             kMapStepsPerFrame);
}

// Both parameters are taken by value: they then live in the coroutine's frame and outlast each
// suspension, where a reference could dangle.
engine::Task PVPFYYWView::buildMap(Value row, std::string mapName) {
    const Value tile = row.get("tile");
    for (const map_placement::Part& part : map_placement::kParts) {
        // close and the pendants of the long and front layers stand in front, mid and its
        // pendant in the middle, long and the close pendant behind.
        const std::string_view f = part.field;
        engine::Node* into = f == "mid" || f == "midPendant"      ? panelBgLayers_[1]
                             : f == "long" || f == "closePendant" ? panelBgLayers_[0]
                                                                  : panelBgLayers_[2];
        map_placement::addPart(mapName, row.get(Value(f)), part.kind, *into, tile);
        // Handing control back after each part spreads the loading over frames instead of stalling
        // one.
        co_await asyncYeild();
    }
    // Reached after the last part, so a half-built map does not lose its backdrop.
    imgBg_->setVisible(false);
}

void PVPFYYWView::showActivityTime() {
    // The event is read again on each tick, so the label disappears when the record does and
    // returns with it.
    const Value event = weatherEvent();
    labRemainTime_->setVisible(event.isTable());
    if (!event.isTable()) return;
    labRemainTime_->setString(arena_rules::weatherTimeLeft(
        arena_rules::secondsLeft(event.get("endTimer"), timetool::getTime())));
}

// Called through the func1 callbacks that tapFight and tapChangeTeam hand to hero selection.
void PVPFYYWView::showLayout() {
    showResourceNode(true);
}

Value PVPFYYWView::opponentAt(size_t slot) const {
    // Slots count from 1. Testing for 0 first matters because the type is unsigned and slot - 1
    // would wrap; 0 and slots past the list give nil, which callers catch with isTable.
    return slot >= 1 && slot <= enemyData_.size() ? enemyData_[slot - 1] : Value();
}

Value PVPFYYWView::limitComboValue() const {
    // A new table for each call, so a receiver that changes it does not touch limitCombo_.
    Value list = makeTable();
    for (int64_t id : limitCombo_)
        list.asTable().append(Value(id));
    return list;
}

void PVPFYYWView::tapFight(size_t slot) {
    if (cantFight_) {
        // Logged once per wait, however often the button is tapped; the next fetched list resets
        // the flag.
        if (!cantFightLogged_)
            logf(LogLevel::Info, kTag, "fight ignored until the list is fetched again");
        cantFightLogged_ = true;
        return;
    }
    const Value opponent = opponentAt(slot);
    if (!opponent.isTable()) return;
    // Read again at the tap, since the counts may have changed after they were drawn.
    freeTimes_ = std::max(0.0, uieasy::getLastTimeById(Value(Fight)));
    tokenCount_ = uieasy::getCurrencyCount(Value(TokenId));
    // One token is enough without free tries: 0 + 1 passes, 0 + 0 stops. Without the floor at 0, a
    // remainder of -1 would cancel out a token.
    if (freeTimes_ + tokenCount_ <= 0) {
        uieasy::showMessageBox(
            makeMap({{"content", langtool::getStr("pvp_fight_times_is_empty")}}));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // Rank, score and opponent are those of the moment of the tap. The callback holds the screen
    // weakly, because hero selection could outlast it.
    const Value params = makeMap({{"fight", true},
                                  {"weather", weather_},
                                  {"rank", myRank_},
                                  {"score", fyyw_rules::scoreOf(myRankData_)},
                                  {"enemyData", opponent},
                                  {"limitCombo", limitComboValue()},
                                  {"func1", Value::function([weak](Args) -> Value {
                                       if (auto* s = dynamic_cast<Screen*>(weak.get()))
                                           s->showLayout();
                                       return Value();
                                   })}});
    stackFromControl("btn_fight", kSelectHeros, {Value(instanceId_), params});
}

void PVPFYYWView::onAddTimes() {
    if (buyPending_) return;
    const double free = uieasy::getLastTimeById(Value(Fight));
    // Tokens are sold when the free tries are gone. With a total of 5, 5 left shows the tip, 3
    // left does nothing and 0 goes on to the purchase.
    if (free >= uieasy::getFunctionTimesData(Value(Fight))) {
        uieasy::showTip(langtool::getStr("pvp_fight_times_is_Max"));
        return;
    }
    if (free > 0) return;
    const double left = uieasy::getLastTimeById(Value(Buy));
    if (left <= 0) {
        uieasy::showTip(langtool::getStr("pvp_buy_times_is_Max"));
        return;
    }
    // The price depends on how many were bought: after two purchases the lookup is made with 2.
    const std::optional<uieasy::Price> price =
        uieasy::getPriceByID(Value(TokenPriceId), Value(boughtToday()));
    if (!price) {
        logf(LogLevel::Warn, kTag, "token price {} unknown: nothing bought", TokenPriceId);
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    const uieasy::Price cost = *price;
    uieasy::checkCurrencyEnoughAndCall(cost.currency, Value(cost.amount), [weak, cost, left] {
        // The currency check may call back later, so the screen is tested before the box opens and
        // once more when the player agrees.
        if (!dynamic_cast<Screen*>(weak.get())) return;
        uieasy::showMessageBox(
            makeMap({{"content", langtool::formatStr("pvp_fyyw_buy_token", 1,
                                                     static_cast<int64_t>(cost.amount),
                                                     static_cast<int64_t>(left))},
                     {"yesCb", Value::function([weak](Args) -> Value {
                          if (auto* s = dynamic_cast<Screen*>(weak.get())) s->buyToken();
                          return Value();
                      })},
                     {"noCb", true}}));
    });
}

void PVPFYYWView::buyToken() {
    if (buyPending_) return;
    // Set here and not in onAddTimes, so a player who declines the box leaves no flag behind that
    // would block the next try.
    buyPending_ = true;
    send(
        *this, kBuy, {},
        [](Screen& s, const Value&) {
            s.buyPending_ = false;
            // Draws the new token count, which refreshFightTimes reads for itself; the reply's
            // data is not needed.
            s.refreshFightTimes();
        },
        [](Screen& s) {
            s.buyPending_ = false;
            uieasy::showTip(langtool::getStr("buy_failure"));
            return false;
        });
}

void PVPFYYWView::tapNewOpponents() {
    if (refreshPending_) return;
    // Separate from buyPending_, so a running purchase does not hold back new opponents. Both
    // handlers clear it.
    refreshPending_ = true;
    send(
        *this, kEnemyList, {Value(0), Value(1)},
        [](Screen& s, const Value& data) {
            s.refreshPending_ = false;
            // Ranking and rank are taken over from the reply too, but just the opponents are
            // redrawn; the left column follows with the next refreshLeft.
            s.resetData(data);
            s.refreshEnemy();
        },
        [](Screen& s) {
            s.refreshPending_ = false;
            return true;
        });
}

void PVPFYYWView::tapChangeTeam() {
    const WeakRef<ViewBase> weak = weakSelf();
    const Value params = makeMap(
        {{"limitCombo", limitComboValue()}, {"func1", Value::function([weak](Args) -> Value {
                                                 if (auto* s = dynamic_cast<Screen*>(weak.get())) {
                                                     s->showLayout();
                                                     // The team may have been changed in hero selection,
                                                     // so heads and power are drawn again; the callback
                                                     // of tapFight leaves this out.
                                                     s->refreshMy();
                                                 }
                                                 return Value();
                                             })}});
    stackFromControl("btn_change", kSelectHeros, {Value(instanceId_), params});
}

void PVPFYYWView::tapRecord() {
    // Asked before the request, so no list is fetched for a view that cannot open.
    if (!viewBuilt(kReplayView, "btn_record", MissingView::Tip)) return;
    const int64_t kind = game::REPLAY_TYPE["weather"];
    send(
        *this, kReplays, {Value(kind)},
        [kind](Screen&, const Value& data) {
            // Lists count from 1, so an empty first entry means there are no replays and the view
            // is not stacked.
            if (!data.isTable() || data.get(1).isNil()) {
                uieasy::showTip(langtool::getStr("tip_no_replay"));
                return;
            }
            if (gGameUI) gGameUI->stackUI(kReplayView, {data, Value(kind)});
        },
        [](Screen&) { return true; });
}

void PVPFYYWView::tapRule() {
    // The rows are kept in a vector and have to be packed into a table before the help view's
    // conversion takes them.
    Value rows = makeTable();
    for (const Value& row : rewardTsv_)
        rows.asTable().append(row);
    const Value brackets =
        uieasy::exchangeRewardTsvInHelpView(rows, Value(game::DUNGEON_TYPE_NAME["fengyunPVP"]));
    stackFromControl("btn_rule", kHelpView,
                     {makeMap({{"startId", kHelpStart}, {"serverTsv", brackets}})});
}

void PVPFYYWView::showTeam(size_t slot) {
    const Value opponent = opponentAt(slot);
    // An empty slot returns before the panel appears, so no blank panel covers the screen.
    if (!opponent.isTable()) return;
    panelShowTeam_->setVisible(true);
    uieasy::showTipsView(Value(ui::TIPS_TYPE["pvp"]), opponent, panelShowTeam_);
}
