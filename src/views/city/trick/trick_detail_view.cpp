/*
 * Shows one trick with its parts, star lines and next action, and lets the player page through the
 * tricks of its type, unlock one or raise its star. fullRefresh() reads the states anew, finds the
 * trick by trickId_ and rebuilds list_ and index_; drawShown() then draws from state_. Paging only
 * moves index_ within that list. A successful request runs playSuccess(), which raises the blocker
 * and starts the effect; onEffectComplete() lowers the blocker, redraws and opens the result
 * popup. If the trick is no longer found, closing_ is set and the view closes soon.
 */
#include "views/city/trick/trick_detail_view.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/trick/trick_rules.h"

namespace {

const mvc::ViewRegistration<TrickDetailView> kRegistration{TrickDetailView::kViewName};

constexpr std::string_view kEffectName = "trick_unlock";
constexpr std::string_view kEffectAnimation = "ui_qmshengxing";
constexpr double kEffectScale = 1.25;
constexpr double kCpRise = 180;
constexpr double kBaseDescFont = 18;
constexpr double kCostScale = 0.8;
constexpr double kCostPress = 0.05;

constexpr int kRingTag = 7301;
// These are degrees per kIdleSeconds, while kFastTurn is used per second. The signs agree ring by
// ring, so a ring speeds up without reversing: the first goes from 20 degrees in 6 s to 1020 in
// one.
constexpr std::array<double, TrickDetailView::kRings> kIdleTurn{-20, -30, 15, 30};
constexpr double kIdleSeconds = 6;
constexpr std::array<double, TrickDetailView::kRings> kFastTurn{-1020, -930, 815, 730};
constexpr double kGlowTurn = -630;
constexpr double kGlowScale = 3.5;
constexpr double kGlowSeconds = 0.5;
constexpr double kLightStep = 0.15;
constexpr double kLightFade = 0.15;
constexpr double kLightScale = 0.75;
constexpr double kLightFly = 0.3;
constexpr double kLightEndScale = 0.1;

// An empty value stands for missing tables, which is why the unlock cost is tested with isTable()
// before it is read.
Value trickRow(int64_t id, int64_t star) {
    return alterConfigs ? alterConfigs->trick.get(id).get(star) : Value();
}

bool hasPartRow(int64_t partId) {
    return alterConfigs && alterConfigs->trick_part.get(partId).get(0).isTable();
}

void turnForever(engine::Node* ring, double seconds, double degrees) {
    if (!ring) return;
    // The tag lets a new turn replace the old one while the node's other actions go on, such as
    // the growth of the glow ring. Without this stop the turns would add up, since rotateBy is
    // relative.
    ring->stopActionsByTag(kRingTag);
    Ref<engine::RepeatForever> forever =
        engine::actions::repeatForever(engine::actions::rotateBy(seconds, degrees));
    forever->setTag(kRingTag);
    ring->runAction(forever);
}

}  // namespace

void TrickDetailView::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    btnRules_ = bind<engine::Button>("btn_rules");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
    panelCentre_ = bind<engine::Node>("panel_centre");
    nodeTrick_ = bind<engine::Node>("panel_centre.node_trick");
    nodeEffect_ = bind<engine::Node>("panel_centre.node_effect");
    // Rings, parts and lights count from 1 in the layout and from 0 in the arrays.
    for (int r = 1; r <= kRings; ++r)
        rings_[r - 1] = bind<engine::Node>(fmt::format("panel_centre.img_ring_{}", r));
    glowRing_ = bind<engine::Node>("panel_centre.img_ring_glow");
    for (int p = 1; p <= kMaxParts; ++p) {
        const std::string cell = fmt::format("panel_centre.node_part_{}", p);
        parts_[p - 1].cell = bind<engine::Widget>(cell);
        parts_[p - 1].level = bind<engine::Node>(cell + ".lab_level");
        parts_[p - 1].badge = bind<engine::Node>(cell + ".img_badge");
        parts_[p - 1].light = bind<engine::Node>(fmt::format("panel_centre.img_light_{}", p));
    }
    panelBonus_ = bind<engine::Node>("panel_bonus");
    bonusTemplate_ = bind<engine::Node>("panel_bonus_row");
    panelBoard_ = bind<engine::Node>("panel_board");
    nodeBaseDesc_ = bind<engine::Node>("panel_board.node_base_desc");
    listStars_ = bind<engine::ListView>("panel_board.list_stars");
    starLineTemplate_ = bind<engine::Node>("panel_star_line");
    panelMax_ = bind<engine::Node>("panel_max");
    panelStarUp_ = bind<engine::Node>("panel_star_up");
    labCondition_ = bind<engine::Node>("panel_star_up.lab_condition");
    btnStarUp_ = bind<engine::Button>("panel_star_up.btn_star_up");
    panelUnlock_ = bind<engine::Node>("panel_unlock");
    btnUnlock_ = bind<engine::Button>("panel_unlock.btn_unlock");
    btnObtain_ = bind<engine::Button>("panel_unlock.btn_obtain");
    nodeCost_ = bind<engine::Node>("panel_unlock.node_cost");
    panelBlocker_ = bind<engine::Widget>("panel_blocker");
    btnDevUnlock_ = bind<engine::Button>("btn_dev_unlock");
    btnDevStar_ = bind<engine::Button>("btn_dev_star");
}

void TrickDetailView::onCreate(Args args) {
    // onCreate() can run again on the same nodes, so the layer is looked up by name to avoid
    // stacking a second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    closing_ = false;
    const std::optional<int64_t> id = trick::trickIdOf(args.empty() ? Value() : args[0]);
    if (!id) {
        // An argument that yields no trick id ends here, before the buttons get their handlers and
        // before messages are registered.
        closeSoon();
        return;
    }
    // The argument counts only the first time. drawShown() keeps trickId_ on the trick paged to,
    // so a later creation comes back to that one.
    if (onFirstInitFlag()) trickId_ = *id;
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    bonusTemplate_->setVisible(false);
    starLineTemplate_->setVisible(false);
    panelBlocker_->setVisible(false);
    panelBlocker_->setTouchEnabled(true);
    panelBlocker_->setSwallowTouches(true);
    glowRing_->setVisible(false);
    nodeEffect_->removeAllChildren();
    // With glow_ null, the next drawAction() that shows the star panel asks for the button's
    // effect again.
    glow_ = nullptr;
    for (PartNodes& p : parts_) {
        p.light->setVisible(false);
        p.cell->setTouchEnabled(true);
    }
    for (size_t i = 0; i < parts_.size(); ++i)
        uitool::addUITouchEventListenerEnded(
            parts_[i].cell, [this, i](engine::Widget&) { onPartTap(i); }, 0.95);
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    widgetex::onClick(*btnRules_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rules", kHelpView, {makeMap({{"startId", "400"}})});
    });
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { page(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { page(1); });
    widgetex::onClick(*btnUnlock_, [this](const widgetex::ClickPayload&) { unlock(); });
    widgetex::onClick(*btnStarUp_, [this](const widgetex::ClickPayload&) { starUp(); });
    widgetex::onClick(*btnObtain_, [this](const widgetex::ClickPayload&) { obtain(); });
    const bool aids = developerAids();
    btnDevUnlock_->setVisible(aids);
    btnDevStar_->setVisible(aids);
    if (aids) {
        // The developer buttons play the success sequence without sending a request. The 0 passed
        // is a number, so the cp change is shown as well.
        widgetex::onClick(*btnDevUnlock_, [this](const widgetex::ClickPayload&) {
            playSuccess(Animation::Unlock, Value(0));
        });
        widgetex::onClick(*btnDevStar_, [this](const widgetex::ClickPayload&) {
            playSuccess(Animation::StarUp, Value(0));
        });
    }
    regMsg("itemRefresh", [this](std::string_view, Args) { fullRefresh(); });
    regMsg("trick_detail_reset_view", [this](std::string_view, Args) { fullRefresh(); });
    idleRings();
    opening_ = true;
    viewSchedule(
        [this] {
            opening_ = false;
            return false;
        },
        0, 0);
    // Comes last because it draws on the nodes reset above and may itself decide to close the
    // view.
    fullRefresh();
}

void TrickDetailView::fullRefresh() {
    // Messages can still arrive between closeSoon() and the close itself.
    if (closing_) return;
    std::optional<uieasy::TrickStates> states = uieasy::trickDataHandler();
    // The default iterator is only a filler: the test below asks for !states first, so it is never
    // compared.
    const auto own = states ? states->find(trickId_) : uieasy::TrickStates::iterator();
    if (!states || own == states->end()) {
        closeSoon();
        return;
    }
    auto found = uieasy::trickGetTricksAccType(Value(own->second.type), Value(trickId_), states);
    if (!found || found->first.empty()) {
        closeSoon();
        return;
    }
    list_ = std::move(found->first);
    // The place counts from 1; drawShown() subtracts 1 before indexing list_.
    index_ = found->second;
    drawShown();
}

void TrickDetailView::page(int step) {
    if (list_.empty()) return;
    const int64_t next = trick::stepIndex(index_, step, static_cast<int64_t>(list_.size()));
    // A step that leads back to the same place skips the redraw.
    if (next == index_) return;
    index_ = next;
    drawShown();
}

void TrickDetailView::drawShown() {
    // The draw methods below read state_, so it is set first. list_ must not be empty here, and
    // both callers check that.
    state_ = list_[static_cast<size_t>(index_ - 1)];
    // fullRefresh() searches by trickId_, so following the shown trick here keeps a refresh
    // message from jumping back to the one first opened.
    trickId_ = state_.id;
    drawArrows();
    drawCentre();
    drawBoard();
    drawAction();
}

// NOTE: the arrows follow paging too, so the second of two tricks shows its left arrow.
void TrickDetailView::drawArrows() {
    // In a list of three, place 1 shows only the right arrow, place 2 both and place 3 only the
    // left; a list of one shows neither.
    btnLeft_->setVisible(index_ > 1);
    btnRight_->setVisible(index_ < static_cast<int64_t>(list_.size()));
}

void TrickDetailView::drawCentre() {
    uieasy::TrickIconOptions icon;
    icon.effect = true;
    uieasy::trickRefreshIcon(nodeTrick_, {Value(state_.id), Value(state_.level), state_.isActive},
                             icon);
    partPlaces_ = trick::partPlaces(state_.allPart.size(), nodeTrick_->getPosition());
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartNodes& p = parts_[i];
        // The size is tested before allPart[i] is read, as a trick may have fewer parts than there
        // are cells. A part without a configuration row stays hidden too.
        const bool shown = i < state_.allPart.size() && hasPartRow(state_.allPart[i].id);
        // This also brings back the cells that flyParts() hid during the star effect.
        p.cell->setVisible(shown);
        p.light->setVisible(false);
        if (!shown) continue;
        const uieasy::TrickPartState& part = state_.allPart[i];
        // A locked trick shows its parts as "+0", whatever level the state holds, and the badge
        // below stays off.
        const int64_t level = state_.isActive ? part.level : 0;
        p.cell->setPosition(partPlaces_[i]);
        p.light->setPosition(partPlaces_[i]);
        labeltool::setString(*p.level, "+" + std::to_string(level));
        uieasy::trickPartIcon(p.cell, Value(part.id), Value(level));
        p.badge->setVisible(state_.isActive && part.canUp);
    }
    uieasy::trickShowPartAddition(panelBonus_, bonusTemplate_, state_);
}

void TrickDetailView::drawBoard() {
    uieasy::TrickIconOptions icon;
    icon.name = true;
    icon.quality = true;
    icon.star = uieasy::TrickStarOption{};
    uieasy::trickRefreshIcon(panelBoard_, {Value(state_.id), Value(state_.level), state_.isActive},
                             icon);
    // Emptied first so that the text of the trick shown before does not stay under the new one.
    nodeBaseDesc_->removeAllChildren();
    uieasy::trickSetEffectDetail(nodeBaseDesc_, {Value(state_.id), Value(0), false},
                                 {kBaseDescFont, ui::TEXT_COLOR[4]});
    uieasy::trickRefreshAddition(listStars_, starLineTemplate_, state_);
    // The lines are clones of the hidden template.
    for (size_t i = 0; i < listStars_->getItemCount(); ++i)
        listStars_->getItem(i)->setVisible(true);
}

void TrickDetailView::drawAction() {
    // A locked trick gets the unlock panel and an active one below the maximum gets the star
    // panel; panelMax_ follows isMax alone.
    panelMax_->setVisible(state_.isMax);
    panelStarUp_->setVisible(state_.isActive && !state_.isMax);
    panelUnlock_->setVisible(!state_.isActive);
    if (state_.isActive && !state_.isMax) {
        // The limit belongs to the row of the present star: with a maxLevel of 10 the condition
        // text receives "+10".
        const int64_t cap = trickRow(state_.id, state_.level).getInt("maxLevel");
        labeltool::setString(*labCondition_, langtool::formatStr(Value("trick_upgrade_condition"),
                                                                 "+" + std::to_string(cap)));
        // Made once, then only shown or hidden. It is not updated while the star panel is hidden,
        // so glowShown() has to check the panel as well.
        if (!glow_) glow_ = uieasy::addDefBtnEffect(btnStarUp_);
        if (glow_) glow_->setVisible(state_.canUp);
    }
    if (!state_.isActive) {
        // The two buttons exclude each other: unlock when the trick can be activated, otherwise
        // the way to obtain what it costs.
        btnUnlock_->setVisible(state_.canActive);
        btnObtain_->setVisible(!state_.canActive);
        nodeCost_->removeAllChildren();
        const Value cost = trickRow(state_.id, 0).get("activeCost");
        // The cost is a pair counted from 1: the item id, then the amount, with a missing amount
        // read as 0. The icon gets the owned count next to this total.
        if (cost.isTable() && cost.get(1).isNumber()) {
            uieasy::ItemIconParams params;
            params.total = cost.get(2).toNumber(0);
            params.cmp = true;
            Ref<engine::Node> item =
                uieasy::createItem(cost.get(1), Value(uieasy::getCurrencyOrItemCount(cost.get(1))),
                                   Value(ui::ITEM_SHOW_TYPE["common"]), params);
            if (item) {
                item->setName("cost_item");
                item->setScale(kCostScale);
                item->setAnchorPoint({0.5, 0.5});
                if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
                    widget->setTouchEnabled(true);
                    // The value passed is 0.8 - 0.05 = 0.75, taken from the item's own scale; the
                    // 0.95 used for the part cells would be larger than the item is drawn.
                    uitool::addUITouchEventListenerEnded(
                        widget, [this](engine::Widget&) { obtain(); }, kCostScale - kCostPress);
                }
                nodeCost_->addChild(item);
            }
        }
    }
}

void TrickDetailView::onPartTap(size_t index) {
    // Handlers sit on all the cells, while the trick may have fewer parts.
    if (index >= state_.allPart.size()) return;
    if (!state_.isActive) {
        uieasy::showTip(langtool::getStr(Value("trick_unlock_to_watch_component")));
        return;
    }
    // The record's part list counts from 1, so index 0 sends entry 1 and names "node_part_1" as
    // the control.
    stackFromControl(
        fmt::format("node_part_{}", index + 1), kPartView,
        {uieasy::margs::handle(Ref<engine::Node>(getResourceNode())), Value(state_.id),
         uieasy::trickStateRecord(state_).get("allPart").get(static_cast<int64_t>(index) + 1)});
}

void TrickDetailView::unlock() {
    if (!state_.canActive || !gGameNet) return;
    // Read before the request goes out: when the reply is handled the player may already carry the
    // new value, and there would be no old one to count from.
    const Value fromCp = uieasy::hostPlayer().get("cp");
    gGameNet->doServerLogic(
        "trick/active",
        [this, fromCp](const Value&) {
            // Here the redraw does not wait for the effect, so the new state is drawn while it
            // plays. starUp() leaves its redraw to onEffectComplete(), because flyParts() still
            // needs the cells as they stand.
            playSuccess(Animation::Unlock, fromCp);
            fullRefresh();
        },
        {Value(state_.id)}, ReplyOwner(this));
}

void TrickDetailView::starUp() {
    // A tap while no star can be gained is answered with a tip that names the level limit, and no
    // request is sent.
    if (!state_.canUp) {
        const int64_t cap = trickRow(state_.id, state_.level).getInt("maxLevel");
        uieasy::showTip(langtool::formatStr(Value("trick_upgrade_condition_part"), cap));
        return;
    }
    if (!gGameNet) return;
    const Value fromCp = uieasy::hostPlayer().get("cp");
    gGameNet->doServerLogic(
        "trick/star", [this, fromCp](const Value&) { playSuccess(Animation::StarUp, fromCp); },
        {Value(state_.id)}, ReplyOwner(this));
}

void TrickDetailView::obtain() {
    // Reached from the obtain button and from the cost icon. A trick that already has a level has
    // no unlock cost left to gather.
    if (state_.level > 0) return;
    const Value cost = trickRow(state_.id, 0).get("activeCost");
    if (!cost.isTable() || cost.get(1).isNil()) return;
    stackFromControl("btn_obtain", kObtainView, {cost.get(1)});
}

void TrickDetailView::playSuccess(Animation animation, const Value& fromCp) {
    showCpChange(fromCp);
    // Stays up until onEffectComplete(). Each way through the effect has to end there, or the
    // screen remains blocked.
    panelBlocker_->setVisible(true);
    if (animation == Animation::Unlock) {
        // The digit at the end picks the animation: 3 for an unlock, the number of parts for a
        // star, so a trick with five parts plays "ui_qmshengxing5".
        playEffect(std::string(kEffectAnimation) + "3", animation);
        return;
    }
    // The glow ring grows while every ring turns fast; then the effect plays and the parts fly in.
    namespace act = engine::actions;
    glowRing_->setVisible(true);
    // An earlier run leaves the ring at scale 3.5, so the growth has to start over from 1.
    glowRing_->setScale(1);
    turnForever(glowRing_, 1, kGlowTurn);
    fastRings();
    // The effect waits for the 0.5 s of growth. The weak reference means the queued call neither
    // keeps the view alive nor reaches into one that is gone.
    glowRing_->runAction(
        act::sequence({act::scaleTo(kGlowSeconds, kGlowScale), act::call([weak = weakSelf()] {
                           Ref<ViewBase> self = weak.lock();
                           auto* view = dynamic_cast<TrickDetailView*>(self.get());
                           if (!view) return;
                           view->playEffect(std::string(kEffectAnimation) +
                                                std::to_string(view->state_.allPart.size()),
                                            Animation::StarUp);
                       })}));
}

void TrickDetailView::showCpChange(const Value& fromCp) {
    // Without a number to start from, the cp change is skipped and the effect still plays.
    if (!fromCp.isNumber()) return;
    const engine::Size win = engine::Director::instance().getWinSize();
    // The display stands a third of the way across: x is 400 in a window 1200 wide.
    uieasy::showZDLChange(
        makeMap({{"fromCp", fromCp}, {"pos", makeMap({{"x", win.width / 3}, {"y", kCpRise}})}}));
}

engine::SkeletonAnimation* TrickDetailView::unlockEffect(const std::string& first) {
    // Looked up by name instead of held as a pointer, since onCreate() empties nodeEffect_ and a
    // held pointer would dangle. The name in first matters only when the skeleton is made;
    // playEffect() sets the animation each time.
    if (auto* made =
            dynamic_cast<engine::SkeletonAnimation*>(nodeEffect_->getChildByName("sp_unlock")))
        return made;
    uieasy::SpineParams params;
    params.scale = kEffectScale;
    params.anim = first;
    params.loop = false;
    Ref<engine::SkeletonAnimation> effect = uieasy::createCommonSpine(
        formatText(ui::SPINE_EFFECT_PATH, kEffectName, kEffectName), params);
    if (!effect) return nullptr;
    effect->setName("sp_unlock");
    effect->setVisible(false);
    nodeEffect_->addChild(effect);
    return effect.get();
}

void TrickDetailView::playEffect(const std::string& name, Animation animation) {
    engine::SkeletonAnimation* effect = unlockEffect(name);
    // An effect without the animation (or without its file) would never complete: the
    // completion runs at once, so the blocker never stays and the popup still opens.
    if (!effect || effect->isFallback() || !effect->hasAnimation(name)) {
        onEffectComplete(animation);
        return;
    }
    // Set again on each play, because one skeleton serves both successes and the completion must
    // carry the present kind.
    effect->setCompleteListener([weak = weakSelf(), animation](engine::TrackEntry&) {
        Ref<ViewBase> self = weak.lock();
        if (auto* view = dynamic_cast<TrickDetailView*>(self.get()))
            view->onEffectComplete(animation);
    });
    effect->setVisible(true);
    effect->setAnimation(0, name, false);
    if (animation == Animation::StarUp) flyParts();
}

void TrickDetailView::flyParts() {
    namespace act = engine::actions;
    const engine::Vec2 centre = nodeTrick_->getPosition();
    // The last visible cell decides when the glow ring goes. With no visible cell the second loop
    // does nothing, and onEffectComplete() hides the ring instead.
    size_t last = 0;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].cell->isVisible()) last = i;
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartNodes& p = parts_[i];
        if (!p.cell->isVisible()) continue;
        engine::Node* light = p.light;
        engine::Widget* cell = p.cell;
        light->stopAllActions();
        // An earlier flight ends at the centre with scale 0.1, so visibility, opacity, scale and
        // place all start over. fadeIn needs the opacity of 0 to have something to raise.
        light->setVisible(false);
        light->setOpacity(0);
        light->setScale(kLightScale);
        light->setPosition(cell->getPosition());
        // The light at index 2 waits 0.15 * 2 = 0.3 s, fades in for 0.15 s and flies for 0.3 s, so
        // it lands after 0.75 s. The wait goes by cell index, so a hidden cell leaves a gap in the
        // rhythm. The cell vanishes as its light appears.
        act::Parts steps{
            act::delay(kLightStep * static_cast<double>(i)),
            act::show(),
            act::call([cell] { cell->setVisible(false); }),
            act::fadeIn(kLightFade),
            act::spawn({act::moveTo(kLightFly, centre), act::scaleTo(kLightFly, kLightEndScale)}),
            act::hide()};
        if (i == last) steps.push_back(act::call([glow = glowRing_] { glow->setVisible(false); }));
        light->runAction(act::sequence(std::move(steps)));
    }
}

void TrickDetailView::onEffectComplete(Animation animation) {
    if (engine::Node* effect = nodeEffect_->getChildByName("sp_unlock")) effect->setVisible(false);
    panelBlocker_->setVisible(false);
    if (animation == Animation::StarUp) {
        glowRing_->stopActionsByTag(kRingTag);
        glowRing_->setVisible(false);
        for (PartNodes& p : parts_) {
            // The skeleton may complete before the last light lands. Stopping the lights also
            // drops the queued call that hides the glow ring, which is why the ring is hidden
            // directly above.
            p.light->stopAllActions();
            p.light->setVisible(false);
        }
        // The idle turns use the same tag as the fast ones and so replace them.
        idleRings();
    }
    // Runs before the popup opens, because the popup is handed state_ and should get the new star.
    // The refresh may also find the trick gone, and then no popup is stacked over a closing view.
    fullRefresh();
    if (closing_) return;
    stackFromControl(animation == Animation::Unlock ? "btn_unlock" : "btn_star_up",
                     animation == Animation::Unlock ? kUnlockView : kUpView,
                     {uieasy::margs::handle(Ref<engine::Node>(getResourceNode())),
                      uieasy::trickStateRecord(state_)});
}

void TrickDetailView::idleRings() {
    for (int r = 0; r < kRings; ++r)
        turnForever(rings_[r], kIdleSeconds, kIdleTurn[r]);
}

void TrickDetailView::fastRings() {
    for (int r = 0; r < kRings; ++r)
        turnForever(rings_[r], 1, kFastTurn[r]);
}

bool TrickDetailView::blocked() const {
    return panelBlocker_->isVisible();
}

bool TrickDetailView::glowShown() const {
    return glow_ && glow_->isVisible() && panelStarUp_->isVisible();
}

void TrickDetailView::closeSoon() {
    // Stays set until the next onCreate(), so refresh messages and a finishing effect change
    // nothing more on the screen in between.
    closing_ = true;
    closeViewSoon(*this);
}

void TrickDetailView::onClose() {
    // Posted before the base class closes the view, so the message goes out while this view is
    // still in place.
    postMsg("trick_reset_view");
    ViewBase::onClose();
}
