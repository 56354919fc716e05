/*
 * Shows a ranking of players as a podium for the first three places, scrolling lines from place 4
 * on, and the player's own line outside the scroll view. init takes over the line template and the
 * own line, then calls resetView, which clears the old list and starts fill as a task spread over
 * frames. fill draws the entries, then the own line, and lays out and reveals the board last. The
 * list data stays in data_, since refreshMy looks up the player's rank there. Taps on podium
 * places and lines meet in touchItem.
 */
#include "views/city/rank/rank_person_panel.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/rank/rank_line.h"
#include "views/city/rank/rank_rules.h"

namespace {

const mvc::ViewRegistration<RankPersonPanel> kRegistration{RankPersonPanel::kViewName};

constexpr std::string_view kMemoView = "city.pvp.pvp_change_memo";
constexpr double kFigureScale = 0.95;
constexpr double kTopGap = 3;
constexpr double kPodiumGap = 10;
constexpr double kLineGap = 4;
constexpr double kLeftInset = 5;
constexpr double kLineInset = 12;
constexpr double kPressedScale = 0.98;
constexpr int kStepsPerFrame = 2;
constexpr int kTaskBudget = 1000;
constexpr std::string_view kNameStyle = "PLAYER_TITLE_WIDTH_RANK";

template <class T = engine::Node>
T* child(engine::Node& node, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(node, name));
}

// A value that is no number shows as 0 after the caption.
std::string spaced(std::string_view caption, const Value& value) {
    return formatText("%s %s", caption, rank_line::numberText(value));
}

// An entry without an id is never the player's, even if the host player has none either.
bool isMine(const Value& entry) {
    const Value id = entry.get("playerId");
    return !id.isNil() && id == uieasy::hostPlayer().get("playerId");
}

}  // namespace

void RankPersonPanel::bindNodes() {
    scBoard_ = bind<engine::ScrollView>("sc_board");
    podium_ = bind<engine::Widget>("sc_board.panel_podium");
    // Places count from 1 and the array from 0, so panel_place_1 sits in places_[0]; the same
    // shift recurs wherever places_ is read.
    for (int n = 1; n <= 3; ++n)
        places_[n - 1] =
            bind<engine::Widget>("sc_board.panel_podium.panel_place_" + std::to_string(n));
}

void RankPersonPanel::onCreate(Args) {
    scBoard_->setScrollBarEnabled(false);
    // The board stays hidden until fill has drawn and laid out everything, so a half-built list is
    // not seen.
    scBoard_->setVisible(false);
}

void RankPersonPanel::init(const Value& data, const Value& images, Ref<engine::Widget> lineTemplate,
                           Ref<engine::Widget> ownLine) {
    template_ = std::move(lineTemplate);
    ownLine_ = std::move(ownLine);
    if (ownLine_) {
        ownLine_->setName("panel_my");
        ownLine_->setVisible(false);
        ownLine_->setPosition({0, 0});
        // The own line hangs on the resource node, not in the scroll view, so it stays put while
        // the list scrolls.
        getResourceNode()->addChild(ownLine_);
        if (engine::Node* extra = nodetool::get(*ownLine_, "lab_extra")) extra->setVisible(false);
    }
    resetView(data, images);
}

void RankPersonPanel::resetView(const Value& data, const Value& images) {
    data_ = data;
    images_ = images;
    engine::Layout* inner = scBoard_->getInnerContainer();
    // The children to drop are collected first, because removing them while walking the container
    // would change the list being walked. The podium is spared: places_ points into it and it is
    // filled again.
    std::vector<Ref<engine::Node>> drop;
    for (const Ref<engine::Node>& c : inner->getChildren())
        if (c.get() != podium_) drop.push_back(c);
    for (const Ref<engine::Node>& c : drop)
        c->removeFromParent();
    // fill only appends to both lists, so entries left from the previous data would be laid out
    // and animated again.
    lines_.clear();
    bubbles_.clear();
    const rank_rules::ReadList read = rank_rules::readList(data);
    Value list = makeTable();
    // The table counts from 1, so an entry's key is also its place: read.lines[0] becomes place 1.
    for (size_t i = 0; i < read.lines.size(); ++i)
        list.set(static_cast<int64_t>(i + 1), read.lines[i]);
    // The list is captured by value because the task goes on after resetView has returned.
    asyncFor([this, list]() { return fill(list); }, {}, kTaskBudget, kStepsPerFrame);
}

// The parameter is taken by value on purpose: the coroutine keeps its own hold on the table, so
// `entries` stays valid across the waits.
engine::Task RankPersonPanel::fill(Value list) {
    const Table& entries = list.asTable();
    const int64_t count = static_cast<int64_t>(entries.length());
    // All three places are refreshed even for a shorter list. With two entries, place 3 gets nil
    // and is cleared of what it showed before.
    for (int n = 1; n <= 3; ++n) {
        const Value entry = n <= count ? entries.get(Value(int64_t{n})) : Value();
        refresh3Item(n, entry);
        // Only bubbles of occupied places join the animation; the others stay hidden.
        if (entry.isTable())
            if (engine::Node* bubble = nodetool::get(*places_[n - 1], "img_bubble"))
                bubbles_.push_back(bubble);
        co_await asyncYeild();
    }
    // The podium has to sit in the inner container to scroll with the lines. The extra reference
    // keeps it alive between leaving one parent and joining the next, and Cleanup::No spares it
    // the cleanup of a final removal.
    if (podium_->getParent() != scBoard_->getInnerContainer()) {
        Ref<engine::Node> keep(podium_);
        podium_->removeFromParent(engine::Cleanup::No);
        scBoard_->getInnerContainer()->addChild(keep, 1);
    }
    // Set here as well for a podium that was already in the right container and so skipped the
    // move.
    podium_->setLocalZOrder(1);
    // Comes after the loop because the animation takes the complete set of bubbles.
    uieasy::showMemoAnim(podium_, bubbles_);
    // Without a template no line is made, but the podium and the own line still appear.
    for (int64_t place = 4; place <= count && template_; ++place) {
        Ref<engine::Widget> line = refCast<engine::Widget>(template_->clone());
        line->setVisible(true);
        if (engine::Node* extra = nodetool::get(*line, "lab_extra")) extra->setVisible(false);
        if (engine::Node* zan = nodetool::get(*line, "btn_zan")) zan->setVisible(false);
        refreshOneItem(*line, entries.get(Value(place)), place);
        scBoard_->getInnerContainer()->addChild(line);
        lines_.push_back(line);
        co_await asyncYeild();
    }
    refreshMy();
    // Must follow the loop, since the positions depend on the heights of all lines; only then is
    // the board shown.
    layoutContent();
    scBoard_->setVisible(true);
    if (ownLine_) ownLine_->setVisible(true);
}

void RankPersonPanel::layoutContent() {
    const double podiumHeight = podium_->getContentSize().height;
    double linesHeight = 0;
    for (const Ref<engine::Widget>& line : lines_)
        linesHeight += line->getContentSize().height;
    // Gaps lie between lines only, so three lines add two gaps, 8 in all.
    if (lines_.size() > 1) linesHeight += kLineGap * static_cast<double>(lines_.size() - 1);
    // With a podium 300 high and three lines of 80, the content needs 3 + 10 + 300 + 10 + 248 =
    // 571, unless kMinContentHeight is larger.
    const double height =
        std::max(kMinContentHeight, kTopGap + kPodiumGap + podiumHeight + kPodiumGap + linesHeight);
    scBoard_->setInnerContainerSize({kContentWidth, height});
    // The y axis points up, so placing starts at the full height and works down. The anchors at
    // the top centre make each y the upper edge of its widget.
    double top = height - kTopGap;
    podium_->setAnchorPoint({0.5, 1});
    podium_->setPosition({podium_->getContentSize().width / 2 + kLeftInset, top});
    // In the example of 571 the first line starts at 571 - 3 - 300 - 14 = 254 and the next ones at
    // 170 and 86, so the last ends 6 above the bottom.
    top -= podiumHeight + kLineGap + kPodiumGap;
    for (const Ref<engine::Widget>& line : lines_) {
        const engine::Size size = line->getContentSize();
        line->setAnchorPoint({0.5, 1});
        // Half the width plus the two insets puts the left edge at 17, whatever the line's width.
        line->setPosition({size.width / 2 + kLeftInset + kLineInset, top});
        top -= size.height + kLineGap;
    }
    // Needed after resizing, so that a new list starts at its first place.
    scBoard_->jumpToTop();
}

void RankPersonPanel::refresh3Item(int n, const Value& entry) {
    engine::Widget& place = *places_[n - 1];
    engine::Node* bubble = nodetool::get(place, "img_bubble");
    if (bubble) {
        // The bubble may still be running the animation of the previous list. Cascading opacity
        // makes the memo text fade together with it.
        bubble->stopAllActions();
        bubble->setVisible(false);
        bubble->setCascadeOpacity(engine::Cascade::On);
    }
    auto* name = child<engine::Text>(place, "lab_name");
    auto* power = child<engine::Text>(place, "lab_power");
    auto* zanCount = child<engine::Text>(place, "lab_zan");
    auto* zan = child<engine::Button>(place, "btn_zan");
    engine::Node* figure = nodetool::get(place, "node_figure");
    engine::Node* nameHolder = nodetool::get(place, "node_name");
    // The podium widgets outlive a change of data, so the old figure and name have to go before
    // new ones are added.
    if (figure) figure->removeAllChildren();
    if (nameHolder) nameHolder->removeAllChildren();
    if (name) name->setVisible(false);
    // Touch is off until the end of the method, so the early return for an empty place leaves it
    // untappable.
    place.setTouchEnabled(false);
    if (!entry.isTable()) {
        if (power) power->setString("");
        if (zanCount) zanCount->setVisible(false);
        if (zan) zan->setVisible(false);
        return;
    }
    if (figure) {
        // An avatar that cannot be split into card and skin leaves the place without a figure; the
        // rest is still drawn.
        if (std::optional<uieasy::AvatarSplit> split =
                uieasy::getAvatarSeprateId(entry.get("avatar"))) {
            uieasy::SpineParams params;
            params.scale = kFigureScale;
            if (split->skinItemId.isNumber())
                params.skinId = static_cast<int64_t>(split->skinItemId.asNumber());
            if (Ref<engine::SkeletonAnimation> spine =
                    uieasy::createHeroSpine(split->cardId, params)) {
                spine->setPosition({place.getContentSize().width / 2, 0});
                figure->addChild(spine);
            }
        }
    }
    if (nameHolder) {
        uieasy::PlayerNameStyle style;
        style.configStyle = std::string(kNameStyle);
        // lab_name itself stays hidden and only lends its font size to the name widget.
        if (name) style.fontSize = name->getFontSize();
        style.fontColor = ui::TEXT_COLOR[isMine(entry) ? 10 : 13];
        if (Ref<engine::Widget> w = uieasy::createPlayerName(entry, style)) nameHolder->addChild(w);
    }
    if (power) power->setString(spaced(langtool::getStr("combat_power"), entry.get("score")));
    if (zanCount) {
        zanCount->setVisible(true);
        zanCount->setString(spaced(langtool::getStr("popularity_value"), entry.get("zanNumber")));
    }
    if (auto* memo = bubble ? child<engine::Text>(*bubble, "lab_memo") : nullptr)
        memo->setString(uieasy::getRealMemo(entry.get("memo")));
    if (zan) {
        zan->setVisible(true);
        // The closure may hold the label's plain pointer because the label belongs to the podium,
        // which resetView does not remove.
        widgetex::onClick(*zan, [this, entry, zanCount](const widgetex::ClickPayload&) {
            const Value target = entry.get("playerId");
            // Checked at the tap, not when drawing, so a like that is no longer allowed sends no
            // request.
            if (!uieasy::rankCanZan(target, Value(game::ZAN_TYPE["cp"])) || !gGameNet) return;
            gGameNet->doServerLogic(
                "zan/zan",
                [entry, zanCount](const Value& reply) {
                    const Value data = reply.get("data");
                    // Without a data table neither the count nor the awards change.
                    if (!data.isTable()) return;
                    // The new count is worked out here, not read from the reply: 4 becomes 5, and
                    // a missing count becomes 1.
                    entry.set("zanNumber", entry.get("zanNumber").toInt(0) + 1);
                    if (zanCount)
                        zanCount->setString(
                            spaced(langtool::getStr("popularity_value"), entry.get("zanNumber")));
                    const Value reward = data.get("reward");
                    // A reply without a reward passes an empty table on to the award display.
                    uieasy::showAwards(reward.isNil() ? makeTable() : reward);
                },
                {target, Value(game::ZAN_TYPE["cp"])}, ReplyOwner(this));
        });
    }
    place.setTouchEnabled(true);
    widgetex::onClick(place,
                      [this, entry, n](const widgetex::ClickPayload&) { touchItem(entry, n); });
}

void RankPersonPanel::refreshOneItem(engine::Widget& line, const Value& entry, int64_t place) {
    rank_line::drawPlace(line, place);
    rank_line::drawBackground(line, place);
    rank_line::drawPlayer(line, entry);
    if (auto* value = child<engine::Text>(line, "lab_value"))
        value->setString(formatText("%s:%s", langtool::getStr("combat_power"),
                                    rank_line::numberText(entry.get("score"))));
    // The own line shares the drawing above but gets no tap handler.
    if (&line == ownLine_.get()) return;
    uitool::TouchOptions options;
    options.scale = kPressedScale;
    options.moveDrop = true;
    // Passing 0 as the podium place means a tap on a line opens the player info, even for the
    // player's own entry.
    uitool::addUITouchEventListener(
        &line, [this, entry](engine::Widget&) { touchItem(entry, 0); }, kClickInterval, {},
        options);
}

void RankPersonPanel::refreshMy() {
    if (!ownLine_) return;
    const Value player = uieasy::hostPlayer();
    // The entry is put together from the live player record, so the own line can show for a player
    // who is not on the list.
    const Value entry =
        makeMap({{"avatar", player.get("avatar")},
                 {"vip", player.get("vip")},
                 {"name", player.get("name")},
                 {"score", player.get("cp").isNil() ? Value(-1) : player.get("cp")}});
    ownLine_->setTouchEnabled(false);
    const rank_rules::ReadList read = rank_rules::readList(data_);
    // myRank counts from 0, so 0 becomes place 1. Without a rank the place is 0, which draws the
    // off-list image and the fourth background.
    refreshOneItem(*ownLine_, entry, read.myRank ? *read.myRank + 1 : 0);
    ownLine_->setTouchEnabled(false);
}

void RankPersonPanel::touchItem(const Value& entry, int podiumPlace) {
    // Only the player's own podium place leads to the memo screen, as lines have no bubble to
    // edit.
    if (podiumPlace >= 1 && isMine(entry)) {
        // The memo screen may answer after this panel is gone. The weak reference then yields null
        // and the callback does nothing.
        const WeakRef<ViewBase> weak = weakSelf();
        const Value callback = Value::function([weak, entry, podiumPlace](Args args) {
            auto* self = dynamic_cast<RankPersonPanel*>(weak.get());
            if (!self || args.empty()) return Value();
            // Both the entry and the visible bubble take the new memo, so no new list has to be
            // fetched to show it.
            entry.set("memo", args[0]);
            if (engine::Node* bubble = nodetool::get(*self->places_[podiumPlace - 1], "img_bubble"))
                if (auto* memo = child<engine::Text>(*bubble, "lab_memo"))
                    memo->setString(uieasy::getRealMemo(args[0]));
            return Value();
        });
        stackFromControl("panel_place_" + std::to_string(podiumPlace), kMemoView,
                         {Value(game::MEMO_TYPE["rank"]), callback});
        return;
    }
    uieasy::openPlayerInfoPanel(entry.get("playerId"));
}

void RankPersonPanel::onClose() {
    template_.reset();
    // The own line was added to the resource node in init, so it is detached there before the
    // reference is dropped.
    if (ownLine_) ownLine_->removeFromParent();
    ownLine_.reset();
}
