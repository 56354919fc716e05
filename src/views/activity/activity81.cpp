/*
 * Runs a hero draw page with the featured hero on the left and three heroes of the day on the
 * right, beside draw and refresh counters and countdowns. The featured_draw helpers turn loosely
 * typed data into usable values with fallbacks and keep the player's draw counter. Draws and
 * refreshes are sent to the server under one shared lock, busy_, so the two cannot overlap. A
 * successful reply first reloads record_ through readRecord and then redraws what depends on it;
 * the other order would show old data. bindNodes must come before onCreate, which dereferences the
 * bound nodes.
 */
#include "views/activity/activity81.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/clipping_node.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace featured_draw {

// The table maps an item to the cost of one draw, and the first entry with a numeric cost wins: if
// item 7 has the cost "x" and item 9 has 160, the result is item 9 at 160. Without such an entry
// the default item and cost stay.
Price drawPrice(const Value& data) {
    Price price{Value(kDefaultCostItem), static_cast<double>(kDefaultOnceCost)};
    const Value prices = data.isTable() ? data.get("drawCardPrice") : Value();
    if (const ::Table* t = prices.tablePtr()) {
        bool found = false;
        t->forEach([&](const Value& key, const Value& value) {
            const std::optional<double> once = numberOrNumericText(value);
            if (found || !once) return;
            found = true;
            price = Price{numericKey(key), *once};
        });
    }
    return price;
}

// Gives three ids whatever comes in, so callers can index three places without a check. Entries
// whose key is not numeric or whose id is not a number are dropped.
std::vector<Value> dayHeroIds(const Value& dayHeros) {
    std::map<double, Value> byKey;
    if (const ::Table* t = dayHeros.tablePtr())
        t->forEach([&](const Value& key, const Value& value) {
            const std::optional<double> k = numberOrNumericText(key);
            // The map sorts by the numeric key, so the result does not hang on the table's own
            // order: keys 3, 1, 10 and 2 come out as 1, 2, 3, and 10 falls outside the three.
            if (k && value.isNumber()) byKey[*k] = Value(value.toInt());
        });
    std::vector<Value> ids;
    for (const auto& [key, id] : byKey)
        if (ids.size() < 3) ids.push_back(id);
    // Short lists are filled with id 1: a single hero 1203 becomes 1203, 1, 1.
    while (ids.size() < 3)
        ids.emplace_back(int64_t{1});
    return ids;
}

Value featuredHero(const Value& record) {
    const Value hero = record.isTable() ? record.get("firstHeros") : Value();
    return hero.isNumber() ? Value(hero.toInt()) : Value(int64_t{1});
}

std::string counterKey(const Value& playerId) {
    return userdata::keyWith("SHENJIANGTIMES_%s", playerId);
}

// A counter not yet stored starts at 0, and a stored value that is not numeric also reads as 0
// instead of failing.
int64_t countedDraws(const Value& playerId) {
    const std::optional<double> n =
        numberOrNumericText(userdata::getTodayData(counterKey(playerId), Value(0)));
    return n ? static_cast<int64_t>(*n) : 0;
}

// Reads the counter and writes it back plus one, so 2 becomes 3. pull calls it on a successful
// reply, not on the tap.
void countDraw(const Value& playerId) {
    userdata::setTodayData(counterKey(playerId), Value(countedDraws(playerId) + 1));
}

}  // namespace featured_draw

namespace {

const mvc::ViewRegistration<Activity81> kRegistration{Activity81::kViewName};

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kAwardsView = "common.awards_display2";
constexpr std::string_view kMask = "activity/duli/dl_81/huodon118.astc";
constexpr std::string_view kUpTag = "activity/duli/dl_81/hd_81_gailv.astc";
constexpr std::string_view kCardBag = "res/img/card_bag/card_bag_%s_%s.astc";
constexpr std::string_view kSkillIcon = "res/img/skill_icon/%s.astc";
constexpr std::string_view kUnknownIcon = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr double kHeroScale = 1.2;
constexpr double kSkillScale = 0.81;
constexpr double kSkillGap = 20;
constexpr double kBagScale = 0.7;
constexpr double kDrawTapInterval = 1;
// Entries 2 to 5 of the list from getCardSkills are shown; setPanelLeft hands the tip the entry
// number less one, so 1 to 4.
constexpr int64_t kFirstSkill = 2;
constexpr int64_t kLastSkill = 5;
constexpr int64_t kFirstBadge = 15;
constexpr int64_t kLastBadge = 17;

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// A setting that is missing or not numeric counts as 0; for the refresh limit this means that
// refresh turns the player down even with no refresh used.
int64_t configCount(std::string_view name) {
    const std::optional<double> n = numberOrNumericText(easy::settingInForce(name));
    return n ? static_cast<int64_t>(*n) : 0;
}

Value playerId() {
    return uieasy::hostPlayer().get("playerId");
}

std::string clockOf(const timetool::Duration& d) {
    return formatText("%02d:%02d:%02d", d.hour, d.min, d.sec);
}

std::string itemName(const Value& itemId) {
    return uieasy::getCurrencyName(itemId);
}

void showItemTip(const Value& itemId, engine::Node* node) {
    uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", itemId}, {"count", 0}}),
                         node);
}

// Empties the node and adds the hero's combination marks from `start`, then its name at their
// width + dx, anchored at its left middle.
void setHeroComboName(engine::Node* node, const Value& cardId, engine::Vec2 start = {0, 0},
                      double dx = 0) {
    if (!node) return;
    node->removeAllChildren();
    const Value card = tsv::commonRow("card", cardId);
    const double width = uieasy::createHeroCombo(node, card.get("comboType"), 1, {}, start);
    Ref<engine::Text> name = engine::Text::create(langtool::getStr(card.get("cardName")), "", 24);
    name->setName("lab_name");
    name->setAnchorPoint({0, 0.5});
    // The name starts where the marks end: marks 60 wide with a dx of -5 put it at x 55.
    name->setPosition({width + dx, start.y});
    node->addChild(name);
}

// The cost item's coin picture: the frame of the loaded sheets, else the item icon file.
void loadCoin(engine::Node* node, const Value& itemId) {
    auto* image = dynamic_cast<engine::ImageView*>(node);
    const std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    if (!image || coin.empty()) return;
    const std::string frame = formatText(ui::IMG_PLIST_PATH, coin);
    if (engine::pictureExists(frame))
        image->loadTexture(frame, engine::PictureSource::Frame);
    else
        image->loadTexture(formatText(ui::ITEM_ICON, coin));
}

void setLabel(engine::Text* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

void Activity81::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    btnOne_ = bind<engine::Button>("btn_one");
    btnTen_ = bind<engine::Button>("btn_ten");
    btnRefresh_ = bind<engine::Button>("btn_refresh");
    btnInfo_ = bind<engine::Button>("btn_info");
    imgTitle_ = bind("img_title");
    imgTitle2_ = bind("img_title2");
    labTime_ = bind<engine::Text>("lab_time");
    forever_ = bind("sm_yongjiu_time");
    labTotal_ = bind<engine::Text>("panel_total.lab_total");
    labToday_ = bind<engine::Text>("lab_today_count");
    labRefresh_ = bind<engine::Text>("lab_refresh_time");
    labHeroTime_ = bind<engine::Text>("panel_hero.lab_hero_time");
    heroPanel_ = bind("panel_hero");
    dailyPanel_ = bind("panel_daily");
    for (const char* path : {"panel_total.img_total",
                             "btn_one.img_cost",
                             "btn_one.lab_cost",
                             "btn_ten.img_cost",
                             "btn_ten.lab_cost",
                             "panel_hero.node_spine",
                             "panel_hero.node_combo",
                             "panel_hero.node_skills",
                             "panel_hero.node_click",
                             "panel_hero.img_zizhi15",
                             "panel_hero.img_zizhi16",
                             "panel_hero.img_zizhi17",
                             "panel_daily.node_hero.img_1",
                             "panel_daily.node_hero.img_2",
                             "panel_daily.node_hero.img_3",
                             "panel_daily.node_name1",
                             "panel_daily.node_name2",
                             "panel_daily.node_name3",
                             "panel_daily.node_info1",
                             "panel_daily.node_info2",
                             "panel_daily.node_info3"})
        bind(path);
}

void Activity81::onCreate(Args args) {
    busy_ = false;
    // The name check keeps a second onCreate from stacking another dark layer over the first.
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap::ignore(), ui::Color{0, 0, 0, 200}, UseColour::Yes);
    const featured_draw::Price price = featured_draw::drawPrice(argAt(args, 1));
    costItem_ = price.item;
    onceCost_ = price.once;
    // Has to precede showCounts, showActivityTime and both panels, which all read record_.
    readRecord();

    const Value activity = uieasy::activityRecord(Value(featured_draw::kActivityId));
    poolHeroes_ = makeTable();
    upHeroes_ = makeTable();
    const Value rows = activity.get("itemDatas");
    if (const ::Table* t = rows.tablePtr())
        for (int64_t i = 1; i <= static_cast<int64_t>(t->length()); ++i) {
            // Field 5 of a row holds its rewards, and the first entry there is taken as the hero
            // id. Ids are table keys in poolHeroes_, so a hero named by several rows is listed
            // once.
            const Value reward = t->get(i).get(int64_t{5});
            const Value first = reward.isTable() ? reward.get(int64_t{1}) : Value();
            if (first.isNumber()) poolHeroes_.set(first, 1);
        }
    // Field 2 of the first row may be one id or a list: a single 1203 becomes a list of one, so
    // the loop below handles one shape. Nil leaves upHeroes_ empty, which later picks imgTitle_
    // over imgTitle2_.
    Value up = rows.get(int64_t{1}).get(int64_t{2});
    if (!up.isTable() && !up.isNil()) up = makeList({up});
    if (const ::Table* t = up.tablePtr())
        t->forEachIndex([&](int64_t, const Value& id) {
            const Value key = numericKey(id);
            if (key.isNumber()) upHeroes_.set(key, true);
        });
    totalCount_ = configCount("ACTIVITY_81_TOTAL_COUNT");
    totalRefreshCount_ = configCount("ACTIVITY_81_REFRESH_COUNT");

    bool anyUp = false;
    upHeroes_.asTable().forEach([&](const Value&, const Value&) { anyUp = true; });
    imgTitle2_->setVisible(anyUp);
    imgTitle_->setVisible(!anyUp);

    forever_->setVisible(false);
    endTime_ = activity.get("endTime");
    // Stops the timer of an earlier onCreate before a new one is set; an activity without a
    // numeric end time then runs none and shows forever_ instead of the countdown.
    viewUnSchedule();
    if (!endTime_.isNumber()) {
        labTime_->setVisible(false);
        forever_->setVisible(true);
    } else {
        labTime_->setVisible(true);
        showActivityTime();
        viewSchedule([this] { showActivityTime(); }, 1);
    }

    for (const char* path : {"panel_total.img_total", "btn_one.img_cost", "btn_ten.img_cost"})
        loadCoin(getResourceNode(path), costItem_);
    showTotal();
    setLabel(dynamic_cast<engine::Text*>(getResourceNode("btn_one.lab_cost")),
             numberToText(onceCost_));
    setLabel(dynamic_cast<engine::Text*>(getResourceNode("btn_ten.lab_cost")),
             numberToText(10 * onceCost_));
    showCounts();
    setPanelLeft();
    setPanelRight();

    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
    widgetex::onClick(*btnRefresh_, [this](const widgetex::ClickPayload&) { refresh(); });
    widgetex::onClick(*btnInfo_, [this](const widgetex::ClickPayload&) { openPreview(); });
    widgetex::onClick(
        *btnOne_, [this](const widgetex::ClickPayload&) { drawTapped(1); }, kDrawTapInterval);
    widgetex::onClick(
        *btnTen_, [this](const widgetex::ClickPayload&) { drawTapped(10); }, kDrawTapInterval);
}

// Swaps in the current record, or an empty table when there is none, so the get calls elsewhere
// find nil and use their fallbacks.
void Activity81::readRecord() {
    const std::optional<Value> record = uieasy::moduleRecord(30);
    record_ = record && record->isTable() ? *record : makeTable();
}

void Activity81::showTotal() {
    setLabel(labTotal_, numberToText(uieasy::getCurrencyOrItemCount(costItem_)));
}

// Mixes two sources: draws come from the stored counter of featured_draw, refreshes from
// flushTimes in record_. Both results are held at 0 or above, so 53 draws counted against a limit
// of 50 show 0 left, not -3.
void Activity81::showCounts() {
    const int64_t drawsLeft =
        std::max<int64_t>(0, totalCount_ - featured_draw::countedDraws(playerId()));
    setLabel(labToday_, langtool::formatStr(Value("activity81_zhaomu_count_desc"), drawsLeft));
    const std::optional<double> used = numberOrNumericText(record_.get("flushTimes"));
    const int64_t refreshLeft = std::max<int64_t>(
        0, totalRefreshCount_ - (used ? static_cast<int64_t>(*used) : int64_t{0}));
    setLabel(labRefresh_, langtool::formatStr(Value("activity81_refresh_count_desc"), refreshLeft));
}

void Activity81::showActivityTime() {
    const double now = timetool::getTime();
    if (endTime_.isNumber()) {
        // An end time already past gives 0 seconds rather than a negative duration; the same holds
        // for the hero's clock below, where a missing end also counts as 0.
        const timetool::Duration d =
            timetool::formatSeconds(std::max(0.0, endTime_.toNumber() - now));
        setLabel(labTime_, langtool::formatStr(Value("activity81_time_desc"), d.day, clockOf(d)));
    }
    // Read from record_ on each tick, so the end time of a new hero is picked up after a refresh
    // without setting a new timer.
    const std::optional<double> heroEnd = numberOrNumericText(record_.get("firstHerosEndTimer"));
    const timetool::Duration h =
        timetool::formatSeconds(heroEnd ? std::max(0.0, *heroEnd - now) : 0.0);
    setLabel(labHeroTime_, clockOf(h));
}

// Runs on opening and again after each successful refresh, so it empties the containers before
// filling them; old figures and icons would pile up otherwise.
void Activity81::setPanelLeft() {
    const Value hero = featured_draw::featuredHero(record_);
    engine::Node* spine = heroPanel_->getChildByName("node_spine");
    spine->removeAllChildren();
    // The glow behind the figure.
    uieasy::SpineParams glowParams;
    glowParams.anim = "animation";
    glowParams.loop = true;
    glowParams.scale = kHeroScale;
    if (Ref<engine::SkeletonAnimation> glow = uieasy::createCommonSpine(
            uieasy::commonSpinePath("circle_card_activity"), glowParams)) {
        glow->setName("hero_glow");
        glow->setPositionY(-10);
        spine->addChild(glow);
    }
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createCardSpine(hero, Value(0))) {
        figure->setName("hero_figure");
        figure->setScale(kHeroScale);
        spine->addChild(figure);
    }
    setHeroComboName(heroPanel_->getChildByName("node_combo"), hero);

    const Value qualification =
        alterConfigs ? alterConfigs->card_attr.get(hero).get(int64_t{1}).get("qualification")
                     : Value();
    // A qualification of 16 shows img_zizhi16 and hides 15 and 17. With 14, or with none because
    // alterConfigs is null, all three are hidden, since an empty optional equals no number.
    for (int64_t n = kFirstBadge; n <= kLastBadge; ++n)
        if (engine::Node* badge = heroPanel_->getChildByName("img_zizhi" + std::to_string(n)))
            badge->setVisible(numberOrNumericText(qualification) == static_cast<double>(n));

    engine::Node* skills = heroPanel_->getChildByName("node_skills");
    skills->removeAllChildren();
    const Value list = uieasy::getCardSkills(hero, Value(0));
    double x = 0;
    for (int64_t entry = kFirstSkill; entry <= kLastSkill; ++entry) {
        const Value skillId = list.get(entry);
        // Missing skills and icons that cannot be created leave no gap, since x moves on after an
        // icon is made and not per entry.
        if (skillId.isNil()) continue;
        const Value iconName = tsv::dataRow("skill", skillId).get("skillIcon");
        std::string path = iconName.isNil() ? std::string() : formatText(kSkillIcon, iconName);
        if (path.empty() || !isImageExist(path)) path = std::string(kUnknownIcon);
        Ref<engine::ImageView> icon = engine::ImageView::create(path);
        if (!icon) continue;
        icon->setName("skill_" + std::to_string(entry));
        icon->setScale(kSkillScale);
        icon->setAnchorPoint({0, 0.5});
        icon->setPosition({x, 0});
        // An icon 100 wide takes 0.81 * 100 + 20 = 101, and with the anchor at the left middle the
        // next one starts at x 101.
        x += kSkillScale * icon->getContentSize().width + kSkillGap;
        icon->setTouchEnabled(true);
        const Value data = makeMap({{"isLight", true},
                                    {"noUseServerData", true},
                                    {"skillId", skillId},
                                    {"cardId", hero},
                                    {"index", entry - 1}});
        // The click handler belongs to the icon, so it holds a raw pointer; a Ref would make the
        // icon own itself and keep it alive for good.
        engine::ImageView* raw = icon.get();
        widgetex::onClick(*icon, [data, raw](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["skill"]), data, raw);
        });
        skills->addChild(icon);
    }
    // node_click stays across refreshes, unlike the skill icons, so its handler is set anew each
    // time with the current hero captured by value.
    if (auto* click = dynamic_cast<engine::Widget*>(heroPanel_->getChildByName("node_click"))) {
        click->setTouchEnabled(true);
        widgetex::onClick(
            *click, [hero, click](const widgetex::ClickPayload&) { showItemTip(hero, click); });
    }
}

// Draws the three heroes of the day; unlike the left panel it is not redrawn by sendRefresh.
void Activity81::setPanelRight() {
    const std::vector<Value> ids = featured_draw::dayHeroIds(record_.get("dayHeros"));
    engine::Node* heroes = dailyPanel_->getChildByName("node_hero");
    for (size_t i = 1; i <= ids.size(); ++i) {
        const Value& cardId = ids[i - 1];
        const std::string n = std::to_string(i);
        if (engine::Node* image = heroes->getChildByName("img_" + n)) {
            image->removeAllChildren();
            // The mask picture is the stencil: the card bag shows just where the mask's alpha is
            // above the threshold of 0.2.
            Ref<engine::Node> stencil = spritetool::create(kMask);
            Ref<engine::ClippingNode> clip = engine::ClippingNode::create(stencil);
            clip->setName("clip");
            clip->setAlphaThreshold(0.2);
            const engine::Size box = image->getContentSize();
            clip->setPosition({box.width / 2, box.height / 2});
            Ref<engine::Node> bag = spritetool::create(formatText(kCardBag, cardId, 0));
            bag->setName("card_bag");
            bag->setScaleX(-kBagScale);
            bag->setScaleY(kBagScale);
            bag->setPosition({0, -10});
            clip->addChild(bag);
            image->addChild(clip);
        }
        setHeroComboName(dailyPanel_->getChildByName("node_name" + n), cardId, {0, 0}, -5);
        if (auto* info =
                dynamic_cast<engine::Widget*>(dailyPanel_->getChildByName("node_info" + n))) {
            info->setTouchEnabled(true);
            // cardId refers into the local ids, which are gone when the tap comes, so the handler
            // captures a copy of the value.
            widgetex::onClick(*info, [cardId, info](const widgetex::ClickPayload&) {
                showItemTip(cardId, info);
            });
        }
    }
}

// Both tables are keyed by hero id: poolHeroes_ is the list to show, and upHeroes_ goes along as
// the data of the kUpTag mark.
void Activity81::openPreview() {
    if (!gGameUI) return;
    const Value params =
        makeMap({{"title", makeMap({{"style", 2}, {"text", "activity81_yulan_title"}})},
                 {"center", makeMap({{"lineNum", 6},
                                     {"showBottomCount", false},
                                     {"specailTag", makeMap({{"scale", 0.8},
                                                             {"res", std::string(kUpTag)},
                                                             {"data", upHeroes_}})}})}});
    gGameUI->stackUI(kAwardsView, {poolHeroes_, params});
}

void Activity81::drawTapped(int64_t times) {
    // With a cost of 100 per draw, ten need 1000: a balance of 999 opens the obtain view and sends
    // nothing, 1000 goes on to pull. pull itself does not test the balance.
    if (uieasy::getCurrencyOrItemCount(costItem_) < static_cast<double>(times) * onceCost_) {
        stackFromControl(times == 1 ? "btn_one" : "btn_ten", kObtainView, {costItem_});
        return;
    }
    pull(times);
}

void Activity81::pull(int64_t times) {
    if (busy_ || !gGameNet) return;
    busy_ = true;
    gGameNet->doServerLogicWithErrorHandle(
        "drawCardGod/draw",
        [this, times](const Value& reply) {
            busy_ = false;
            readRecord();
            showTotal();
            // Has to come before showCounts, or the label would still show the number from before
            // this draw.
            featured_draw::countDraw(playerId());
            showCounts();
            Value groups = reply.get("data").get("rewardShow");
            if (!groups.isTable()) groups = makeTable();
            const bool ten = times == 10;
            Value center = makeMap(
                {{"showBottomCount", false}, {"showCardSpine", true}, {"lineNum", ten ? 6 : 3}});
            if (ten) {
                center.set("separatorLine", true);
                center.set("separatorLineText", langtool::getStr(Value("activity81_list_Tag_tip")));
            }
            if (gGameUI)
                gGameUI->stackUI(kAwardsView, {groups, makeMap({{"big", true},
                                                                {"title", makeMap({{"style", 3}})},
                                                                {"center", center}})});
        },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // A failure unlocks the page and changes nothing else here: no draw is counted and
            // record_ is not reloaded.
            busy_ = false;
            return true;
        },
        {Value(times)}, ReplyOwner(this));
}

void Activity81::refresh() {
    readRecord();
    const std::optional<double> used = numberOrNumericText(record_.get("flushTimes"));
    const double flushTimes = used ? *used : 0;
    // With a limit of 3, counts of 0 to 2 go on to the question and 3 shows the tip.
    if (flushTimes >= static_cast<double>(totalRefreshCount_)) {
        uieasy::showTip(langtool::getStr(Value("activity81_times_tip")));
        return;
    }
    // The price is looked up by the number of refreshes already made, so the first one asks with 0
    // and the next with 1.
    const std::optional<uieasy::Price> price =
        uieasy::getPriceByID(Value(featured_draw::kRefreshPriceId), Value(flushTimes));
    const Value item = price ? price->currency : Value(0);
    const double amount = price ? price->amount : 0;
    // The box may outlive the page, so its callback holds a weak reference and does nothing once
    // the page is gone.
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(
        makeMap({{"content", langtool::formatStr(Value("activity81_refresh_tip"),
                                                 numberToText(amount), itemName(item))},
                 {"yesText", "sm_confirm"},
                 {"noText", "sm_cancel"},
                 {"autoClose", true},
                 {"yesCb", Value::function([weak, item, amount](Args) {
                      auto* self = dynamic_cast<Activity81*>(weak.get());
                      if (!self) return Value();
                      // The balance is tested on confirmation and not when the box opens, as it
                      // may change in between; item and amount are the ones the box showed.
                      if (uieasy::getCurrencyOrItemCount(item) < amount) {
                          uieasy::showTip(
                              langtool::formatStr(Value("activity81_zuanshibuzu"), itemName(item)));
                          return Value();
                      }
                      self->sendRefresh();
                      return Value();
                  })},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Shares busy_ with pull, so a refresh confirmed while a draw is in flight is dropped, not queued.
void Activity81::sendRefresh() {
    if (busy_ || !gGameNet) return;
    busy_ = true;
    gGameNet->doServerLogicWithErrorHandle(
        "drawCardGod/flush",
        [this](const Value&) {
            busy_ = false;
            // record_ must be new before showCounts and setPanelLeft run, which read flushTimes
            // and firstHeros from it.
            readRecord();
            showCounts();
            setPanelLeft();
            // Posted last, so the message goes out when this page already shows the new hero.
            message::postMessage("shenjiang_refresh");
        },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            busy_ = false;
            return true;
        },
        {}, ReplyOwner(this));
}
