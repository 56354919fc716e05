/*
 * Shows a ranking event: the top three players, the player's own standing, the rewards by rank and
 * a showcase, with a second panel for the full list. The page is hidden from its creation until
 * the first reply; each reply passes through onBoard(), which stores it and redraws ranks and
 * rewards, while the fixed parts are built once. Changes of two watched currencies lead to a new
 * request, checked once a second. The full list sends no request: it gets the page's lines as
 * arguments, so openRankList() and the panel's onCreate() must agree on their order.
 */
#include "views/activity/activity119.h"

#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/shop_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_rules.h"
#include "views/activity/rank_board_rules.h"

namespace {

const mvc::ViewRegistration<Activity119> kRegistration{Activity119::kViewName};
const mvc::ViewRegistration<ActivityRankListPanel> kRankList{Activity119::kRankListView};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kCircle = "circle_card_activity";
constexpr std::string_view kMedal = "rank_yq/icon_rank_%s.astc";
constexpr int64_t kGold = 10002;
constexpr int64_t kRechargeGold = 10011;
constexpr double kPageHeadScale = 0.35;
constexpr double kListHeadScale = 0.8;
constexpr double kRewardScale = 0.8;
constexpr double kRewardGap = 10;
constexpr double kContentTop = 8;
constexpr double kContentBottom = 10;
constexpr double kServerTagGap = 6;
constexpr double kExtraLineShift = 20;
constexpr double kVoiceDelay = 0.3;

// Render tags: reward row and rank slot parts, item icons and heads.
constexpr int kTagBackground = 1;
constexpr int kTagRange = 2;
constexpr int kTagMedal = 2;
constexpr int kTagName = 3;
constexpr int kTagIcon = 2;
constexpr int kTagHead = 3;

engine::Text* textIn(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

void setColour(engine::Text& label, int colour) {
    label.setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[colour]));
}

int64_t activityIdOf(const Value& v) {
    return static_cast<int64_t>(numberOf(numericKey(v)).value_or(0));
}

// The showcase's scale and drop by the kind of item it shows.
std::pair<double, double> showcaseLook(int64_t itemType) {
    // The first number is the scale, the second an offset in y, so cards, skins and ShenBing are
    // drawn smaller and lower than a plain item.
    if (itemType == game::ITEM_TYPE["Card"] || itemType == game::ITEM_TYPE["Skin"])
        return {0.6, -120};
    if (itemType == game::ITEM_TYPE["ShenBing"]) return {0.7, -60};
    return {1.2, 0};
}

}  // namespace

void Activity119::bindNodes() {
    nodeAnim_ = bind("node_anim");
    btnRank_ = bind<engine::Button>("btn_rank");
    imgTitle_ = bind<engine::ImageView>("img_title");
    labDay_ = bind<engine::Text>("lab_day");
    labTime_ = bind<engine::Text>("lab_time");
    permanent_ = bind<engine::Text>("sm_yongjiu_time");
    labMyRank_ = bind<engine::Text>("lab_my_rank");
    labCondition_ = bind<engine::Text>("lab_rank_condition");
    scRank_ = bind("sc_rank");
    scContent_ = bind<engine::ScrollView>("sc_content");
    templateReward_ = bind<engine::Widget>("template_reward");
    nodeMyReward_ = bind("node_my_reward");
}

// The view is hidden before the request goes out, and the success reply fills the page first and
// shows it after, so no half-built page is seen. Without a net object the method ends early and
// the page stays hidden.
void Activity119::onCreate(Args args) {
    takePageArgs(args);
    id_ = activityIdOf(activityId());
    if (!rank_board::knownBoard(id_))
        logf(LogLevel::Warn, kTag, "ranking board {} has no texts of its own: it takes 119's", id_);
    built_ = false;
    refreshPending_ = false;
    templateReward_->setVisible(false);
    setVisible(false);
    permanent_->setVisible(false);
    gold_ = uieasy::getCurrencyCount(Value(kGold));
    rechargeGold_ = uieasy::getCurrencyCount(Value(kRechargeGold));
    // The event only raises a flag, so a burst of currency changes costs one check at the next
    // tick and not a request each.
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshPending_ = true; });
    viewSchedule([this] { checkRefresh(); }, 1, 1);
    if (!gGameNet) return;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "activity/getRankList",
        [this](const Value& reply) {
            onBoard(reply.get("data"), true);
            setVisible(true);
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // The page goes without a panel; the hub makes it anew when its tab is chosen.
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
            return false;
        },
        {Value(id_)}, ReplyOwner(this));
}

// While the page is hidden the flag is kept, so a change made meanwhile is handled once it is
// visible again. A change in some other currency clears the flag without a request, for only the
// two stored amounts are compared.
void Activity119::checkRefresh() {
    if (!refreshPending_ || !isVisible()) return;
    refreshPending_ = false;
    const double gold = uieasy::getCurrencyCount(Value(kGold));
    const double recharge = uieasy::getCurrencyCount(Value(kRechargeGold));
    if (gold == gold_ && recharge == rechargeGold_) return;
    gold_ = gold;
    rechargeGold_ = recharge;
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getRankList", [this](const Value& reply) { onBoard(reply.get("data"), false); },
        {Value(id_)}, ReplyOwner(this));
}

// A reply without a table becomes an empty one, so the later lookups in reply_ need no test of
// their own. The lines are made before the drawing because showRanks() and the rank list read
// lines_.
void Activity119::onBoard(const Value& data, bool first) {
    reply_ = data.isTable() ? data : makeTable();
    lines_ = rank_board::boardLines(id_, uieasy::activityRows(Value(id_)), reply_.get("list"));
    // Guards the click handler and the countdown schedule in buildView(), which a refresh must not
    // set up again.
    if (first && !built_) {
        built_ = true;
        buildView();
    }
    showRanks();
    showRewards();
}

std::string Activity119::itemName() const {
    const Value item = rank_board::namedItemId(uieasy::activityRows(Value(id_)));
    return langtool::getStr(tsv::commonRow("item", item).get("itemName"));
}

// Sets up what does not depend on the board: the looping circle animation, the rank button, the
// title and the countdown. An endTime that is not a number leaves end_ empty, which stands for an
// event without an end.
void Activity119::buildView() {
    nodeAnim_->removeAllChildren();
    uieasy::SpineParams circle;
    circle.anim = "stand";
    circle.loop = true;
    circle.name = "spine_circle";
    if (Ref<engine::SkeletonAnimation> c =
            uieasy::createCommonSpine(formatText(ui::SPINE_COMMON_PATH, kCircle, kCircle), circle))
        nodeAnim_->addChild(c);
    widgetex::onClick(*btnRank_, [this](const widgetex::ClickPayload&) { openRankList(); });
    spritetool::loadTextureEx(imgTitle_, rank_board::titlePicture(id_));
    const Value end = uieasy::activityRecord(Value(id_)).get("endTime");
    end_ = end.isNumber() ? std::optional<double>(end.asNumber()) : std::nullopt;
    showCountdown();
    // Scheduled only with time left, so end_ is set whenever the callback reads it. The callback
    // draws before it tests, so the run that finds the time used up still puts up the closing
    // text.
    if (end_ && *end_ - timetool::getTime() > 0)
        viewSchedule(
            [this] {
                showCountdown();
                return *end_ - timetool::getTime() > 0;
            },
            1, 1);
}

// No end shows the permanent label with its own text, a passed end shows the same label with the
// closing text, and a running event shows days and clock. With 90000 seconds left the day label
// reads 1 and its unit, and the clock gets one hour; under a day the day label is emptied.
void Activity119::showCountdown() {
    if (!end_) {
        labDay_->setVisible(false);
        labTime_->setVisible(false);
        permanent_->setVisible(true);
        return;
    }
    const double left = *end_ - timetool::getTime();
    if (left <= 0) {
        labDay_->setVisible(false);
        labTime_->setVisible(false);
        permanent_->setVisible(true);
        permanent_->setString(langtool::getStr(Value("activity144_time_desc4")));
        return;
    }
    const timetool::Duration d = timetool::formatSeconds(left);
    labDay_->setString(d.day > 0 ? std::to_string(d.day) + langtool::getStr(Value("tian")) : "");
    labTime_->setString(timetool::formatClock(d.hour, d.min, d.sec));
}

// Runs for every reply over the same three slots, so heads are removed and names emptied before
// the new line is filled in; otherwise the last board would show through where a rank has no
// player now.
void Activity119::showRanks() {
    const Value my = reply_.get("my");
    labMyRank_->setString(rank_board::ownRankText(my));
    const Value score = my.isTable() ? my.get("score") : Value();
    labCondition_->setString(
        rank_board::pageScoreText(id_, score.isNil() ? Value(int64_t{0}) : score,
                                  rank_board::namesItem(id_) ? itemName() : std::string()));
    const Value me = uieasy::myPlayerId();
    for (int64_t p = 1; p <= 3; ++p) {
        engine::Node* slot = nodetool::get(*scRank_, "panel_rank_" + std::to_string(p));
        if (!slot) continue;
        activity::setPartTag(nodetool::get(*slot, "img_bg"), kTagBackground);
        activity::setPartTag(nodetool::get(*slot, "img_medal"), kTagMedal);
        engine::Node* head = nodetool::get(*slot, "node_head");
        engine::Text* name = textIn(*slot, "lab_name");
        if (head) head->removeAllChildren();
        if (!name) continue;
        name->setDrawTag(kTagName);
        name->setString("");
        auto* server = textIn(*slot, "lab_server");
        // Board 193 gets a server label even when the layout has none: a copy of the name label,
        // renamed to lab_server so that the lookup above can find it at the next reply. Its left
        // anchor makes the text start at the point computed below.
        if (!server && id_ == 193) {
            Ref<engine::Node> copy = name->clone();
            if (auto* label = dynamic_cast<engine::Text*>(copy.get())) {
                label->setName("lab_server");
                label->setAnchorPoint({0, 0.5});
                name->getParent()->addChild(copy);
                server = label;
            }
        }
        if (server) server->setString("");
        const Value line = lines_.get(p);
        if (rank_board::isPlaceholder(line)) {
            name->setString(line.get("sTip").isNil() ? "" : line.getString("sTip"));
            setColour(*name, 2);
            continue;
        }
        // The nil test is needed because a missing player id and a line without one would both
        // turn into an empty number and compare equal.
        const bool own = !me.isNil() && numberOf(line.get("playerId")) == numberOf(me);
        if (head) {
            uieasy::PlayerHeadParams params;
            params.hideVip = true;
            params.renderTag = kTagHead;
            if (Ref<engine::Widget> h = uieasy::createPlayerHead(line, params)) {
                h->setScale(kPageHeadScale);
                head->addChild(h);
            }
        }
        name->setString(textOrNumberText(line.get("name")));
        setColour(*name, own ? 6 : 2);
        if (server && !own) {
            server->setString(uieasy::getActualServerIDString(line.get("playerId")));
            const engine::Size size = name->getContentSize();
            const engine::Vec2 at = name->getPosition();
            // The right edge of the name, whatever its anchor: at x 100, 80 wide and anchored at
            // 0.5 it is 100 + 80 * 0.5 = 140, and the server text starts at 146. The name must be
            // set before this, for its width is measured here.
            const double left = at.x + size.width * (1 - name->getAnchorPoint().x);
            server->setPosition({left + kServerTagGap, at.y});
        }
    }
}

void Activity119::showRewards() {
    const Value rows = uieasy::activityRows(Value(id_));
    scContent_->removeAllChildren();
    int64_t count = 0;
    // Rows are counted up to the first gap; rows after it are not shown.
    for (int64_t i = 1; rows.get(i).isTable(); ++i)
        ++count;
    const double rowHeight = templateReward_->getContentSize().height;
    const engine::Size view = scContent_->getContentSize();
    // Rows hang from the top of the inner area, so its height is needed before a row is placed.
    // Five rows of 100 in a view of 400 give 500 + 8 + 10 = 518; row 1 has its top at 510 and row
    // 5 at 110, which leaves the 10 below. With few rows the view's own height is used.
    const double height = std::max(
        view.height, rowHeight * static_cast<double>(count) + kContentTop + kContentBottom);
    scContent_->setInnerContainerSize({view.width, height});
    uieasy::ItemIconParams params;
    params.light = true;
    params.renderTag = kTagIcon;
    for (int64_t i = 1; i <= count; ++i) {
        const Value row = rows.get(i);
        Ref<engine::Widget> item = refCast<engine::Widget>(templateReward_->clone());
        if (!item) break;
        item->setVisible(true);
        item->setName("reward_" + std::to_string(i));
        item->setAnchorPoint({0, 1});
        item->setPosition({0, height - kContentTop - rowHeight * static_cast<double>(i - 1)});
        activity::setPartTag(nodetool::get(*item, "img_bg"), kTagBackground);
        if (engine::Text* range = textIn(*item, "lab_range")) {
            range->setDrawTag(kTagRange);
            range->setString(rank_board::rangeText(row));
        }
        if (engine::Node* holder = nodetool::get(*item, "node_rewards")) {
            holder->removeAllChildren();
            double x = 0;
            for (const auto& [itemId, n] : offers::rewardPairs(row.get(int64_t{5}))) {
                // x is the left edge of the next icon. An icon 100 wide takes 80 after scaling:
                // the first sits at 40, x moves to 90, and the second sits at 130. An icon that
                // could not be made takes no room.
                Ref<engine::Node> icon = activity::tipItemIcon(itemId, n, params);
                if (!icon) continue;
                icon->setScale(kRewardScale);
                const double w = icon->getContentSize().width * kRewardScale;
                icon->setPosition({x + w / 2, 0});
                x += w + kRewardGap;
                holder->addChild(icon);
            }
        }
        scContent_->addChild(item);
    }
    showShowcase(rows);
}

// An item named by the rows comes first, and only without one is the pair from firstPlaceBest()
// shown as a plain icon. If the named item yields no node, the holder stays empty, with no second
// choice.
void Activity119::showShowcase(const Value& rows) {
    nodeMyReward_->removeAllChildren();
    const Value showcase = rank_board::showcaseId(rows);
    Ref<engine::Node> shown;
    Value voiceOf;
    if (!showcase.isNil()) {
        uieasy::ShowcaseItem item = uieasy::shopShowItemLogic(showcase, Value(int64_t{0}));
        shown = item.node;
        if (shown) {
            const auto [scale, drop] = showcaseLook(item.itemType);
            shown->setScale(scale);
            shown->setPosition({0, drop});
        }
        voiceOf = showcase;
    } else if (const auto best = rank_board::firstPlaceBest(rows)) {
        uieasy::ItemIconParams params;
        params.light = true;
        shown = activity::tipItemIcon(best->first, best->second, params);
    }
    if (!shown) return;
    shown->setName("showcase");
    nodeMyReward_->addChild(shown);
    // Only an animated figure named by the rows gets a voice; the plain icon leaves voiceOf nil
    // and stays silent.
    if (dynamic_cast<engine::SkeletonAnimation*>(shown.get()) && !voiceOf.isNil())
        uieasy::playCardSound(voiceOf, "introductionVoice", kVoiceDelay);
}

// Hands over the lines the page drew last, so the list and the page agree. The argument order is
// id, lines, score key, second score key, item name; without lines the button does nothing.
void Activity119::openRankList() {
    if (!lines_.isTable() || lines_.asTable().empty() || !gGameUI) return;
    const rank_board::BoardKeys& keys = rank_board::boardKeys(id_);
    const std::string name = rank_board::namesItem(id_) ? itemName() : std::string();
    gGameUI->stackUI(kRankListView,
                     {Value(id_), lines_, Value(keys.score), Value(keys.secondScore), Value(name)});
}

// The extra reference keeps the view alive until the base onClose() has returned, as closing may
// drop the last one held elsewhere.
void Activity119::onClose() {
    Ref<ViewBase> keep(this);
    if (scContent_) scContent_->removeAllChildren();
    ViewBase::onClose();
}

// ---- The rank list

void ActivityRankListPanel::bindNodes() {
    list_ = bind<engine::ListView>("li_items");
    template_ = bind<engine::Widget>("panel_main.template_item");
}

// Reads its arguments by position and takes defaults for missing ones, so with none the id is 0,
// the texts are empty and the list has no rows.
void ActivityRankListPanel::onCreate(Args args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(0);
    template_->setVisible(false);
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    const int64_t id = args.empty() ? 0 : activityIdOf(args[0]);
    const Value lines = args.size() > 1 ? args[1] : Value();
    auto textArg = [&](size_t i) {
        return args.size() > i && args[i].isString() ? std::string(args[i].asString())
                                                     : std::string();
    };
    const std::string scoreKey = textArg(2);
    const std::string secondKey = textArg(3);
    const std::string name = textArg(4);
    // The second score line needs both a pack factor for the board and a second key; otherwise the
    // single line keeps its place in the template.
    const bool twoLines = rank_board::packFactor(id) > 0 && !secondKey.empty();
    for (int64_t p = 1; lines.isTable() && !lines.get(p).isNil(); ++p) {
        const Value line = lines.get(p);
        Ref<engine::Widget> item = refCast<engine::Widget>(template_->clone());
        if (!item) break;
        item->setVisible(true);
        item->setName("item_" + std::to_string(p));
        auto* medal = dynamic_cast<engine::ImageView*>(nodetool::get(*item, "img_rank"));
        engine::Text* rank = textIn(*item, "lab_rank");
        // Ranks 1 to 3 carry a medal picture, rank 2 for instance "rank_yq/icon_rank_2.astc"; from
        // 4 on the number is shown.
        if (medal) medal->setVisible(p <= 3);
        if (rank) rank->setVisible(p > 3);
        if (p <= 3 && medal)
            medal->loadTexture(formatText(kMedal, std::to_string(p)));
        else if (rank)
            rank->setString(std::to_string(p));
        engine::Text* nameLabel = textIn(*item, "lab_name");
        engine::Text* msg = textIn(*item, "lab_msg");
        engine::Text* extra = textIn(*item, "lab_msg_extra");
        engine::Node* head = nodetool::get(*item, "node_head");
        if (head) head->removeAllChildren();
        if (rank_board::isPlaceholder(line)) {
            if (nameLabel) nameLabel->setString(line.isTable() ? line.getString("sTip") : "");
            if (msg) msg->setString("");
            if (extra) extra->setString("");
        } else {
            if (head)
                if (Ref<engine::Widget> h = uieasy::createPlayerHead(line)) {
                    h->setScale(kListHeadScale);
                    head->addChild(h);
                }
            if (nameLabel) nameLabel->setString(textOrNumberText(line.get("name")));
            const auto [first, second] =
                rank_board::listScoreLines(id, scoreKey, secondKey, name, line.get("score"));
            if (msg) msg->setString(first);
            if (extra) extra->setString(second);
            if (twoLines && msg && extra) {
                // Each row is a fresh clone, so the shift of 20 up and 20 down starts from the
                // template's place and does not add up over the rows.
                msg->setPositionY(msg->getPositionY() + kExtraLineShift);
                extra->setPositionY(extra->getPositionY() - kExtraLineShift);
            }
        }
        list_->pushBackCustomItem(item);
    }
    doEnterAni();
}
