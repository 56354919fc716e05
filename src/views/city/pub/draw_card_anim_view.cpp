/*
 * Turns a draw reply into up to ten slots, brings them in with a skeleton animation and offers
 * another draw once the covered ones are open. onCreate runs initData, initView and
 * playDrawCardAnim in that order, because the setup reads the cost and the animation reads the
 * draw type and result count. Timers, taps and the reveal screen's callback all open a slot
 * through showGetCard, which sets its revealed flag. checkAllCardTouched recounts those flags to
 * decide whether the buttons may show. A repeated draw enters again at playDrawCardAnim, so slots
 * are rebuilt while the soul totals keep growing until onClose hands them over.
 */
#include "views/city/pub/draw_card_anim_view.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/draw_card.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_data.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/pub_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<DrawCardAnimView> kRegistration{DrawCardAnimView::kViewName};

constexpr std::string_view kTag = "[DrawCardAnim]";
constexpr std::string_view kRevealView = "city.pub.show_new_card_panel";
constexpr std::string_view kRefreshMessage = "draw_card_refresh_view";
constexpr int64_t kDrawsModule = 34;
constexpr int64_t kFreeCommonDraws = 10066;
constexpr double kNameSize = 34;
constexpr double kFragmentSize = 26;
constexpr double kNextLineSize = 30;
constexpr double kSmokeScale = 0.8;
constexpr double kWeaponScale = 0.5;
constexpr double kFigureLift = 20;
// Used as a negative y in slot coordinates: the name sits at -30, and a fragment count goes one
// name size lower, at -30 - 34 = -64.
constexpr double kNameDrop = 30;
// Without the draw animation: the ten slots and a reveal's smoke.
constexpr double kSkippedOpening = 1;

// Name colours by item quality 0 to 6, as entries of TEXT_COLOR and OUTLINE_COLOR.
constexpr int kNameText[] = {19, 19, 3, 4, 27, 6, 28};
// Must keep the same length as kNameText, since nameLabel indexes both with one quality: 4 gives
// text entry 27 with outline entry 19.
constexpr int kNameOutline[] = {5, 5, 14, 14, 19, 8, 8};

// An unknown id may give a value that is no table. createDrawItem tests for that before it stores
// an id in a slot, so later lookups by a slot's itemId have a row.
Value itemRow(int64_t itemId) {
    return tsv::commonRow("item", itemId);
}

int64_t qualityOf(int64_t itemId) {
    return itemRow(itemId).getInt("itemQuality");
}

Ref<engine::Text> nameLabel(int64_t itemId) {
    // The quality indexes two arrays of seven entries, so it is clamped first: a quality of 9
    // takes the colours of 6, a negative one those of 0.
    const int q = static_cast<int>(std::clamp<int64_t>(qualityOf(itemId), 0, 6));
    Ref<engine::Text> label =
        labeltool::newText(langtool::getStr(itemRow(itemId).get("itemName")), kNameSize);
    label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[kNameText[q]]));
    labelEffect::outline(*label, uieasy::parts::color4(ui::OUTLINE_COLOR[kNameOutline[q]]), 2);
    label->setName("lab_name");
    return label;
}

}  // namespace

// Splits the results in two: figure items start covered and have to be revealed, while others show
// their icon from the start and never hold back the buttons.
bool DrawCardAnimView::isFigureItem(int64_t itemId) {
    const int64_t type = itemRow(itemId).getInt("itemType");
    return type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["ShenBing"];
}

void DrawCardAnimView::bindNodes() {
    imgBgContent_ = bind<engine::ImageView>("img_bg_content");
    nodeCenter_ = bind("node_center");
    for (int i = 1; i <= kSlots; ++i) {
        Slot& s = slots_[i - 1];
        // Slot numbers start at 1 to match the node names and the reply's list, so array access
        // subtracts 1.
        s.index = i;
        s.node = bind<engine::Widget>("node_items.node_item_" + std::to_string(i));
        // Taken before playItemsAnim moves a node, since a single draw shifts the first slot to
        // the centre and the layout's own place could not be read back afterwards.
        s.gridPosition = s.node->getPosition();
    }
    nodeAgain_ = bind("node_again");
    btnAgain_ = bind<engine::Button>("node_again.btn_again");
    labAgain_ = bind<engine::Text>("node_again.btn_again.lab_again");
    nodePay_ = bind("node_again.btn_again.node_pay");
    nodeCynIcon_ = bind("node_again.btn_again.node_pay.node_cyn_icon");
    labCost_ = bind<engine::Text>("node_again.btn_again.node_pay.lab_cost");
    labFree_ = bind<engine::Text>("node_again.btn_again.lab_free");
    btnSure_ = bind<engine::Button>("node_again.btn_sure");
    panelTgdh_ = bind<engine::Layout>("node_again.panel_tgdh");
    chkTgdh_ = bind<engine::CheckBox>("node_again.panel_tgdh.chk_tgdh");
    panelNext_ = bind<engine::Layout>("node_again.panel_next");
}

void DrawCardAnimView::onCreate(Args args) {
    addSwallowTouchLayer(SwallowTap::ignore());
    // onClose returns early while this is set, so it has to be cleared before the screen can close
    // again.
    closed_ = false;
    const Value drawCardId = args.size() > 0 ? args[0] : Value();
    const Value result = args.size() > 2 ? args[2] : Value();
    // The close is delayed by a zero timer so that onCreate returns first. On a first opening
    // drawCardId_ is still nil here, which makes onClose post the refresh message without souls.
    if (drawCardId.isNil() || !result.isTable()) {
        logf(LogLevel::Warn, kTag, "no draw or no result: closed");
        engine::performWithDelay(
            *this, [this] { onClose(); }, 0);
        return;
    }
    // The totals cover one opening of the screen. playDrawCardAnim only adds to them, so they
    // start empty here.
    souls_.clear();
    drawCardId_ = drawCardId;
    activityId_ = args.size() > 1 ? args[1] : Value();
    extra_ = args.size() > 3 ? args[3] : Value();
    imgBgContent_->setVisible(false);
    initData(result);
    initView();
    playDrawCardAnim(result);
}

// Settles draw type, cost and result count for the whole opening. A time-limited activity takes
// type and cost from extra, where times of 1 means the single draw and anything else the ten draw;
// other draws read their config row, whose first costItem entry holds the item id at 1 and the
// amount at 2.
void DrawCardAnimView::initData(const Value& result) {
    if (uieasy::isTimeLimitActivity(activityId_)) {
        drawType_ = extra_.getInt("times") == 1 ? uieasy::draw_type::Activity152One
                                                : uieasy::draw_type::Activity152Ten;
        costItem_ = extra_.get("itemId");
        costCount_ = extra_.get("count");
    } else {
        const Value row = tsv::commonRow("draw_card", drawCardId_);
        // A row without a numeric type becomes -1, the same value the member starts with.
        drawType_ = row.get("drawType").isNumber() ? row.getInt("drawType") : -1;
        const Value cost = row.get("costItem").get(1);
        costItem_ = cost.get(1);
        costCount_ = cost.get(2);
    }
    times_ = uieasy::getDrawCardTimes(Value(drawType_));
    const ::Table* shown = result.get("rewardShow").tablePtr();
    // Capped at the slot count: 12 entries give 10, and a missing rewardShow gives 0, which
    // playDrawCardAnim handles as a draw without results.
    maxItemCount_ = static_cast<int>(std::min<size_t>(shown ? shown->length() : 0, kSlots));
}

void DrawCardAnimView::initView() {
    // Handlers are attached once; everything that changes with a result is done in
    // playDrawCardAnim instead.
    if (!onFirstInitFlag()) return;
    for (Slot& s : slots_) {
        s.node->setTouchEnabled(true);
        // The handler stays while the slot's content is replaced by later draws, so it takes the
        // number and finds the slot again on each tap.
        const int index = s.index;
        widgetex::onClick(*s.node, [this, index](const widgetex::ClickPayload&) {
            onDrawItem(slots_[index - 1]);
        });
    }
    widgetex::onClick(
        *btnAgain_, [this](const widgetex::ClickPayload&) { drawAgain(); }, kAgainInterval);
    // Either value can be nil when the config row or extra has no cost; the button's texts and
    // icon are then left as the layout has them.
    if (!costItem_.isNil() && !costCount_.isNil()) {
        labAgain_->setString(langtool::getStr("number_" + std::to_string(times_)) +
                             langtool::getStr("unit_count"));
        nodeCynIcon_->removeAllChildren();
        const std::string icon = itemRow(costItem_.toInt()).getString("itemIcon");
        if (!icon.empty())
            if (Ref<engine::Node> sprite = spritetool::create(formatText(ui::ITEM_ICON, icon)))
                nodeCynIcon_->addChild(sprite);
        labCost_->setString(formatText("%s", costCount_));
    }
    widgetex::onClick(*btnSure_, [this](const widgetex::ClickPayload&) {
        // The guide message is posted after the close, which may drop the last other reference, so
        // this one keeps the view alive until the handler ends.
        Ref<ViewBase> keep(this);
        onClose();
        postMsg("MsgGuideClick", Value("btn_sure"));
    });
    // The box is passive and the panel around it does the flipping, so a tap anywhere on the panel
    // counts and the state changes in one place.
    chkTgdh_->setTouchEnabled(false);
    panelTgdh_->setTouchEnabled(true);
    widgetex::onClick(*panelTgdh_, [this](const widgetex::ClickPayload&) {
        chkTgdh_->setSelected(!chkTgdh_->isSelected());
    });
}

// Sends the same id, activity and extra as the opening, which is why the type, cost and number of
// draws from initData can be kept for the repeat.
void DrawCardAnimView::drawAgain() {
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::drawCardToServer(
        drawCardId_, activityId_,
        [weak](const Value& result, const Value&, const Value&) {
            if (auto* self = dynamic_cast<DrawCardAnimView*>(weak.get())) {
                // The weak reference covers a view that is gone; this flag covers one that has
                // closed but is still held somewhere.
                if (!self->closed_) self->playDrawCardAnim(result);
            }
        },
        {}, extra_);
}

// Common path of the first result and each repeat. It adds up the rewards, rebuilds and hides the
// slots, hides the buttons and only then starts the animation, so nothing of the previous result
// shows through.
void DrawCardAnimView::playDrawCardAnim(const Value& result) {
    imgBgContent_->setVisible(false);
    if (!uieasy::isTimeLimitActivity(activityId_)) {
        if (const ::Table* reward = result.get("drawReward").tablePtr())
            reward->forEach([this](const Value& id, const Value& amount) {
                if (!id.isNumber()) return;
                // Amounts add up by item id over repeats: 5 and then 3 of one id leave 8. An
                // amount that is no number adds 0, and an entry whose key is no number is dropped.
                souls_[id.toInt()] += amount.isNumber() ? amount.asNumber() : 0;
            });
    }
    // Every way out below has to clear this again: the two early returns at once, the skipped
    // animation by timer, the played one at its Complete event.
    opening_ = true;
    const Value shown = result.get("rewardShow");
    for (Slot& s : slots_) {
        s.node->setVisible(false);
        // The slot number doubles as the position in rewardShow; a position past the end gives nil
        // and leaves the slot empty.
        createDrawItem(s, shown.get(s.index));
    }
    nodeAgain_->setVisible(false);
    refreshDrawCardTimes();
    // The animation is built once and reused by later draws. If its skeleton does not exist the
    // pointer stays null and the next draw tries again.
    if (!mainAni_) {
        const std::string path = uieasy::drawSpinePath("draw_card_ani");
        uieasy::SpineParams params;
        params.anim = "stand";
        if (engine::skeletonExists(path)) mainAni_ = uieasy::createCommonSpine(path, params);
        if (mainAni_) nodeCenter_->addChild(mainAni_);
    }
    // No animation means no "skill" event to start playItemsAnim, so the buttons are shown
    // directly; otherwise the player would be left without a way on.
    if (!mainAni_) {
        logf(LogLevel::Warn, kTag, "no draw animation: the results are not shown");
        nodeAgain_->setVisible(true);
        opening_ = false;
        return;
    }
    // With a count of 0 no slot number matches the last result in playItemsAnim, so the check is
    // called here. It finds 0 figures and 0 revealed, which counts as done.
    if (maxItemCount_ == 0) {
        logf(LogLevel::Warn, kTag, "a draw without results");
        opening_ = false;
        checkAllCardTouched();
        return;
    }
    const std::string anim = drawType_ == uieasy::draw_type::CommonDrawOne ? "stand2" : "stand";
    // No Complete event comes on this path, so a timer ends the opening. Its 1 s outlasts the last
    // slot, which appears after 0.45 s.
    if (chkTgdh_->isSelected()) {
        mainAni_->setVisible(false);
        playItemsAnim();
        imgBgContent_->setVisible(true);
        engine::performWithDelay(
            *this, [this] { opening_ = false; }, kSkippedOpening);
        return;
    }
    mainAni_->setVisible(true);
    // The handler is stored with the animation, which this view holds in mainAni_. A strong
    // reference inside it would form a cycle and keep both alive.
    WeakRef<ViewBase> weak = weakSelf();
    spinetool::setSpriteEventHandler(
        mainAni_.get(), [weak](engine::AnimationEventType type, engine::TrackEntry&,
                               const engine::SkeletonEvent* event) {
            auto* self = dynamic_cast<DrawCardAnimView*>(weak.get());
            if (!self) return;
            // The slots start at an event inside the animation and not at its end, so they come in
            // while it is still running.
            if (type == engine::AnimationEventType::Event && event && event->name == "skill")
                self->playItemsAnim();
            if (type == engine::AnimationEventType::Complete) {
                self->imgBgContent_->setVisible(true);
                self->opening_ = false;
            }
        });
    // Started only after the handler is in place, so that an early event is not missed.
    spinetool::play(mainAni_.get(), anim);
}

void DrawCardAnimView::refreshDrawCardTimes() {
    const auto left = static_cast<int64_t>(uieasy::getLastTimeById(Value(kFreeCommonDraws)));
    // Only the common single draw can be free, and only with at least one free time left. The
    // price and the free label are set from this one flag, so exactly one of them is visible.
    const bool free = drawType_ == uieasy::draw_type::CommonDrawOne && left >= 1;
    nodePay_->setVisible(!free);
    labFree_->setVisible(free);
    if (free)
        labFree_->setString(langtool::formatStr(
            "sm_free_times", left,
            static_cast<int64_t>(uieasy::getFunctionTimesData(Value(kFreeCommonDraws)))));
}

// Places the slots and starts one timer for each. A single draw uses just the first slot, moved to
// the centre; the other nine stay hidden as playDrawCardAnim left them.
void DrawCardAnimView::playItemsAnim() {
    const bool single = times_ == 1;
    const int count = single ? 1 : kSlots;
    for (int k = 0; k < count; ++k) {
        Slot& s = slots_[k];
        s.node->setPosition(single ? nodeCenter_->getPosition() : s.gridPosition);
        s.node->setVisible(false);
        const int index = s.index;
        // Slot k waits k times 0.05 s: the first has a delay of 0, the tenth 0.45 s.
        engine::performWithDelay(
            *this,
            [this, index, count] {
                Slot& slot = slots_[index - 1];
                // An empty slot has item id 0, so that is tested before the row lookups. Quality 4
                // opens here on its own; quality 5 stays covered and waits for a tap.
                if (slot.itemId != 0 && isFigureItem(slot.itemId) && !slot.revealed &&
                    qualityOf(slot.itemId) <= kSelfRevealQuality)
                    showGetCard(slot, slot.itemId);
                slot.node->setVisible(true);
                if (slot.background) spinetool::play(slot.background.get(), "stand");
                // Runs for the last filled slot only: index 10 for ten results, index 1 for a
                // single draw. It has to follow setVisible, because the check leaves hidden slots
                // out of its count.
                if (slot.index == std::min(maxItemCount_, count)) checkAllCardTouched();
            },
            kSlotGap * k);
    }
}

// Rebuilds a slot from nothing. The references are dropped together with the children, so
// showGetCard cannot touch parts of an earlier result. The item id is stored only after the entry
// and its row pass the tests, so 0 stands for a missing or rejected entry alike.
void DrawCardAnimView::createDrawItem(Slot& s, const Value& entry) {
    s.node->removeAllChildren();
    s.itemId = 0;
    s.revealed = false;
    s.glow = s.figure = s.name = nullptr;
    s.background = nullptr;
    if (entry.isNil()) return;
    const Value id = entry.get(1);
    const Value count = entry.get(2);
    if (!id.isNumber() || !count.isNumber()) {
        logf(LogLevel::Warn, kTag, "result {} is no item and count: skipped", s.index);
        return;
    }
    if (!itemRow(id.toInt()).isTable()) {
        logf(LogLevel::Warn, kTag, "result {}: no item row {}: an empty slot", s.index,
             id.describe());
        return;
    }
    s.itemId = id.toInt();
    const engine::Size size = s.node->getContentSize();
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    Ref<engine::Text> name = nameLabel(s.itemId);
    name->setPosition(centre.x, -kNameDrop);
    s.node->addChild(name);
    s.name = name;
    if (isFigureItem(s.itemId)) {
        // The name would give the result away, so a figure's stays hidden until showFigure.
        name->setVisible(false);
        uieasy::SpineParams params;
        // The animation name ends in the quality, so the glow tells it while the item is still
        // covered: quality 5 plays "gaojizhuanguang5".
        params.anim = "gaojizhuanguang" + std::to_string(qualityOf(s.itemId));
        params.loop = true;
        s.glow = uieasy::createCommonSpine(uieasy::commonSpinePath("item_pinzhi"), params);
        if (s.glow) {
            s.glow->setPosition(centre);
            s.node->addChild(s.glow);
        }
    } else {
        uieasy::ItemIconParams params;
        params.light = true;
        params.light1 = true;
        if (Ref<engine::Node> icon = uieasy::createItem(id, count, Value(0), params)) {
            icon->setAnchorPoint({0.5, 0.5});
            icon->setPosition(centre);
            s.node->addChild(icon);
        }
        if (itemRow(s.itemId).getInt("itemType") == game::ITEM_TYPE["CardFragments"]) {
            const double needed = uieasy::getCurrShowCardFrag(id).toNumber();
            // A need of 0 or less leaves the line out. With 10 fragments won and 30 needed the
            // text is "(10/30)".
            if (needed > 0) {
                Ref<engine::Text> part = labeltool::newText(
                    formatText("(%s/%s)", count, static_cast<int64_t>(needed)), kFragmentSize);
                part->setName("lab_frag");
                part->setPosition(centre.x, -kNameDrop - kNameSize);
                s.node->addChild(part);
            }
        }
    }
    uieasy::SpineParams params;
    params.anim = "stand";
    s.background = uieasy::createCommonSpine(uieasy::drawSpinePath("draw_card_result_bg"), params);
    if (s.background) {
        s.background->setPosition(centre);
        // A negative order draws it behind the name, glow and icon, although it is added after
        // them.
        s.background->setLocalZOrder(-1);
        s.background->setVisible(false);
        s.node->addChild(s.background);
    }
}

// Opens a covered slot once. The reveal screen's callback can arrive late, so the item id from the
// tap must still match the slot; after a rebuild with a different item the call does nothing.
void DrawCardAnimView::showGetCard(Slot& s, int64_t itemId) {
    if (!s.node || s.revealed || s.itemId != itemId) return;
    if (s.glow) {
        s.glow->removeFromParent();
        s.glow = nullptr;
    }
    const engine::Size size = s.node->getContentSize();
    const Value row = itemRow(itemId);
    if (row.getInt("itemType") == game::ITEM_TYPE["Card"]) {
        uieasy::SpineParams params;
        params.scale = 1;
        s.figure = uieasy::createHeroSpine(Value(itemId), params);
    } else if (Ref<engine::SkeletonAnimation> weapon = uieasy::createWeaponSpine(Value(itemId))) {
        weapon->setScale(kWeaponScale);
        s.figure = weapon;
    }
    if (s.figure) {
        s.figure->setPosition(size.width / 2, kFigureLift);
        // Added now but kept hidden, so that it appears at the smoke's event and not before.
        s.figure->setVisible(false);
        s.node->addChild(s.figure);
    }
    // Set before the smoke plays: the count takes the slot as open at once and further taps are
    // ignored, while showFigure changes only what is seen.
    s.revealed = true;
    const int index = s.index;
    // Runs now or at a later event. The glow, figure and background may each have failed to load,
    // so every part is tested before use.
    auto showFigure = [this, index] {
        Slot& slot = slots_[index - 1];
        if (slot.name) slot.name->setVisible(true);
        if (slot.background) {
            slot.background->setVisible(true);
            spinetool::play(slot.background.get(), "sjstand");
        }
        if (slot.figure) slot.figure->setVisible(true);
    };
    uieasy::SpineParams params;
    params.anim = "stand";
    params.scale = kSmokeScale;
    const std::string smokePath = uieasy::drawSpinePath("draw_card_card_sdx");
    Ref<engine::SkeletonAnimation> smoke =
        engine::skeletonExists(smokePath) ? uieasy::createCommonSpine(smokePath, params) : nullptr;
    // Without smoke no event would arrive, and the figure would stay hidden for good.
    if (!smoke) {
        showFigure();
        return;
    }
    smoke->setName("smoke");
    smoke->setPosition(size.width / 2, size.height / 2);
    s.node->addChild(smoke);
    // Shared, so that copies of the handler see the same flag; the figure is then shown once even
    // if the event comes again.
    auto fired = std::make_shared<bool>(false);
    spinetool::setSpriteEventHandler(
        smoke.get(), [fired, showFigure](engine::AnimationEventType type, engine::TrackEntry&,
                                         const engine::SkeletonEvent* event) {
            if (type != engine::AnimationEventType::Event || !event || event->name != "skill" ||
                *fired)
                return;
            *fired = true;
            showFigure();
        });
    spinetool::play(smoke.get(), "stand");
}

// Reacts only to a covered figure. The guide message comes after that test, so a tap on an empty
// or open slot reports nothing.
void DrawCardAnimView::onDrawItem(Slot& s) {
    if (s.itemId == 0 || s.revealed || !isFigureItem(s.itemId)) return;
    if (s.index == 1) postMsg("MsgGuideClick", Value("node_item_1"));
    // With no reveal screen to stack, the slot opens in place and the check follows directly.
    if (!gGameUI || !viewBuilt(kRevealView)) {
        showGetCard(s, s.itemId);
        checkAllCardTouched();
        return;
    }
    WeakRef<ViewBase> weak = weakSelf();
    const int index = s.index;
    const int64_t itemId = s.itemId;
    // The slot stays covered until the callback runs. It carries the number and item id from the
    // moment of the tap, since the slot may hold something else by then.
    gGameUI->stackUI(kRevealView, {Value(itemId), Value::function([weak, index, itemId](Args) {
                                       auto* self = dynamic_cast<DrawCardAnimView*>(weak.get());
                                       if (!self || self->closed_) return Value();
                                       self->showGetCard(self->slots_[index - 1], itemId);
                                       self->checkAllCardTouched();
                                       return Value();
                                   })});
}

// Counts anew on each call instead of keeping a running number, so it can be called at any time.
// Three figures with two revealed keep the buttons hidden; a result with no figures gives 0 and 0
// and shows them.
void DrawCardAnimView::checkAllCardTouched() {
    int figures = 0;
    int revealed = 0;
    for (const Slot& s : slots_) {
        if (!s.node->isVisible() || s.itemId == 0 || !isFigureItem(s.itemId)) continue;
        ++figures;
        if (s.revealed) ++revealed;
    }
    const bool done = figures == revealed;
    nodeAgain_->setVisible(done);
    if (uieasy::isTimeLimitActivity(activityId_)) {
        panelNext_->setVisible(false);
        return;
    }
    const Value row = alterConfigs ? alterConfigs->draw_card.get(drawType_) : Value();
    // The guarantee line needs both a finished reveal and a numeric "baodi1" in the row, so it
    // never shows ahead of the buttons.
    if (!done || !row.get("baodi1").isNumber()) {
        panelNext_->setVisible(false);
        return;
    }
    const draw_card::Counters counters =
        draw_card::guaranteeCounters(row, uieasy::hostModule(kDrawsModule));
    // The old line is removed first, or repeated checks would stack texts on top of each other.
    panelNext_->removeAllChildren();
    if (!counters.first) {
        panelNext_->setVisible(false);
        return;
    }
    Ref<engine::RichText> line = richtext::createByStr(
        langtool::formatStr("next_draw_card_times_can_get", *counters.first), kNextLineSize);
    line->setName("rich_next");
    const engine::Size size = panelNext_->getContentSize();
    line->setPosition(size.width / 2, size.height / 2);
    panelNext_->addChild(line);
    panelNext_->setVisible(true);
}

// The flag is set before anything else, so a second call made while messages are handled returns
// at once. The extra reference keeps the view alive through the base class's close.
void DrawCardAnimView::onClose() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    if (drawCardId_.isNil()) {
        postMsg(kRefreshMessage);
    } else {
        // Common draws report an empty table in place of their totals. Time-limited draws need no
        // case of their own, since playDrawCardAnim adds nothing for them.
        if (drawType_ == uieasy::draw_type::CommonDrawOne ||
            drawType_ == uieasy::draw_type::CommonDrawTen)
            souls_.clear();
        Value souls = makeTable();
        for (const auto& [id, n] : souls_)
            souls.set(id, n);
        postMsg(kRefreshMessage, souls);
    }
    ViewBase::onClose();
}
