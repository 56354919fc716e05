/*
 * Runs the screen of a timed draw event: the cost and points of each draw kind, the token count,
 * the top prize, and the ranking and chests it shares with its base class. Opening fills the parts
 * in turn. setDrawKinds leaves behind a record per draw kind and the token, which the draw
 * buttons, the count and the get button then use. A draw sends the stored record and stacks the
 * result screen. The later refresh message fetches the event again and redraws what a draw can
 * change, while costs and records stay as first read.
 */
#include "views/activity/activity152.h"

#include <optional>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/pub_easy.h"
#include "uieasy/sound_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"

namespace {

const mvc::ViewRegistration<Activity152> kRegistration{Activity152::kViewName};

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kAnimView = "city.pub.draw_card_anim";
constexpr std::string_view kWeaponPath = "res/spine/weapon/%s/%s.skel";
// These numbers are also the endings of node names, so 10 leads to btn_10; a further kind needs
// matching nodes in the layout.
constexpr int64_t kDrawKinds[] = {1, 10};
constexpr double kCostIconScale = 0.8;
constexpr double kCostIconX = 90;
constexpr double kHeroScale = 1.6;
constexpr double kVoiceDelay = 0.3;

// An index past the end gives nil, so opening the screen with fewer arguments reads nothing out of
// range.
Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

std::string timesText(int64_t times) {
    return std::to_string(times);
}

// The figure of a hero, fragment or skin item: the hero and, for a skin, the skin it wears.
Ref<engine::Node> heroFigure(const Value& itemId, const Value& item, int64_t type, Value& heroId) {
    uieasy::SpineParams params;
    params.scale = kHeroScale;
    // A card item carries the hero's own id; a fragment or skin names the hero in `attribute1`.
    // heroId is handed back to the caller, which needs it for the voice.
    heroId = type == game::ITEM_TYPE["Card"] ? itemId : item.get("attribute1");
    // For a skin the item id itself is the skin id. An id that is not a number leaves the skin
    // parameter at its default.
    if (type == game::ITEM_TYPE["Skin"] && itemId.isNumber()) params.skinId = itemId.toInt();
    return uieasy::createHeroSpine(heroId, params);
}

// The figure of a weapon item: its `attribute1` names the row whose `attribute1` is the weapon.
Ref<engine::Node> weaponFigure(const Value& item) {
    const Value other = tsv::commonRow("item", item.get("attribute1"));
    const Value number = other.isTable() ? other.get("attribute1") : Value();
    // Without a usable second row there is no file name to build, so null goes back and the caller
    // shows no figure.
    if (!number.isNumber()) return nullptr;
    // The name fills both the folder and the file: number 12 gives
    // res/spine/weapon/weapon_12/weapon_12.skel.
    const std::string name = "weapon_" + numberToText(number);
    Ref<engine::SkeletonAnimation> figure =
        engine::SkeletonAnimation::createWithFile(formatText(kWeaponPath, name, name));
    if (figure) spinetool::play(figure.get(), "stand2", spinetool::Loop::Yes);
    return figure;
}

}  // namespace

void Activity152::bindNodes() {
    bindShared();
    maxAward_ = bind("node_max_award");
    useToken_ = bind("panel_use_cyn");
    tokenCount_ = bind<engine::Text>("lab_cyn_count");
}

void Activity152::onCreate(Args args) {
    // Kept before setDrawKinds runs, because that method copies the flag into each draw record;
    // refreshFromServer sends it too.
    isGlobal_ = argAt(args, 2);
    openShared(argAt(args, 0), argAt(args, 1));
    // The token is read at the tap, not here: setDrawKinds picks it further down. While it is nil
    // a tap does nothing.
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) {
        if (!token_.isNil()) stackOn("btn_get", kObtainView, {token_});
    });
    buildChests();
    showMaxAward();
    setScore();
    setBaoxiangShow();
    setPanelRight();
    setDrawKinds();
    // A currency change only needs the local count read again; the message after a draw goes to
    // the server, since points, ranking and chests may have moved.
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshUseCYNCount(); });
    regMsg("draw_card_refresh_view", [this](std::string_view, Args) { refreshFromServer(); });
}

void Activity152::setDrawKinds() {
    // Both are rebuilt from the configuration below. Clearing them first keeps no record of a kind
    // that is gone and lets the token be chosen anew.
    records_.clear();
    token_ = Value();
    for (int64_t times : kDrawKinds) {
        auto* button = dynamic_cast<engine::Button*>(
            getResourceNode("panel_left.panel_draw.btn_" + timesText(times)));
        // The handler captures only the number and looks its record up when tapped, so it can be
        // attached before the records exist.
        if (button)
            widgetex::onClick(*button,
                              [this, times](const widgetex::ClickPayload&) { onDrawCard(times); });
    }
    const Value info = draw_event::tableMember(info_, "trunTableConfig");
    for (const draw_event::DrawKind& kind :
         draw_event::drawKinds(draw_event::tableMember(info, "itemTsvData"))) {
        const std::string k = timesText(kind.times);
        if (auto* score = dynamic_cast<engine::Text*>(
                getResourceNode("panel_left.panel_score.lab_score_" + k)))
            score->setString(textOrNumberText(kind.score));
        if (engine::Node* cost = getResourceNode("panel_left.panel_draw.panel_cost_" + k)) {
            if (auto* amount = dynamic_cast<engine::Text*>(cost->getChildByName("lab_cost")))
                amount->setString(textOrNumberText(kind.costCount));
            // The icon is found by the name given below and removed first, so running this method
            // again does not pile icons up.
            if (engine::Node* old = cost->getChildByName("cost_icon")) old->removeFromParent();
            Ref<engine::Node> icon =
                uieasy::createItem(kind.costItem, Value(0), Value(ui::ITEM_SHOW_TYPE["small"]));
            if (icon) {
                icon->setName("cost_icon");
                icon->setScale(kCostIconScale);
                icon->setPosition({kCostIconX, cost->getContentSize().height / 2});
                cost->addChild(icon);
            }
        }
        // This is what a draw of this kind sends; onDrawCard adds the number of draws.
        records_[kind.times] = makeMap(
            {{"itemId", kind.costItem}, {"count", kind.costCount}, {"isGlobal", isGlobal_}});
        // The first kind with a cost item decides the token. Later kinds do not replace it, even
        // if they cost something else.
        if (token_.isNil()) token_ = kind.costItem;
    }
    useToken_->removeAllChildren();
    if (!token_.isNil())
        if (Ref<engine::Node> icon =
                uieasy::createItem(token_, Value(0), Value(ui::ITEM_SHOW_TYPE["small"]))) {
            const engine::Size size = useToken_->getContentSize();
            icon->setPosition({size.width / 2, size.height / 2});
            useToken_->addChild(icon);
        }
    refreshUseCYNCount();
}

Value Activity152::drawRecord(int64_t times) const {
    const auto it = records_.find(times);
    return it == records_.end() ? Value() : it->second;
}

void Activity152::onDrawCard(int64_t times) {
    const Value record = drawRecord(times);
    // A button whose kind is not in the configuration has no record, and its tap sends nothing.
    if (record.isNil()) return;
    record.set("times", times);
    // The reply can come after the screen has closed, so the callback holds a weak reference and
    // its own copy of the activity id instead of using members.
    WeakRef<ViewBase> weak = weakSelf();
    const Value activityId = activityId_;
    uieasy::drawCardToServer(
        Value(), activityId_,
        [weak, activityId, record](const Value& data, const Value&, const Value&) {
            if (!weak.get() || !gGameUI || !viewBuilt(kAnimView)) return;
            gGameUI->stackUI(kAnimView, {Value(-1), activityId, data, record});
        },
        [](const Value&, const Value&, const Value&) {}, record);
}

void Activity152::refreshFromServer() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "timeLimitDrawCard/get",
        [this](const Value& reply) {
            // The new ranking has to be stored before setRank draws it.
            applyRankList(reply.get("data").get("rankList"));
            setRank();
            setScore();
            setBaoxiangShow();
            refreshUseCYNCount();
        },
        {isGlobal_}, ReplyOwner(this));
}

void Activity152::refreshUseCYNCount() {
    if (token_.isNil()) return;
    tokenCount_->setString(numberToText(uieasy::getCurrencyOrItemCount(token_)));
}

void Activity152::showMaxAward() {
    maxAward_->removeAllChildren();
    // Rows count from 1; field 6 of the first row is the item id of the top prize, accepted as a
    // number or as numeric text.
    const Value first = uieasy::activityRecord(activityId_).get("itemDatas").get(int64_t{1});
    const std::optional<double> prize =
        first.isTable() ? numberOrNumericText(first.get(6)) : std::nullopt;
    // The holder was emptied above, so without a prize, or with an id that has no item row, it
    // stays empty.
    if (!prize) return;
    const Value itemId(static_cast<int64_t>(*prize));
    const Value item = tsv::commonRow("item", itemId);
    if (!item.isTable()) return;
    uieasy::SpineParams glowParams;
    glowParams.loop = true;
    glowParams.scale = 1;
    // The glow joins the holder before the figure and so lies behind it; if it cannot be created,
    // the figure still shows.
    if (Ref<engine::SkeletonAnimation> glow = uieasy::createCommonSpine(
            uieasy::commonSpinePath("circle_card_activity"), glowParams)) {
        glow->setName("max_award_glow");
        spinetool::play(glow.get(), "play", spinetool::Loop::Yes);
        maxAward_->addChild(glow);
    }
    const int64_t type = item.getInt("itemType", 0);
    Ref<engine::Node> figure;
    if (type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["CardFragments"] ||
        type == game::ITEM_TYPE["Skin"]) {
        Value heroId;
        figure = heroFigure(itemId, item, type, heroId);
        // The voice belongs to heroes only and waits for a figure to exist; weapons and plain
        // items stay silent.
        if (figure) uieasy::playCardSound(heroId, "introductionVoice", kVoiceDelay);
    } else if (type == game::ITEM_TYPE["ShenBing"]) {
        figure = weaponFigure(item);
    } else {
        // Any other item type falls back to its ordinary icon.
        uieasy::ItemIconParams params;
        params.light = true;
        figure = uieasy::createItem(itemId, Value(0), Value(0), params);
    }
    if (!figure) return;
    figure->setName("max_award_figure");
    maxAward_->addChild(figure);
}

DrawEventScreen::RankLook Activity152::rankLook() const {
    RankLook look;
    look.tag =
        activityId_.toNumber() == 153 ? draw_event::ServerTag::Yes : draw_event::ServerTag::No;
    return look;
}

// With four chests on a holder 400 wide, k = 1 stands at 100 and k = 4 at 400. The casts matter,
// as whole-number division would put each k below n at 0; n = 0 returns early to avoid dividing by
// zero.
double Activity152::chestX(size_t k, size_t n, const Value&) const {
    if (n == 0) return 0;
    return static_cast<double>(k) / static_cast<double>(n) * chestHolder_->getContentSize().width;
}

// The points are ignored here: the bar follows the chest states alone, in step with the even
// spacing of chestX.
double Activity152::barPercent(const std::vector<draw_event::ChestState>& states, double) const {
    return draw_event::barByChests(states);
}
