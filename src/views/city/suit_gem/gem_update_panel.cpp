/*
 * Shows one gem with its experience bar and lets the player mark other gems as food for it.
 * rebuildFood lists the edible gems and resets the marks, toggleFood flips one mark, and drawExp
 * turns the marks into the projected level, which in turn decides whether toggleFood accepts more.
 * upgrade sends the marked ids, and its reply redraws the gem and rebuilds the list. icons_,
 * marks_ and foodOrder_ describe the same gems and are refilled together in rebuildFood.
 */
#include "views/city/suit_gem/gem_update_panel.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "views/city/suit_gem/gem_panel_parts.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_request.h"

namespace {

const mvc::ViewRegistration<GemUpdatePanel> kRegistration{GemUpdatePanel::kViewName};

constexpr std::string_view kTag = "[Gem]";
constexpr double kNameFont = 24;
constexpr double kIconScale = 0.9;

// The one key form for icons_ and marks_; a lookup made with another form would miss.
std::string key(const Value& v) {
    return v.describe();
}

}  // namespace

void GemUpdatePanel::bindNodes() {
    nodeIcon_ = bind<engine::Node>("node_icon");
    labName_ = bind<engine::Node>("lab_name");
    labLevel_ = bind<engine::Node>("lab_level");
    labExp_ = bind<engine::Node>("lab_exp");
    barExp_ = bind<engine::LoadingBar>("bar_exp");
    btnShowUp_ = bind<engine::Button>("btn_show_up");
    btnUp_ = bind<engine::Button>("btn_up");
    panelFood_ = bind<engine::Widget>("panel_food");
    scFood_ = bind<engine::ScrollView>("panel_food.sc_food");
    labNoFood_ = bind<engine::Node>("panel_food.sm_gem_no_food");
    btnClose_ = bind<engine::Widget>("panel_food.panel_close");
    gem::bindGemLines([this](const std::string& path) { return bind<engine::Node>(path); },
                      "img_ditu.", base_, extra_);
}

void GemUpdatePanel::onCreate(Args args) {
    // Taken under the first-init flag because showFood later leaves the panel shifted by its own
    // width, and both slides are measured from this resting place.
    if (onFirstInitFlag()) foodX_ = panelFood_->getPositionX();
    // A rebuilt layout holds none of the icons made before.
    scFood_->removeAllChildren();
    icons_.clear();
    foodOrder_.clear();
    marks_.clear();
    foodShown_ = false;
    panelFood_->setVisible(false);
    btnUp_->setVisible(false);
    widgetex::onClick(*btnShowUp_,
                      [this](const widgetex::ClickPayload&) { showFood(!foodShown_); });
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { showFood(false); });
    widgetex::onClick(*btnUp_, [this](const widgetex::ClickPayload&) { upgrade(); });
    // Sets gemId_ before rebuildFood, which filters the food against it. Its own drawExp runs
    // while foodOrder_ is still empty, so it shows the gem with nothing selected.
    resetView(args);
    rebuildFood();
}

void GemUpdatePanel::resetView(Args args) {
    // Missing arguments become nil, which drawGem then handles like a gem without a record.
    heroId_ = args.size() > 0 ? args[0] : Value();
    gemId_ = args.size() > 1 ? args[1] : Value();
    drawGem();
    drawExp();
}

// The pointer is borrowed from icons_; a rebuild that drops the gem can end its life, so don't
// keep it.
engine::Node* GemUpdatePanel::foodIcon(const Value& gemId) const {
    auto it = icons_.find(key(gemId));
    return it == icons_.end() ? nullptr : it->second.get();
}

bool GemUpdatePanel::marked(const Value& gemId) const {
    auto it = marks_.find(key(gemId));
    return it != marks_.end() && it->second == 1;
}

void GemUpdatePanel::drawGem() {
    const bool known = gem::drawGemHead(gemId_, *nodeIcon_, *labName_);
    for (engine::Node* n : {labLevel_, labExp_, static_cast<engine::Node*>(barExp_),
                            static_cast<engine::Node*>(btnShowUp_)})
        n->setVisible(known);
    if (!known) {
        logf(LogLevel::Warn, kTag, "{}: gem {} has no record or rows", kViewName,
             gemId_.describe());
        return;
    }
    uieasy::gemRefreshAttr(gemId_, base_, extra_, gem::brightLines());
}

void GemUpdatePanel::rebuildFood() {
    std::vector<Value> food;
    if (std::optional<uieasy::GemList> list = uieasy::gemGetData())
        list->gems.asTable().forEach([&](const Value& id, const Value&) {
            if (uieasy::gemIsFood(id, gemId_)) food.push_back(id);
        });
    // Stable, so gems that gemSort holds equal keep the order in which the list gave them.
    std::stable_sort(food.begin(), food.end(), uieasy::gemSort);
    // Read before the icons change and the content is resized, then restored at the end so the
    // list doesn't jump after an upgrade.
    const double percent = scFood_->getScrolledPercentVertical();
    // Icons of gems that left are destroyed; the others are kept.
    std::map<std::string, Ref<engine::Node>> kept;
    for (const Value& id : food)
        if (auto it = icons_.find(key(id)); it != icons_.end()) kept.insert(*it);
    for (auto& [k, icon] : icons_)
        if (!kept.contains(k)) icon->removeFromParent();
    // kept shares the references, so this assignment releases just the icons whose gems left; they
    // were detached from the scroll view above.
    icons_ = std::move(kept);
    marks_.clear();
    uieasy::Nodes nodes;
    for (const Value& id : food) {
        // Indexing creates an empty slot for a new gem. If no icon can be made, the slot must be
        // erased again, or the null entry would pass the contains test that fills foodOrder_
        // below.
        Ref<engine::Node>& icon = icons_[key(id)];
        if (!icon) {
            const Value itemId = uieasy::gemGetOneData(id).value_or(Value()).get(5);
            uieasy::ItemIconParams params;
            params.showHero = true;
            params.showName = true;
            params.fontSize = kNameFont;
            params.iconScale = kIconScale;
            icon = uieasy::createItem(itemId, id, Value(0), params);
            if (!icon) {
                icons_.erase(key(id));
                continue;
            }
            icon->setName("food_" + key(id));
            scFood_->addChild(icon);
            if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
                w->setTouchEnabled(true);
                // id is captured by value, because the food vector it refers to ends with this
                // call while the icon lives on.
                widgetex::onClick2(*w,
                                   [this, id](const widgetex::ClickPayload&) { toggleFood(id); });
            }
        }
        // A kept icon may still show its tick from the last selection, so it is hidden to match
        // the mark reset to 0.
        if (engine::Node* mask = uieasy::createItemDarkTickMask(icon.get()))
            mask->setVisible(false);
        marks_[key(id)] = 0;
        nodes.push_back(icon.get());
    }
    // Built from the icons that exist, so a gem whose icon failed can be neither counted nor sent.
    foodOrder_.clear();
    for (const Value& id : food)
        if (icons_.contains(key(id))) foodOrder_.push_back(id);
    labNoFood_->setVisible(nodes.empty());
    uieasy::ScrollArrangeParams params;
    params.node = scFood_;
    params.items = nodes;
    params.oneLine = 4;
    params.gap = {10, 40};
    params.changeSize = true;
    params.maxSize = scFood_->getContentSize();
    params.topPadding = 20;
    params.bottomPadding = 10;
    uieasy::arrangeItemsForScrollView(params);
    scFood_->jumpToPercentVertical(std::isfinite(percent) ? percent : 0);
    // Runs once the marks are all 0, so the level text loses its gain and atMax_ is worked out
    // anew.
    drawExp();
}

void GemUpdatePanel::toggleFood(const Value& gemId) {
    auto it = marks_.find(key(gemId));
    // Ids outside the current food list have no mark and are ignored.
    if (it == marks_.end()) return;
    engine::Node* mask = uieasy::createItemDarkTickMask(foodIcon(gemId));
    if (it->second == 1) {
        it->second = 0;
        if (mask) mask->setVisible(false);
    } else {
        // Only adding is refused, so marks can still be taken back at the top. atMax_ comes from
        // the marks before this one: the gem that reaches the top is accepted, even if it
        // overshoots, and the next is turned away.
        if (atMax_) {
            uieasy::showTip(langtool::getStr(Value("gem_can_upgrade_to_highest_level")));
            return;
        }
        it->second = 1;
        if (mask) mask->setVisible(true);
    }
    drawExp();
}

void GemUpdatePanel::drawExp() {
    double selected = 0;
    bool any = false;
    for (const Value& id : foodOrder_)
        if (marked(id)) {
            any = true;
            // A gem without a known value adds nothing but still counts as marked.
            selected += uieasy::gemEatExp(id).value_or(0);
        }
    std::optional<gem::UpgradeView> view = gem::upgradeView(gemId_, selected, any);
    // Without a view the labels, the bar and atMax_ keep their last state.
    if (!view) return;
    atMax_ = view->projectedMax;
    labeltool::setString(*labLevel_, view->levelText);
    labExp_->setVisible(view->expShown);
    labeltool::setString(*labExp_, view->expText);
    barExp_->setPercent(view->percent);
}

void GemUpdatePanel::showFood(bool shown) {
    foodShown_ = shown;
    btnUp_->setVisible(shown);
    // A slide-out still running ends in hide(), which would otherwise hide a panel that was
    // reopened in the meantime.
    panelFood_->stopAllActions();
    const double width = panelFood_->getContentSize().width;
    if (shown) {
        panelFood_->setVisible(true);
        // Starts one width to the right: with foodX_ 200 and width 300 it slides from 500 to 200.
        panelFood_->setPositionX(foodX_ + width);
        panelFood_->runAction(
            engine::actions::moveTo(kSlideSeconds, {foodX_, panelFood_->getPositionY()}));
        return;
    }
    // Closing abandons the selection. The marks must be cleared before drawExp, which would
    // otherwise go on showing the projected gain.
    for (auto& [k, mark] : marks_)
        mark = 0;
    for (const auto& [k, icon] : icons_)
        if (engine::Node* mask = icon->getChildByName("panel_tick")) mask->setVisible(false);
    drawExp();
    using namespace engine::actions;
    // hide() comes last in the sequence, so the panel stays visible while it slides away.
    panelFood_->runAction(
        sequence({moveTo(kSlideSeconds, {foodX_ + width, panelFood_->getPositionY()}), hide()}));
}

void GemUpdatePanel::upgrade() {
    std::vector<int64_t> ids;
    for (const Value& id : foodOrder_)
        if (marked(id) && id.isNumber()) ids.push_back(id.toInt());
    if (ids.empty()) {
        uieasy::showTip(langtool::getStr(Value("gem_tip_select_eat_gems")));
        return;
    }
    // Puts the ids in ascending order, whatever order the list displays.
    std::sort(ids.begin(), ids.end());
    Value list = makeTable();
    for (int64_t id : ids)
        list.asTable().append(Value(id));
    // Read before the request, since the message posted after success reports the change from this
    // value.
    const Value fromCp = suit::playerCp();
    suit::send<GemUpdatePanel>(*this, "gem/eat", {gemId_, list},
                               [fromCp](GemUpdatePanel& p, const Value&) {
                                   // Redraws the head and attribute lines only; the new level and
                                   // experience appear through the drawExp that ends rebuildFood,
                                   // which also drops the gems that were eaten.
                                   p.drawGem();
                                   p.rebuildFood();
                                   gem::postGemChanged(p, fromCp);
                               });
}
