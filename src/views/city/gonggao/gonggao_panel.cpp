/*
 * Fills a notice board, redraws its right side whenever a title is picked, and animates the
 * figures around it. onCreate orders the notices first, because initShow makes one title button
 * per notice and then opens position 1. Positions count from 1 and address notices_ and
 * titleButtons_ alike, so the two vectors must keep the same order. showRightPanel draws the body
 * and the reward row, while onUpdateRedDot changes record_ and repaints the dots; a tap runs both,
 * and so does a claim reply. The birds and the jumper run apart from this, each booking its own
 * next round.
 */
#include "views/city/gonggao/gonggao_panel.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/gonggao/gonggao_rules.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<GonggaoPanel> kRegistration{GonggaoPanel::kViewName};

constexpr std::string_view kBoardSpine = "res/spine/login/gonggao_ui/gonggao_ui.skel";
constexpr std::string_view kBirdSpine = "res/spine/main/main_npc/npc_5.skel";
constexpr std::string_view kJumperSpine = "res/spine/main/main_npc/npc_jump.skel";
namespace act = engine::actions;

constexpr double kTitleGap = 3;
constexpr double kTitleTop = 8;
// Subtracted from the line spacing of a title, so a title of several lines is set tighter.
constexpr double kTitleLineCloser = 11;
constexpr double kBodyBottom = 30;
constexpr double kBodyWidth = 1217;
// Height and y of the body come in pairs, with and without the reward row. Both pairs add up to
// 648 (375 + 273 and 525 + 123), so for a list anchored at its bottom the top edge stays put;
// change them together.
constexpr double kBodyWithItems = 375;
constexpr double kBodyWithItemsY = 273;
constexpr double kBodyAlone = 525;
constexpr double kBodyAloneY = 123;
constexpr double kBodyTextSize = 33;
constexpr double kBodyLineSpacing = 17;
constexpr double kBodyInset = 11;
constexpr double kEmptyTextSize = 30;
constexpr double kItemScale = 0.8;
constexpr double kItemGap = 20;
constexpr engine::Vec2 kDotAt{300, 100};
constexpr double kAwardDelay = 0.1;
constexpr double kSpineDelay = 0.3;
constexpr double kFirstFlight = 1;
constexpr double kJumpEvery = 20;
constexpr double kFigureScale = 0.5;
constexpr double kJumperFarScale = 0.3;
constexpr engine::Vec2 kBirdPark{-100, -100};
constexpr engine::Vec2 kJumperAt{1175, 20};
constexpr engine::Vec2 kJumperFarAt{1200, 45};
constexpr double kBirdStagger = 0.15;
// These tags mark the pending waits on nodeAni_, so that booking a new one can first stop the old
// one of the same kind.
constexpr int kFlightTag = 0x42495244;
constexpr int kJumpTag = 0x4a554d50;

// A whole number from lo to hi; offset keeps draws of the same second apart.
int64_t randomWhole(int64_t lo, int64_t hi, int64_t offset) {
    // The upper bound goes in as hi + 1 and the result is clamped, so for 2 to 5 a draw of 6 comes
    // back as 5. playBirdAnim relies on this, as its count indexes birds_.
    return std::clamp<int64_t>(
        easymath::getIntRandomInRange(static_cast<double>(lo), static_cast<double>(hi + 1), offset),
        lo, hi);
}

engine::Color3B colour3(ui::Color c) {
    return {c.r, c.g, c.b};
}

// Null when the button has no such child or the child is not a text, so callers check before use.
engine::Text* titleLabel(engine::Node& button) {
    return dynamic_cast<engine::Text*>(nodetool::get(button, "lab_title"));
}

}  // namespace

void GonggaoPanel::bindNodes() {
    panel_ = bind<engine::Widget>("panel_gonggao");
    nodeAni_ = bind("node_ani");
    listTitle_ = bind<engine::ListView>("list_title");
    labHeading_ = bind<engine::Text>("lab_heading");
    listContent_ = bind<engine::ListView>("list_content");
    panelReward_ = bind<engine::Widget>("panel_gonggao.panel_reward");
    nodeItems_ = bind("node_items");
    btnGet_ = bind<engine::Button>("panel_gonggao.panel_reward.btn_get");
    imgClaimed_ = bind<engine::ImageView>("img_claimed");
    panelEmpty_ = bind<engine::Widget>("panel_empty");
    titleTemplate_ = bind<engine::Button>("panel_gonggao.btn_title");
    // The nodes are numbered from 1 and the array from 0: img_flag_1 goes to index 0.
    for (int i = 0; i < 3; ++i)
        flagTemplates_[i] = bind<engine::ImageView>("img_flag_" + std::to_string(i + 1));
}

void GonggaoPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

// The index counts from 0. Null is returned outside the range and also for a bird whose skeleton
// could not be made.
engine::SkeletonAnimation* GonggaoPanel::bird(int i) const {
    return i >= 0 && i < kBirds ? birds_[i] : nullptr;
}

void GonggaoPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    // The second argument counts only if it is a true boolean; when it is missing or of another
    // type the board behaves as the login's.
    city_ = args.size() > 1 && args[1].isBool() && args[1].asBool();
    // The templates stay hidden and serve only for cloning, which is why each clone is made
    // visible by hand.
    titleTemplate_->setVisible(false);
    for (engine::ImageView* flag : flagTemplates_)
        flag->setVisible(false);
    listTitle_->setScrollBarEnabled(false);
    listTitle_->setItemsMargin(kTitleGap);
    listTitle_->setPadding(0, kTitleTop, 0, 0);
    listContent_->setScrollBarEnabled(false);
    listContent_->setPadding(0, 0, 0, kBodyBottom);
    panelEmpty_->setVisible(false);
    initData(args.empty() ? Value() : args[0]);
    initAnim();
    // Hidden before initShow, because an empty board returns from there without reaching the code
    // that shows or hides the reward row.
    panelReward_->setVisible(false);
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) { claim(); });
    initShow();
}

// Position 0 means that nothing is shown yet, and a nil record makes onUpdateRedDot and onClose
// leave the record alone.
void GonggaoPanel::initData(const Value& notices) {
    notices_ = gonggao_rules::orderNotices(notices);
    current_ = 0;
    record_ = Value();
}

void GonggaoPanel::initShow() {
    listTitle_->removeAllItems();
    titleButtons_.clear();
    // An empty board ends here, before the record is read or the highest id is written, so what
    // the device holds stays as it is.
    if (notices_.empty()) {
        labHeading_->setString("");
        listContent_->setVisible(false);
        panelEmpty_->setVisible(true);
        panelEmpty_->removeAllChildren();
        const engine::Size area = panelEmpty_->getContentSize();
        richtext::RichBlock text =
            richtext::createWithWidth(langtool::getStr("tip_no_gonggao"), kEmptyTextSize,
                                      area.width, colour3(ui::TEXT_COLOR[20]));
        if (text.widget) {
            text.widget->setName("rich_empty");
            text.widget->setAnchorPoint({0, 1});
            text.widget->setPosition({0, area.height});
            panelEmpty_->addChild(text.widget);
        }
        return;
    }
    const Value playerId = uieasy::hostPlayer().get("playerId");
    // Read before the loop, since onUpdateRedDot returns at once while record_ is not a table. On
    // the login's board it stays nil, which also keeps the dots away.
    if (city_)
        record_ = gonggao_rules::readRecord(
            userdata::getLocalData(userdata::keyWith(userdata::KEY.GG_REWARD_RECORD, playerId)));
    for (size_t n = 1; n <= notices_.size(); ++n) {
        const Value& notice = notices_[n - 1];
        Ref<engine::Button> button = refCast<engine::Button>(titleTemplate_->clone());
        button->setVisible(true);
        button->setTag(static_cast<int>(notice.get("id").toInt(-1)));
        if (engine::Text* label = titleLabel(*button)) {
            label->setString(textOrNumberText(notice.get("title")));
            label->setLineSpacing(-kTitleLineCloser);
        }
        const int64_t mark = notice.get("flag").get("leftFlag").toInt(0);
        // Only marks 1 to 3 have a template, at index mark - 1. A missing mark reads as 0 and gets
        // no corner flag.
        if (mark >= 1 && mark <= 3) {
            engine::ImageView* from = flagTemplates_[mark - 1];
            Ref<engine::Node> corner = from->clone();
            corner->setVisible(true);
            corner->setName("img_flag");
            button->addChild(corner);
        }
        // The handler keeps the position rather than the notice, so it holds good only as long as
        // notices_ is not reordered under the buttons.
        widgetex::onClick(*button, [this, n](const widgetex::ClickPayload&) {
            showRightPanel(n);
            onUpdateRedDot(n, false);
        });
        // The button must be in titleButtons_ before onUpdateRedDot, which paints the buttons made
        // so far: the third call goes over three of them.
        titleButtons_.push_back(button.get());
        listTitle_->pushBackCustomItem(button);
        onUpdateRedDot(n, true);
    }
    listTitle_->forceDoLayout();
    const int64_t top = gonggao_rules::highestId(notices_);
    // A result of -1 stands for no id and is not stored.
    if (city_ && top != -1)
        userdata::setLocalData(userdata::keyWith(userdata::KEY.GG_MAX_ID, playerId), Value(top));
    // The first notice is opened just as a tap would do it, so it also goes through the
    // non-initial marking straight away.
    showRightPanel(1);
    onUpdateRedDot(1, false);
}

// Looked up anew on every call and nil while there is no such module record, so a claim shows up
// at the next redraw without a copy to refresh here.
Value GonggaoPanel::flags() const {
    return uieasy::moduleRecord(recordNumber(ModulesRecord::flagModule)).value_or(Value());
}

bool GonggaoPanel::claimed(const Value& notice) const {
    return gonggao_rules::rewardClaimed(flags(), notice);
}

void GonggaoPanel::showRightPanel(size_t position) {
    if (position < 1 || position > notices_.size()) return;
    current_ = position;
    for (size_t i = 0; i < titleButtons_.size(); ++i) {
        engine::Button* button = titleButtons_[i];
        const bool chosen = i + 1 == position;
        // The chosen title is disabled, so tapping it again does not rebuild the panel; picking
        // another one enables it again.
        button->setEnabled(!chosen);
        button->setBright(!chosen);
        engine::Text* label = titleLabel(*button);
        if (!label) continue;
        if (chosen) {
            label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[19]));
            label->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[10]), 3);
        } else {
            label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[25]));
            // The buttons are reused between selections, so the outline of a title chosen earlier
            // has to be overwritten, here with a fully transparent one.
            label->enableOutline(engine::Color4B{0, 0, 0, 0}, 1);
        }
    }
    const Value& notice = notices_[position - 1];
    labHeading_->setString(textOrNumberText(notice.get("title")));

    const std::vector<std::pair<Value, Value>> items = gonggao_rules::noticeItems(notice);
    const bool row = !items.empty();
    listContent_->setVisible(true);
    listContent_->setContentSize({kBodyWidth, row ? kBodyWithItems : kBodyAlone});
    listContent_->setPositionY(row ? kBodyWithItemsY : kBodyAloneY);
    listContent_->removeAllItems();
    const Value content = notice.get("content");
    // A notice without content keeps the empty list, cleared above of the previous notice's text.
    if (!content.isNil()) {
        richtext::RichBlock body =
            richtext::createWithWidth(uieasy::fmtServerPushStr(content), kBodyTextSize, kBodyWidth,
                                      colour3(ui::TEXT_COLOR[9]), std::nullopt, kBodyLineSpacing);
        if (body.widget) {
            Ref<engine::Widget> holder = engine::Layout::create();
            // The inset ends up above the text: a text 200 high gets a holder of 211 and its top
            // edge is set at 200, leaving 11 free over it.
            holder->setContentSize({kBodyWidth, body.size.height + kBodyInset});
            body.widget->setName("rich_text");
            body.widget->setAnchorPoint({0, 1});
            body.widget->setPosition({0, body.size.height});
            holder->addChild(body.widget);
            listContent_->pushBackCustomItem(holder);
        }
    }
    listContent_->forceDoLayout();
    // The list is shared by all notices, so without this a new text could open at the scroll
    // position of the last one.
    listContent_->jumpToTop();

    panelReward_->setVisible(row);
    nodeItems_->removeAllChildren();
    if (!row) return;
    // Exactly one of the claim button and the claimed image is visible, and the icons are drawn
    // with the same state.
    const bool taken = claimed(notice);
    btnGet_->setVisible(!taken);
    imgClaimed_->setVisible(taken);
    // Left edge of the next icon. With icons 100 wide, scaled to 80, the first is centred at 40,
    // the edge moves on to 100 and the second is centred at 140. An icon that could not be made
    // takes no space.
    double x = 0;
    for (const auto& [id, count] : items) {
        uieasy::ItemIconParams params;
        Ref<engine::Node> icon = reward_row::icon(id, count, params, kItemScale, taken);
        if (!icon) continue;
        const double w = icon->getContentSize().width * kItemScale;
        icon->setAnchorPoint({0.5, 0.5});
        icon->setPositionX(x + w / 2);
        x += w + kItemGap;
        nodeItems_->addChild(icon);
    }
}

void GonggaoPanel::onUpdateRedDot(size_t position, bool initial) {
    // Login boards, positions out of range and a record that is not a table are all ignored, so
    // callers need not check.
    if (!city_ || position < 1 || position > notices_.size() || !record_.isTable()) return;
    const Value& notice = notices_[position - 1];
    gonggao_rules::markNotice(record_, notice, initial, claimed(notice));
    for (size_t i = 0; i < titleButtons_.size(); ++i) {
        // A dot needs an entry that is exactly the number 0; a notice with no entry or with
        // another value has none. All titles are repainted, not just the one marked.
        const Value entry = record_.get(notices_[i].get("id"));
        uieasy::addRedDot(titleButtons_[i], kDotAt, entry.isNumber() && entry.asNumber() == 0);
    }
}

void GonggaoPanel::claim() {
    if (current_ < 1 || current_ > notices_.size() || !gGameNet) return;
    // Copied because the player may pick another title before the reply comes. The reply then
    // brings the board back to the notice that was claimed.
    const size_t position = current_;
    gGameNet->doServerLogic(
        "bulletin/getBulletinReward",
        [this, position](const Value& reply) {
            // Redrawing asks claimed() again, so the button gives way to the claimed image once
            // the module record holds the claim. The dot is updated after that, from the same
            // state.
            showRightPanel(position);
            onUpdateRedDot(position, false);
            const Value reward = reply.get("data").get("reward");
            if (reward.isNil()) return;
            engine::performWithDelay(
                *this, [reward] { uieasy::showAwards(reward); }, kAwardDelay);
        },
        {notices_[position - 1].get("id")}, ReplyOwner(this));
}

void GonggaoPanel::initAnim() {
    // An existing board skeleton is kept and does not play its entrance again, whereas the birds
    // and the jumper below are removed and made anew.
    if (!nodeAni_->getChildByName("spine_effect")) {
        uieasy::SpineParams params;
        params.anim = "";
        if (Ref<engine::SkeletonAnimation> board = uieasy::createCommonSpine(kBoardSpine, params)) {
            board->setName("spine_effect");
            board->setPosition(
                {panel_->getContentSize().width / 2, panel_->getContentSize().height / 2});
            nodeAni_->addChild(board);
            // The delayed call holds only a weak reference, so it neither keeps the skeleton alive
            // nor touches one that is gone.
            const WeakRef<engine::SkeletonAnimation> weak(board.get());
            engine::performWithDelay(
                *this,
                [weak] {
                    if (Ref<engine::SkeletonAnimation> b = weak.lock()) {
                        b->setAnimation(0, "in", false);
                        // Queued behind the entrance on the same track, so the looping stand
                        // begins when "in" has played through.
                        b->addAnimation(0, "stand", true);
                    }
                },
                kSpineDelay);
        }
    }
    for (int i = 0; i < kBirds; ++i) {
        const std::string name = "spine_bird_" + std::to_string(i + 1);
        if (engine::Node* old = nodeAni_->getChildByName(name)) old->removeFromParent();
        uieasy::SpineParams params;
        params.anim = "left";
        params.loop = true;
        params.scale = kFigureScale;
        Ref<engine::SkeletonAnimation> bird = uieasy::createCommonSpine(kBirdSpine, params);
        // Stored even when null, so that no pointer to a removed bird remains; playBirdAnim skips
        // the empty places.
        birds_[i] = bird.get();
        if (!bird) continue;
        bird->setName(name);
        bird->setScale(kFigureScale);
        bird->setPosition(kBirdPark);
        nodeAni_->addChild(bird);
    }
    if (engine::Node* old = nodeAni_->getChildByName("spine_jumper")) old->removeFromParent();
    uieasy::SpineParams params;
    params.anim = "";
    Ref<engine::SkeletonAnimation> jumper = uieasy::createCommonSpine(kJumperSpine, params);
    jumper_ = jumper.get();
    if (jumper) {
        jumper->setName("spine_jumper");
        jumper->setScale(kFigureScale);
        jumper->setPosition(kJumperAt);
        nodeAni_->addChild(jumper);
    }
    // On the view's scheduler rather than as an action: until the first flight nothing of the
    // board moves, so a still picture of it has the birds parked.
    viewSchedule(
        [this] {
            // One start is enough, since both calls book their own next round.
            playBirdAnim();
            scheduleJump();
            return false;
        },
        kFirstFlight, kFirstFlight);
}

void GonggaoPanel::playBirdAnim() {
    // One flight time is shared by the whole flock, so the birds keep the distance given by their
    // staggered starts.
    const int64_t seconds = randomWhole(10, 15, 0);
    const int64_t count = randomWhole(2, 5, 1);
    for (int64_t i = 1; i <= count; ++i) {
        engine::SkeletonAnimation* bird = birds_[i - 1];
        if (!bird) continue;
        // Each bird gets four offsets of its own, 6 to 9 for the first and 10 to 13 for the
        // second, clear of the 0 and 1 used above. Draws made in the same second therefore differ
        // in offset.
        const int64_t offset = 2 + 4 * i;
        const double a = static_cast<double>(randomWhole(1, 10, offset));
        const double b = static_cast<double>(randomWhole(1, 30, offset + 1));
        const double c = static_cast<double>(randomWhole(1, 10, offset + 2));
        const double d = static_cast<double>(randomWhole(1, 30, offset + 3));
        bird->stopAllActions();
        // The flight goes from the lower right to the upper left, with start and end shifted a
        // little per bird so that the paths are not parallel copies.
        bird->setPosition({1000 + a, -100 + b});
        act::Parts steps = {act::delay(static_cast<double>(i - 1) * kBirdStagger),
                            act::moveTo(static_cast<double>(seconds), {-500 + c, 300 + d})};
        // The last bird starts latest and flies as long as the others, so its arrival ends the
        // flight. With 4 birds and 12 seconds it starts at 0.45 and lands at 12.45.
        if (i == count)
            steps.push_back(act::call([this] {
                const double rest = static_cast<double>(randomWhole(3, 5, 0));
                Ref<engine::Action> next =
                    act::sequence({act::delay(rest), act::call([this] { playBirdAnim(); })});
                next->setTag(kFlightTag);
                nodeAni_->stopActionsByTag(kFlightTag);
                // The wait runs on nodeAni_ and not on the bird, whose actions are all stopped
                // when the next flight begins.
                nodeAni_->runAction(next);
            }));
        bird->runAction(act::sequence(std::move(steps)));
    }
}

void GonggaoPanel::scheduleJump() {
    Ref<engine::Action> wait = act::sequence({act::delay(kJumpEvery), act::call([this] {
                                                  // The next jump is booked before the jumper is
                                                  // checked, so the cycle of 20 seconds goes on
                                                  // whatever happens below.
                                                  scheduleJump();
                                                  engine::SkeletonAnimation* j = jumper_;
                                                  if (!j) return;
                                                  // Scale and place are set back first, because the
                                                  // previous jump left the figure small at the far
                                                  // spot.
                                                  j->setScale(kFigureScale);
                                                  j->setPosition(kJumperAt);
                                                  j->setAnimation(0, "jump2", false);
                                                  j->setCompleteListener([j](engine::TrackEntry&) {
                                                      j->setCompleteListener({});
                                                      j->setScale(kJumperFarScale);
                                                      j->setPosition(kJumperFarAt);
                                                      j->setAnimation(0, "jump2", false);
                                                  });
                                              })});
    wait->setTag(kJumpTag);
    nodeAni_->stopActionsByTag(kJumpTag);
    nodeAni_->runAction(wait);
}

void GonggaoPanel::onClose() {
    if (city_ && !notices_.empty() && record_.isTable()) {
        // Pruned just before writing, while notices_ still tells which entries are listed, and
        // ahead of the base class closing the view.
        gonggao_rules::pruneRecord(record_, notices_);
        userdata::setLocalData(
            userdata::keyWith(userdata::KEY.GG_REWARD_RECORD, uieasy::hostPlayer().get("playerId")),
            record_);
    }
    ViewBase::onClose();
}
