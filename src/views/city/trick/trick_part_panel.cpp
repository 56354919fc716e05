/*
 * Shows one part of a trick at a time, raises its level through a server request and leads to
 * where its next cost can be obtained. fullRefresh() computes the trick's state from the two ids
 * held; draw() then copies the part at the current index out of that state, stores its id and
 * fills the nodes. Paging skips the first step and draws from the held state. As draw() keeps the
 * stored id in step with the index, a refresh after paging lands on the part then shown.
 * bindNodes() has to run before onCreate(), which uses the bound nodes unchecked.
 */
#include "views/city/trick/trick_part_panel.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/trick/trick_rules.h"

namespace {

const mvc::ViewRegistration<TrickPartPanel> kRegistration{TrickPartPanel::kViewName};

constexpr std::string_view kEffectName = "guild_keji_update";
constexpr std::string_view kEffectAnimation = "update";
constexpr double kEffectScale = 1.2;
constexpr double kNoteFont = 22;
constexpr double kItemScale = 0.8;
constexpr double kItemPress = 0.05;

// An id that is not a number counts as an item in drawBottom(). The type test comes first so that
// toInt() is called on numbers only.
bool isCurrency(const Value& id) {
    return id.isNumber() && game::GENERIC_CURRENCY_TYPES.find(id.toInt()).has_value();
}

}  // namespace

void TrickPartPanel::bindNodes() {
    btnLeft_ = bind<engine::Button>("panel_main.btn_left");
    btnRight_ = bind<engine::Button>("panel_main.btn_right");
    nodePart_ = bind<engine::Node>("panel_main.node_part");
    nodeEffect_ = bind<engine::Node>("panel_main.node_effect");
    labAttrName_ = bind<engine::Node>("panel_main.lab_attr_name");
    labAttrNow_ = bind<engine::Node>("panel_main.lab_attr_now");
    labAttrNext_ = bind<engine::Node>("panel_main.lab_attr_next");
    nodeNote_ = bind<engine::Node>("panel_main.node_note");
    // Parent of the currency and item nodes, so hiding it hides all the costs drawn at once.
    panelCost_ = bind<engine::Node>("panel_main.panel_cost");
    nodeCurrency_ = bind<engine::Node>("panel_main.panel_cost.node_currency_cost");
    nodeItem_ = bind<engine::Node>("panel_main.panel_cost.node_item");
    btnLevelUp_ = bind<engine::Button>("panel_main.btn_level_up");
    btnObtain_ = bind<engine::Button>("panel_main.btn_obtain");
    btnTest_ = bind<engine::Button>("panel_main.btn_test");
}

void TrickPartPanel::onCreate(Args args) {
    // onCreate() allows for a panel that was set up before: the touch layer and the effect are
    // looked up by name and made only when absent, and closing_ is cleared.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    closing_ = false;
    // A missing argument becomes an empty Value, which fails the type checks below, so a short
    // argument list closes the panel instead of being read past its end.
    const Value id = args.size() > 1 ? args[1] : Value();
    const Value part = args.size() > 2 ? args[2] : Value();
    if (!id.isNumber() || !part.isTable() || !part.get("id").isNumber()) {
        closeSoon();
        return;
    }
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    trickId_ = id.toInt();
    // The tapped part counts on the first init only. Later partId_ keeps what draw() stored last,
    // so the panel stays on the part the player paged to.
    if (onFirstInitFlag()) partId_ = part.get("id").toInt();
    if (!nodeEffect_->getChildByName("sp_update")) {
        uieasy::SpineParams params;
        params.scale = kEffectScale;
        params.anim = std::string(kEffectAnimation);
        params.loop = false;
        // When no effect can be made the panel works without it: updateEffect() then returns null,
        // which is why its callers test the pointer.
        if (Ref<engine::SkeletonAnimation> effect = uieasy::createCommonSpine(
                formatText(ui::SPINE_GUILD_PATH, kEffectName, kEffectName), params)) {
            effect->setName("sp_update");
            nodeEffect_->addChild(effect);
        }
    }
    // Covers a new effect and one kept from an earlier setup; a successful level-up shows it
    // again.
    if (engine::SkeletonAnimation* effect = updateEffect()) effect->setVisible(false);
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { page(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { page(1); });
    widgetex::onClick(*btnLevelUp_, [this](const widgetex::ClickPayload&) { levelUp(); });
    widgetex::onClick(*btnObtain_, [this](const widgetex::ClickPayload&) { obtain(); });
    const bool aids = developerAids();
    btnTest_->setVisible(aids);
    if (aids)
        widgetex::onClick(*btnTest_, [this](const widgetex::ClickPayload&) {
            if (engine::SkeletonAnimation* effect = updateEffect()) {
                effect->setVisible(true);
                effect->setAnimation(0, kEffectAnimation, false);
            }
        });
    // A level can cost currency as well as items, so a change in either stock can alter the
    // buttons and the counts drawn.
    regMsg("currencyRefresh", [this](std::string_view, Args) { fullRefresh(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { fullRefresh(); });
    fullRefresh();
}

engine::SkeletonAnimation* TrickPartPanel::updateEffect() const {
    return dynamic_cast<engine::SkeletonAnimation*>(nodeEffect_->getChildByName("sp_update"));
}

// The closing_ test stops a message that arrives between closeSoon() and the actual close from
// drawing or asking for a second close.
void TrickPartPanel::fullRefresh() {
    if (closing_) return;
    auto found = uieasy::trickGetTrickDataAndPartIndex(Value(trickId_), Value(partId_));
    // A locked trick has no part states, only the ids of its parts.
    if (!found || !found->first.isActive || found->first.allPart.empty()) {
        closeSoon();
        return;
    }
    state_ = std::move(found->first);
    index_ = found->second;
    draw();
}

// Works on the state of the last fullRefresh(). An index that comes back unchanged leaves nothing
// new to draw.
void TrickPartPanel::page(int step) {
    if (state_.allPart.empty()) return;
    const int64_t next =
        trick::stepIndex(index_, step, static_cast<int64_t>(state_.allPart.size()));
    if (next == index_) return;
    index_ = next;
    draw();
}

void TrickPartPanel::draw() {
    // index_ counts from 1 and the list from 0, so index 3 reads allPart[2]. Both callers have
    // ruled out an empty list by now.
    part_ = state_.allPart[static_cast<size_t>(index_ - 1)];
    partId_ = part_.id;
    // With four parts, index 1 hides the left arrow and index 4 the right one, since 4 < 4 fails;
    // a single part shows neither.
    btnLeft_->setVisible(index_ > 1);
    btnRight_->setVisible(index_ < static_cast<int64_t>(state_.allPart.size()));
    uieasy::trickPartIcon(nodePart_, Value(part_.id), Value(part_.level));
    const uieasy::TrickAddition add =
        uieasy::trickPartAddition(Value(part_.id), Value(part_.level), uieasy::WithNext::Yes);
    const auto now = uieasy::getAttrNameAndValue(add.id, Value(add.curr), Value(add.valueType));
    // Without a next value the current one is used, so both labels then read the same.
    const auto next = uieasy::getAttrNameAndValue(add.id, Value(add.next.value_or(add.curr)),
                                                  Value(add.valueType));
    labeltool::setString(*labAttrName_, now ? now->first : std::string());
    labeltool::setString(*labAttrNow_, now ? now->second : std::string());
    labeltool::setString(*labAttrNext_, next ? next->second : std::string());
    drawBottom();
}

void TrickPartPanel::drawBottom() {
    // This runs on each refresh and page turn, so the previous note has to go first or notes would
    // pile up.
    nodeNote_->removeAllChildren();
    nodeNote_->setVisible(part_.isMax);
    // Cost nodes from an earlier draw may stay under the hidden panelCost_; the next draw of a
    // part below the cap clears them.
    if (part_.isMax) {
        btnLevelUp_->setVisible(false);
        btnObtain_->setVisible(false);
        panelCost_->setVisible(false);
        // The note names the trick level that lifts the cap, one above the present: at level 2 it
        // gets 3.
        richtext::RichBlock block = richtext::createWithWidth(
            langtool::formatStr(Value("trick_component_upgrade_condition"), state_.level + 1),
            kNoteFont, nodeNote_->getContentSize().width, {255, 255, 255});
        block.widget->setName("lab_note");
        block.widget->setAnchorPoint({0.5, 0.5});
        block.widget->setPosition(nodeNote_->getContentSize().width / 2,
                                  nodeNote_->getContentSize().height / 2);
        nodeNote_->addChild(block.widget);
        return;
    }
    // A level without a well-formed cost offers nothing.
    const std::optional<std::vector<trick::CostPair>> cost =
        trick::nextLevelCost(Value(part_.id), part_.level);
    // With an offer exactly one of the two buttons shows, picked by canUp; without one both stay
    // hidden along with the costs.
    const bool offered = cost && trick::hasCostResult(part_);
    btnLevelUp_->setVisible(offered && part_.canUp);
    btnObtain_->setVisible(offered && !part_.canUp);
    panelCost_->setVisible(offered);
    nodeItem_->removeAllChildren();
    if (engine::Node* old = nodeCurrency_->getChildByName("node_currency")) old->removeFromParent();
    if (!offered) return;
    for (const trick::CostPair& pair : *cost) {
        if (isCurrency(pair.id)) {
            Ref<engine::Node> money = uieasy::createCYNCommonUI(
                pair.id, Value(pair.count),
                makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(nodeCurrency_))}}));
            if (money) nodeCurrency_->addChild(money);
            continue;
        }
        uieasy::ItemIconParams params;
        // The cost goes in as the total and the amount owned as the item's count: owning 3 of a
        // needed 5 passes count 3 and total 5.
        params.total = pair.count;
        params.cmp = true;
        Ref<engine::Node> item =
            uieasy::createItem(pair.id, Value(uieasy::getCurrencyOrItemCount(pair.id)),
                               Value(ui::ITEM_SHOW_TYPE["common"]), params);
        if (!item) continue;
        item->setName("cost_item");
        item->setScale(kItemScale);
        item->setAnchorPoint({0.5, 0.5});
        // An icon that is not a Widget is still added, only without the tap that leads to
        // obtain().
        if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
            widget->setTouchEnabled(true);
            uitool::addUITouchEventListenerEnded(
                widget, [this](engine::Widget&) { obtain(); }, kItemScale - kItemPress);
        }
        nodeItem_->addChild(item);
    }
}

void TrickPartPanel::levelUp() {
    if (!trick::hasCostResult(part_) || !part_.canUp) return;
    // Goes through the checks for a currency that falls short. The flag also makes the loop skip
    // the remaining checks after the first such currency, so only one access window opens and no
    // request is sent. Without a check table the request goes straight out.
    bool covered = true;
    if (const ::Table* checks = part_.result.get("check").tablePtr())
        checks->forEachIndex([&](int64_t, const Value& check) {
            if (!covered || !check.get("isCurrency").truthy() || check.get("pass").truthy()) return;
            covered = false;
            uieasy::showCurrencyAccess(check.get("id"));
        });
    if (!covered || !gGameNet) return;
    gGameNet->doServerLogic(
        "trick/partLevelUp",
        [this](const Value&) {
            // Refreshing does not touch nodeEffect_, so the animation plays on while the new level
            // is drawn.
            if (engine::SkeletonAnimation* effect = updateEffect()) {
                effect->setVisible(true);
                effect->setAnimation(0, kEffectAnimation, false);
            }
            fullRefresh();
        },
        {Value(trickId_), Value(part_.id)}, ReplyOwner(this));
}

// Reads the cost anew from part_. The empty test is needed because front() requires an entry.
void TrickPartPanel::obtain() {
    const std::optional<std::vector<trick::CostPair>> cost =
        trick::nextLevelCost(Value(part_.id), part_.level);
    if (!cost || cost->empty()) return;
    stackFromControl("btn_obtain", kObtainView, {cost->front().id});
}

// closing_ is set first, so fullRefresh() does nothing from here on.
void TrickPartPanel::closeSoon() {
    closing_ = true;
    closeViewSoon(*this);
}

void TrickPartPanel::onClose() {
    // The detail view holds its own copy of the trick's state; this message makes it compute that
    // again, so levels gained here show there.
    postMsg("trick_detail_reset_view");
    ViewBase::onClose();
}
