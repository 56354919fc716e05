/*
 * Presents one dungeon level before the fight, with its costs, enemies, rewards and remaining
 * attempts, and starts a fight, a sweep or the purchase of more attempts. onCreate resolves the
 * level row and fills the panel once; after that only refreshCounter runs again, when a message or
 * a reply says the attempts may have changed. The fight, sweep and test buttons all pass through
 * passChecks, which either lets them go on or reacts to the obstacle itself. Callbacks that can
 * outlive the panel hold weak references to it.
 */
#include "views/city/zone/fight_preview.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/widget.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<FightPanel> kRegistration{"city.zone.fight_preview"};

constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kSweep = "common.sweep";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr int64_t kStamina = 10003;
constexpr size_t kMaxHeads = 5;
constexpr double kIconScale = 0.85;
constexpr double kHeadStep = 3;
constexpr double kFirstHeadX = -24;
constexpr double kItemWidth = 120;
constexpr double kRowMiddle = 55;

// The run's set of (chapter, index) pairs whose level-chosen story has started.
bool storyAlreadyStarted(const Value& chapter, const Value& idx) {
    // The table is created on first use. It lives in gvars and not in the panel, so closing and
    // reopening the preview does not play a story again.
    if (!gvars.isTable()) gvars = makeTable();
    Value played = gvars.get("dungeonChosenPlayed");
    if (!played.isTable()) gvars.set("dungeonChosenPlayed", played = makeTable());
    // Chapter 3 with index 5 gives the key "3.5". The first call for a pair marks it and returns
    // false, later ones return true, so asking already counts as starting.
    const std::string key = chapter.describe() + "." + idx.describe();
    if (played.get(Value(key)).truthy()) return true;
    played.set(Value(key), Value(true));
    return false;
}

// Sends the request through the kit's screen host; the reply reaches the panel only while it is
// shown.
void send(std::string_view name, std::vector<Value> args, const WeakRef<ViewBase>& weak,
          std::function<void(FightPanel&)> onReply) {
    // The reply's data is dropped; callers only learn that the reply came.
    views::sendFromScreen<FightPanel>(
        weak, name, std::move(args),
        [onReply](FightPanel& panel, const Value&) { onReply(panel); });
}

}  // namespace

void FightPanel::bindNodes() {
    panelBox_ = bind("panel_box");
    btnEnd_ = bind<engine::Button>("panel_box.btn_end");
    btnFight_ = bind<engine::Button>("panel_box.btn_fight");
    btnFightQuick_ = bind<engine::Button>("panel_box.btn_fight_quick");
    btnAddFightNum_ = bind<engine::Button>("panel_box.btn_add_fight_num");
    btnBattleTest_ = bind<engine::Button>("panel_box.btn_battle_test");
    smLastNum_ = bind<engine::Text>("panel_box.sm_last_num");
    txtTitle_ = bind<engine::Text>("panel_box.txt_title");
    txtCost_ = bind<engine::Text>("panel_box.txt_cost");
    txtCoin_ = bind<engine::Text>("panel_box.txt_coin");
    imgMap_ = bind<engine::ImageView>("panel_box.img_map");
    panelStars_ = bind("panel_box.panel_stars");
    panelEnemy_ = bind("panel_box.panel_enemy");
    panelReward_ = bind<engine::ScrollView>("panel_box.panel_reward");
}

void FightPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void FightPanel::onCreate(Args args) {
    // Expects level id, dungeon type and stars won. Missing stars count as 0.
    battleId_ = args.size() > 0 ? args[0] : Value();
    battleType_ = args.size() > 1 ? args[1] : Value();
    starNum_ = args.size() > 2 ? args[2].toInt(0) : 0;
    row_ = uieasy::instanceRow(battleId_);
    // Falls back to the type in the level's own row, so this has to follow the row lookup.
    if (!battleType_.isNumber()) battleType_ = row_.get("dungeonType");

    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); });
    widgetex::onClick(*btnFight_, [this](const widgetex::ClickPayload&) { tapFight(); });
    widgetex::onClick(*btnFightQuick_, [this](const widgetex::ClickPayload&) { tapSweep(); });
    widgetex::onClick(*btnAddFightNum_, [this](const widgetex::ClickPayload&) { tapBuyFights(); });
    widgetex::onClick(*btnBattleTest_, [this](const widgetex::ClickPayload&) { quickTest(); });
    regMsg("onRefreshPreView", [this](std::string_view, Args a) {
        // The id and its row change together, because fightCheck is given both. Without an id only
        // the counter is read again.
        if (!a.empty() && !a[0].isNil()) {
            battleId_ = a[0];
            row_ = uieasy::instanceRow(battleId_);
        }
        refreshCounter();
    });
    // A sweep can use up attempts, so the count is read again once its panel closes.
    regMsg("sweep_panel_close", [this](std::string_view, Args) { refreshCounter(); });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    fill();
    // Ends with the screen: the story is looked up only while the preview is shown.
    viewSchedule(
        [this] {
            playChosenStory();
            return false;
        },
        kStoryDelay, kStoryDelay);
}

void FightPanel::fill() {
    const Value info = tsv::dataRow("instance_info", battleId_);
    txtTitle_->setString(langtool::getStr(info.get("guanqia_name")));
    txtCost_->setString(formatText("%s", row_.getInt("cost", 0)));
    txtCoin_->setString(formatText("%s", row_.getInt("coin", 0)));
    if (const Value map = row_.get("mapRes"); map.isString())
        imgMap_->loadTexture(formatText("res/img/instance/map_mini/%s.astc", map));
    // Only boss levels show the star row; the pictures are loaded either way.
    const bool boss =
        row_.getInt("monsterShowType", 0) == static_cast<int64_t>(uieasy::LevelType::Boss);
    panelStars_->setVisible(boss);
    // With 2 stars won, the first two pictures are lit and the third is the empty one.
    for (int k = 1; k <= 3; ++k)
        if (auto* star = dynamic_cast<engine::ImageView*>(
                panelStars_->getChildByName("img_star_" + std::to_string(k))))
            star->loadTexture(k <= starNum_ ? "fuben_yq/fb_gq_xing.astc"
                                            : "fuben_yq/fb_gq_xing_di.astc");
    // One star is enough to show the button, while tapSweep asks for three; with one or two the
    // player gets a tip explaining why.
    btnFightQuick_->setVisible(starNum_ > 0);
    btnBattleTest_->setVisible(editorEnabled());
    fillEnemies();
    fillRewards();
    refreshCounter();
}

// Sets the heads of the last wave from left to right, at most kMaxHeads of them. A head that
// cannot be created is skipped and leaves no gap.
void FightPanel::fillEnemies() {
    panelEnemy_->removeAllChildren();
    // x is the left edge of the next head. A head 100 wide shrinks to 85, so the first is centred
    // at -24 + 42.5 = 18.5 and the next starts at -24 + 85 + 3 = 64.
    double x = kFirstHeadX;
    for (const Value& entry : uieasy::lastWaveEnemies(row_, kMaxHeads)) {
        Value data = makeMap({{"cardId", entry.get(1)},
                              {"quality", entry.get(3)},
                              {"star", entry.get(2)},
                              {"level", entry.get(4)},
                              {"isShowZJ", true},
                              {"bossType", entry.get(5)}});
        // The helper's data replaces the map above entirely; the map serves only when there is no
        // helper.
        if (calcAttrHelper) data = calcAttrHelper->formatMonsterKVData(entry);
        Ref<engine::Widget> head = uieasy::createOtherHeroHead(entry.get(1), data);
        if (!head) continue;
        head->setScale(kIconScale);
        if (engine::Node* icon = head->getChildByName("img_icon"))
            icon->setScaleX(-icon->getScaleX());  // enemies face the player's side
        head->setName("head_" + entry.get(1).describe());
        // A plain pointer on purpose: a Ref to the head inside the head's own click handler would
        // keep it alive in a cycle.
        engine::Widget* target = head.get();
        widgetex::onClick(*head, [data, target](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["hero"]), data, target);
        });
        const double width = head->getContentSize().width * kIconScale;
        head->setPosition({x + width / 2, kRowMiddle});
        panelEnemy_->addChild(head);
        // The badge is a child of the head and shrinks with it, so its corner position uses the
        // unscaled size.
        if (entry.getInt(5, 0) == 2) {
            Ref<engine::ImageView> badge = engine::ImageView::create();
            badge->loadTexture("res/ui/Resources/text_yq/text_zhujiang.astc");
            badge->setName("img_boss");
            badge->setPosition({head->getContentSize().width, head->getContentSize().height});
            head->addChild(badge);
        }
        x += width + kHeadStep;
    }
}

// Joins the level's own rewards with the items that running activities add for this dungeon type,
// then lays them out in one scrolling row.
void FightPanel::fillRewards() {
    panelReward_->removeAllChildren();
    std::vector<Value> rewards = uieasy::levelRewards(row_, starNum_);
    const Value extraDrops = uieasy::getPVEDropItemsFromActivity(battleType_);
    // Only the item ids are taken from the activity table. Count and first-drop mark are 0, so
    // these entries end up in the plain createItem branch below.
    if (const ::Table* extra = extraDrops.tablePtr())
        for (const Value& itemId : extra->keys())
            rewards.push_back(makeList({itemId, 0, 0}));
    double x = 0;
    for (const Value& r : rewards) {
        uieasy::ItemIconParams params;
        params.iconScale = kIconScale;
        // A third field of 1 marks a first-drop reward, which gets its own kind of icon.
        Ref<engine::Node> icon = r.getInt(3, 0) == 1
                                     ? uieasy::createItemWithFirstDrop(r.get(1), r.get(2), params)
                                     : uieasy::createItem(r.get(1), r.get(2), Value(0), params);
        // x moves on only after an icon was added, so an item without one leaves no hole. Slots
        // are 120 wide, with centres at 60, 180, 300 and so on.
        if (!icon) continue;
        icon->setName("item_" + r.get(1).describe());
        icon->setPosition({x + kItemWidth / 2, kRowMiddle});
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            const Value itemId = r.get(1);
            widgetex::onClick(*w, [itemId, w](const widgetex::ClickPayload&) {
                // The owned amount is read at the tap, so the tip shows the current number and not
                // the one from when the panel opened.
                uieasy::showTipsView(
                    Value(ui::TIPS_TYPE["item"]),
                    makeMap({{"itemId", itemId}, {"num", uieasy::hostItemCount(itemId)}}), w);
            });
        }
        panelReward_->addChild(icon);
        x += kItemWidth;
    }
    const engine::Size view = panelReward_->getContentSize();
    // The inner width never falls below the visible one, even with few or no rewards.
    panelReward_->setInnerContainerSize({std::max(x, view.width), view.height});
    panelReward_->jumpToLeft();
    // A short row does not react to dragging; scrolling starts at kScrollingRewards icons.
    panelReward_->setTouchEnabled(panelReward_->getChildrenCount() >= kScrollingRewards);
}

// Reads the remaining attempts anew on each call, so it can be run after any event that might have
// changed them.
void FightPanel::refreshCounter() {
    const bool nightmare =
        battleType_.isNumber() &&
        battleType_.asNumber() == static_cast<double>(uieasy::DungeonType::Nightmare);
    const int64_t counter = nightmare ? 10073 : 10072;
    const double allowed = uieasy::getFunctionTimesData(Value(counter));
    // Keeps the number between 0 and the allowance: 5 left with 3 allowed shows 3. The inner max
    // matters because std::clamp needs an upper bound no lower than the lower one.
    const double left = std::clamp(
        uieasy::getLastTimeById(Value(counter), Value(4), makeMap({{"instanceId", battleId_}})),
        0.0, std::max(allowed, 0.0));
    // Types without counters show neither the number nor the buy button; the others offer the
    // purchase only when nothing is left.
    const bool counted = uieasy::dungeonCounters(battleType_).has_value();
    btnAddFightNum_->setVisible(counted && left <= 0);
    smLastNum_->setVisible(counted);
    smLastNum_->setString(formatText(langtool::getUIStr("sm_last_num"), left, allowed));
}

// Returns true only when the fight may go on. Otherwise the player has already been given a tip,
// the exchange screen or the purchase box, so callers just return. The road matters only when no
// attempts are left: a test run gets a tip, the others are offered a reset.
bool FightPanel::passChecks(Road road) {
    switch (uieasy::fightCheck(row_, battleType_, battleId_)) {
        case uieasy::FightCheck::Ok:
            return true;
        case uieasy::FightCheck::LevelLow:
            uieasy::showTip(langtool::getStr("level_not_enough"));
            return false;
        case uieasy::FightCheck::StaminaLow:
            stackFromControl("btn_fight", kExchange, {Value(kStamina)});
            return false;
        case uieasy::FightCheck::NoFightsLeft:
            if (road == Road::Test)
                uieasy::showTip(langtool::getStr("haveno_challenge_time"));
            else
                buyReset();
            return false;
    }
    // Reached only by a value outside the cases above, which counts as a refusal.
    return false;
}

void FightPanel::tapFight() {
    if (!passChecks(Road::Fight)) return;
    auto weak = weakSelf();
    // Handed to the hero selection. func1 fits this panel's layout again and func2 closes the
    // panel; both do nothing once the panel is gone.
    const Value params = makeMap({{"fight", true},
                                  {"func1", Value::function([weak](Args) -> Value {
                                       if (Ref<ViewBase> self = weak.lock())
                                           widgettool::adaptUIWidget(*self, "ui_fight_preview");
                                       return Value();
                                   })},
                                  {"func2", Value::function([weak](Args) -> Value {
                                       // The locked reference keeps the panel alive while it
                                       // closes itself.
                                       if (Ref<ViewBase> self = weak.lock()) self->onClose();
                                       return Value();
                                   })}});
    // The guide is told only if the selection screen was stacked.
    if (stackFromControl("btn_fight", kSelectHeros, {battleId_, params}))
        postMsg("MsgGuideClick", Value("btn_fight"));
}

void FightPanel::tapSweep() {
    // Runs before the star test, so a player with two stars and no attempts left is offered a
    // reset and not the star tip.
    if (!passChecks(Road::Sweep)) return;
    if (starNum_ < 3) {
        uieasy::showTip(langtool::getStr("battle_not_three_star_pass"));
        return;
    }
    stackFromControl("btn_fight_quick", kSweep, {battleId_});
}

void FightPanel::tapBuyFights() {
    buyReset();
}

// Walks through the conditions for buying attempts and stops at the first that fails, each with
// its own tip. Only when all hold does the confirmation box appear, and only its yes button sends
// the request.
void FightPanel::buyReset() {
    const std::optional<uieasy::DungeonCounters> counters = uieasy::dungeonCounters(battleType_);
    if (!counters) {
        uieasy::showTip(langtool::getStr("buy_challenge_time_max"));
        return;
    }
    // The function to check follows from the reset counter: 10078 leads to 9, any other counter to
    // 10.
    const int64_t function = counters->resets == 10078 ? 9 : 10;
    // functionOn shows the tip for a closed function itself, so nothing is added here.
    if (!uieasy::functionOn(Value(function), uieasy::ShowTip::Yes).open) return;
    const std::optional<uieasy::ResetState> reset = uieasy::resetState(battleType_, battleId_);
    if (!reset || !reset->canBuy) {
        uieasy::showTip(langtool::getStr("buy_challenge_time_max"));
        return;
    }
    if (!reset->price) {
        uieasy::showTip(langtool::getStr("shop_price_unknown"));
        return;
    }
    const uieasy::Price price = *reset->price;
    const std::string currency =
        langtool::getStr(tsv::common("item").get(price.currency).get("itemName"));
    // The last value is the number of resets still open: 3 allowed and 1 bought gives 2, and it
    // never drops below 0.
    const std::string content =
        langtool::formatStr("buy_challenge_time", price.amount, currency, reset->bought,
                            std::max(reset->allowed - reset->bought, 0.0));
    // The box may still be open when the panel has gone, so its callback carries a weak reference
    // and copies of the id, price and currency name, not this.
    auto weak = weakSelf();
    const Value id = battleId_;
    uieasy::showMessageBox(
        makeMap({{"content", content},
                 {"yesCb", Value::function([weak, id, price, currency](Args) -> Value {
                      // Checked when the player confirms, since the balance can change while the
                      // box is open. If it is too low, no request is sent.
                      if (uieasy::hostItemCount(price.currency) < price.amount) {
                          uieasy::showTip(langtool::formatStr("tip_not_enough_currency", currency));
                          return Value();
                      }
                      // Only after the server has answered is the count read again and the change
                      // announced to the other screens.
                      send("instance/reset", {id}, weak, [](FightPanel& panel) {
                          panel.refreshCounter();
                          panel.postMsg("refreshBattleUIOnTimesChange");
                      });
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Runs a level without the battle itself: it starts the instance and reports its end straight away
// with one hero. Works only where editorEnabled holds, even if called without the button.
void FightPanel::quickTest() {
    if (!editorEnabled() || !passChecks(Road::Test)) return;
    Value heroId;
    // Takes the first card in the collection's order; any owned card will do, and without one
    // there is nothing to send.
    if (gGameModel)
        for (const auto& entry : gGameModel->cards().getAllCards().order_pairs()) {
            heroId = entry.first;
            break;
        }
    if (heroId.isNil()) {
        uieasy::showTip(langtool::getStr("have_no_card"));
        return;
    }
    const Value id = battleId_;
    const auto weak = weakSelf();
    // The end is sent from the reply to the start, so the server sees them in that order. If the
    // panel is closed in between, the end is not sent.
    send("instance/start", {id}, weak, [id, heroId, weak](FightPanel&) {
        send("instance/end", {id, Value(3), Value(1), makeList({heroId}), Value(0)}, weak,
             [id](FightPanel& panel) {
                 // onClose may release the last other reference, and postMsg still needs the panel
                 // afterwards.
                 Ref<ViewBase> keep(&panel);
                 panel.onClose();
                 panel.postMsg("onDungeonEnd", id, Value(true));
             });
    });
}

void FightPanel::playChosenStory() {
    const Value chapter = row_.get("chapter"), idx = row_.get("idx");
    if (chapter.isNil()) return;
    const Value story = uieasy::checkJuqing(
        Value(static_cast<int64_t>(uieasy::StoryTrigger::dungeonChosen)), chapter, idx, Value());
    // The order matters: storyAlreadyStarted marks the pair as played, so it must be asked only
    // when there is a story to play.
    if (!story.truthy() || storyAlreadyStarted(chapter, idx)) return;
    uieasy::startJuqing(story, {});
}
