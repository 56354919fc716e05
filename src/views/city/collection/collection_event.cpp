/*
 * Shows the card category as pages of groups and lets the player activate groups, open their
 * details, claim a page's reward and view summed attributes. Choosing a page runs one chain: the
 * page's state is read, the group widgets are built, then their state and the reward area are
 * drawn. Later changes reuse the reading and drawing steps without rebuilding the widgets. Server
 * replies first recompute the shared category data and then, after a delay, read it back into the
 * view. The picture table filled at creation must exist before the first page is chosen, since
 * group building and both popups take their artwork from it.
 */
#include "views/city/collection/collection_event.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/collection_attrs.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/collection/collection_event_popups.h"
#include "views/city/collection/collection_reward_area.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace {

const mvc::ViewRegistration<CollectionGroupView> kRegistration{CollectionGroupView::kViewName};

constexpr std::string_view kTag = "collection";
constexpr std::string_view kPicturesLayout = "ui_tujian_card_zhaopian";
constexpr double kCurrentFont = 38, kOtherFont = 34, kBadgeScale = 2;
constexpr double kNameToValue = 10;

// Does nothing when the parent is null, the child is missing or the child is not a Text, so
// optional labels need no check at the call.
void setTextOf(engine::Node* parent, std::string_view name, const std::string& text) {
    if (auto* t = parent ? dynamic_cast<engine::Text*>(parent->getChildByName(name)) : nullptr)
        t->setString(text);
}

// Gives an empty string for a null node or one that is not an ImageView; dynamic_cast on a null
// pointer yields null, so callers may pass a failed child lookup directly.
std::string pictureOf(engine::Node* node) {
    auto* image = dynamic_cast<engine::ImageView*>(node);
    return image ? image->getPictureName() : std::string();
}

}  // namespace

// Dotted names walk down through nested nodes. The template widgets bound here are never shown
// themselves; they are hidden in onCreate and cloned for each button, view, group and attribute
// row.
void CollectionGroupView::bindNodes() {
    btnBack_ = bind<engine::Button>("btn_back");
    listPage_ = bind<engine::ListView>("list_page");
    templatePage_ = bind<engine::Button>("template_page");
    pvGroup_ = bind<engine::PageView>("pv_group");
    templatePageView_ = bind<engine::Widget>("template_page_view");
    templateGroup_ = bind<engine::Widget>("template_group");
    btnRule_ = bind<engine::Button>("btn_rule");
    panelAttr_ = bind<engine::Widget>("panel_attr");
    templateAttrRow_ = bind<engine::Widget>("template_attr_row");
    labProgress_ = bind<engine::Text>("panel_reward.lab_progress");
    barReward_ = bind<engine::LoadingBar>("panel_reward.img_bar_bg.bar_reward");
    panelRewardTouch_ = bind<engine::Widget>("panel_reward.panel_reward_touch");
    nodeReward_ = bind("panel_reward.panel_reward_touch.node_reward");
    imgReceived_ = bind<engine::Widget>("panel_reward.img_received");
}

// Prepares everything that does not depend on the page, then selects the first one. Pictures are
// recorded before that selection because buildGroups looks them up.
void CollectionGroupView::onCreate(Args) {
    // The lookup by name keeps a second swallow layer from being added when one is already
    // present.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnBack_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    // Clones copy the hidden flag of their template, which is why each clone is made visible
    // explicitly later on.
    for (engine::Widget* t : {static_cast<engine::Widget*>(templatePage_), templatePageView_,
                              templateGroup_, templateAttrRow_})
        t->setVisible(false);
    recordPictures();
    panelAttr_->setVisible(false);
    // Keeps the size of the panel without attribute rows; toggleSummary returns to it before each
    // new layout, so growth never adds up.
    summarySize_ = panelAttr_->getContentSize();
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) { toggleSummary(); });
    widgetex::onClick(*panelRewardTouch_, [this](const widgetex::ClickPayload&) { onRewardTap(); });

    listPage_->removeAllItems();
    pageButtons_.clear();
    pageIds_.clear();
    // Fills pageButtons_ and pageIds_ in step, so one index serves both. The list owns the buttons
    // and pageButtons_ only points at them, which is why the vector is cleared together with the
    // list.
    for (const Value& row : collection::pageRows(collection::kCard)) {
        Ref<engine::Button> b = refCast<engine::Button>(templatePage_->clone());
        b->setVisible(true);
        b->setName("btn_page_" + std::to_string(pageButtons_.size() + 1));
        b->setTitleText(langtool::getStr(row.get("pageName")));
        listPage_->pushBackCustomItem(b);
        // Taken before the push, so it equals the index this button is about to get; the tap
        // handler holds it by value.
        const size_t at = pageButtons_.size();
        widgetex::onClick(*b, [this, at](const widgetex::ClickPayload&) { selectPage(at); });
        pageButtons_.push_back(b.get());
        pageIds_.push_back(row.getInt("subType"));
    }
    // Redraws the current page in place. The groups are not rebuilt, so the page view keeps its
    // position.
    regMsg("red_dot_update", [this](std::string_view, Args) {
        readPage();
        refreshGroups();
        drawReward();
    });
    // With no configured rows nothing is selected and the group area stays empty.
    if (!pageButtons_.empty()) selectPage(0);
}

// Uses a layout purely as a data source: it is loaded, never added to the view, and the frame
// names and placements are copied out. The result is keyed by page, then group, each entry holding
// spBgFrame and a cards table keyed by hero id.
void CollectionGroupView::recordPictures() {
    pictures_ = makeTable();
    auto layout = engine::loadLayout(kPicturesLayout);
    if (!layout) {
        // On failure pictures_ stays an empty table, so later lookups find no entry and the view
        // still opens.
        logf(LogLevel::Warn, kTag, "{}: {}", kViewName, layout.error().message);
        return;
    }
    engine::Node* root = layout->getRoot().get();
    if (!alterConfigs) return;
    alterConfigs->tujian_card.asTable().forEach([&](const Value& page, const Value& groups) {
        Value byGroup = makeTable();
        if (const Table* t = groups.tablePtr())
            t->forEach([&](const Value& group, const Value& row) {
                // Page 2, group 5 looks for the child "panel_2_5". A group without such a panel
                // gets no entry.
                engine::Node* panel = root->getChildByName(
                    formatText("panel_%s_%s", numberToText(page), numberToText(group)));
                if (!panel) return;
                Value cards = makeTable();
                engine::Node* icons = panel->getChildByName("panel_icon");
                if (const Table* ids = row.get("heroIds").tablePtr())
                    ids->forEachIndex([&](int64_t, const Value& id) {
                        // Heroes whose image is absent from the panel are left out of cards, and
                        // the others are still recorded.
                        engine::Node* hero =
                            icons ? icons->getChildByName("img_" + numberToText(id)) : nullptr;
                        if (!hero) return;
                        cards.set(id, makeMap({{"spFrame", pictureOf(hero)},
                                               {"x", hero->getPositionX()},
                                               {"y", hero->getPositionY()},
                                               {"scale", hero->getScale()},
                                               {"zOrder", hero->getLocalZOrder()}}));
                    });
                byGroup.set(group,
                            makeMap({{"spBgFrame", pictureOf(panel->getChildByName("img_pic_bg"))},
                                     {"cards", cards}}));
            });
        pictures_.set(page, byGroup);
    });
}

// Takes the button index from 0, while page_ receives the configured subType, which need not match
// that index. An index out of range leaves the current page as it is.
void CollectionGroupView::selectPage(size_t index) {
    if (index >= pageButtons_.size()) return;
    page_ = pageIds_[index];
    for (size_t i = 0; i < pageButtons_.size(); ++i) {
        const bool chosen = i == index;
        // The chosen button is disabled, so tapping it again cannot trigger another rebuild.
        pageButtons_[i]->setEnabled(!chosen);
        pageButtons_[i]->setBright(!chosen);
        const ui::Color c = ui::TEXT_COLOR[chosen ? 13 : 2];
        pageButtons_[i]->setTitleColor(engine::Color3B{c.r, c.g, c.b});
        pageButtons_[i]->setTitleFontSize(chosen ? kCurrentFont : kOtherFont);
    }
    // The order matters: refreshGroups needs both the state read here and the widgets and sprites
    // made by buildGroups, and drawReward uses the count and flags set by readPage.
    readPage();
    buildGroups();
    refreshGroups();
    drawReward();
}

// Refreshes the view's picture of the current page without touching any widget. When no row
// matches page_, pageRow_ stays an empty table and the position stays 0.
void CollectionGroupView::readPage() {
    record_ = collection::record();
    state_ = collection::getTJData();
    pageRow_ = makeTable();
    // Reward states are looked up by the row's position from 1, not by subType. With rows of
    // subType 3 and 7, page 7 gives position 2, while activatedCount still receives 7.
    int64_t index = 0, at = 0;
    for (const Value& row : collection::pageRows(collection::kCard)) {
        ++index;
        if (row.getInt("subType") == page_) {
            pageRow_ = row;
            at = index;
        }
    }
    count_ = collection::activatedCount(record_, collection::kCard, page_);
    const int64_t s = state_.get("TJRewards").get(collection::kCard).getInt(at);
    // True only while the reward waits to be claimed; once it has been received this is false
    // again and received_ is true.
    complete_ = s == collection::kCanReceive;
    received_ = s == collection::kReceived;
}

// A group with no numeric entry counts as not active, so callers can compare the result directly.
int64_t CollectionGroupView::groupState(int64_t group) const {
    const Value s = state_.get("TJItems").get(collection::kCard).get(page_).get(group);
    return s.isNumber() ? s.toInt() : collection::kUnActive;
}

// Rebuilds the page view from the placed groups, opening a new view whenever the previous one is
// full. State-dependent parts are left to refreshGroups.
void CollectionGroupView::buildGroups() {
    // Group holds raw widget pointers into these pages, so the list is emptied along with them.
    pvGroup_->removeAllPages();
    groups_.clear();
    Ref<engine::Widget> view;
    const std::vector<int64_t> ids = collection_rules::placedGroups(page_);
    for (size_t k = 0; k < ids.size(); ++k) {
        // True for k = 0 as well, so a view always exists before the first group is added. If a
        // view held 4 groups, k = 5 would fall in "view_2".
        if (k % collection_rules::kGroupsPerView == 0) {
            view = refCast<engine::Widget>(templatePageView_->clone());
            view->setVisible(true);
            view->setName("view_" + std::to_string(k / collection_rules::kGroupsPerView + 1));
            pvGroup_->addPage(view);
        }
        const int64_t id = ids[k];
        Ref<engine::Widget> w = refCast<engine::Widget>(templateGroup_->clone());
        w->setVisible(true);
        w->setName("group_" + std::to_string(id));
        w->setScale(collection_rules::kGroupScale);
        // groupSlot gets the running index over the whole page, not the index within the view.
        w->setPosition(collection_rules::groupSlot(k));
        view->addChild(w);
        Group g{id, w.get(), {}};
        g.sprites = collection_picture::draw(*w, collection_picture::groupRow(page_, id),
                                             pictures_.get(page_).get(id));
        // The activation area has its own handler, separate from the tap on the rest of the group,
        // which opens the detail. Both capture the id rather than a reference into groups_, since
        // that vector reallocates while it grows.
        if (auto* area = dynamic_cast<engine::Widget*>(w->getChildByName("panel_active")))
            widgetex::onClick(*area, [this, id](const widgetex::ClickPayload&) { activate(id); });
        uitool::addUITouchEventListenerEnded(
            w.get(), [this, id](engine::Widget&) { openDetail(id); }, kPressScale);
        groups_.push_back(std::move(g));
    }
}

// Applies the current state to existing widgets and can be repeated at will. It relies on each
// group containing panel_active and img_activated, while the mark and the stage label are
// optional.
void CollectionGroupView::refreshGroups() {
    const Value stages = record_.get(collection::pageKey(collection::kCard, page_));
    for (Group& g : groups_) {
        const int64_t s = groupState(g.id);
        engine::Node* area = g.widget->getChildByName("panel_active");
        area->setVisible(s == collection::kCanActive);
        if (engine::Node* mark = area->getChildByName("img_active_mark")) {
            // Stopping first keeps repeated refreshes from piling animations onto the same mark,
            // and ends the animation when the group can no longer be activated.
            mark->stopAllActions();
            if (area->isVisible()) uieasy::showActiveAni(mark);
        }
        // A group that can be raised further is already activated, so kCanUp shows the activated
        // image and, below, also the badge.
        const bool reached = s == collection::kActive || s == collection::kCanUp;
        g.widget->getChildByName("img_activated")->setVisible(reached);
        // Colours the hero sprites and also returns how many are owned, which the stage text sets
        // against the total number of sprites.
        const int64_t owned = collection_picture::tintHeroes(g.sprites);
        setTextOf(g.widget, "lab_stage",
                  collection_picture::stageText(collection::numberOr0(stages.get(g.id)), reached,
                                                owned, static_cast<int64_t>(g.sprites.size())));
        uieasy::addRedDot(g.widget, std::nullopt,
                          s == collection::kCanActive || s == collection::kCanUp, 1, kBadgeScale);
    }
}

void CollectionGroupView::drawReward() {
    collection_reward::draw({labProgress_, barReward_, nodeReward_, imgReceived_}, pageRow_, count_,
                            complete_, received_);
}

// tapClaims decides whether this tap leads to a claim; if it returns false, no request is sent.
void CollectionGroupView::onRewardTap() {
    if (!collection_reward::tapClaims(pageRow_, complete_, received_)) return;
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "atlas/getSubTypeFullReward",
        [this](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            if (reward.isTable()) uieasy::showAwards(reward);
            engine::performWithDelay(
                *this,
                [this] {
                    // The recompute has to come before readPage, which copies the category's state
                    // into the view. Page and flags are read when the delay ends, so the area
                    // drawn belongs to the page shown then.
                    collection::refeshTJOne(collection::kCard);
                    readPage();
                    drawReward();
                },
                kActiveDelay);
        },
        {Value(collection::kCard), Value(page_)}, ReplyOwner(this));
}

// Sends the request only for a group that can be activated now; taps in other states are ignored.
void CollectionGroupView::activate(int64_t group) {
    if (groupState(group) != collection::kCanActive || !gGameNet) return;
    gGameNet->doServerLogic(
        "atlas/active",
        [this, group](const Value& reply) {
            const auto items = uieasy::rewardItems(reply.get("data").get("reward"));
            // Only the first reward item is shown in the small popup, and an empty reward shows
            // none.
            if (!items.empty()) uieasy::showAwardsSmall(items.front().first, items.front().second);
            collection::refeshTJOne(collection::kCard);
            // Page and picture are captured at the reply, so switching pages during the delay does
            // not change what the panel receives.
            const int64_t page = page_;
            const Value picture = pictures_.get(page).get(group);
            engine::performWithDelay(
                *this,
                [page, group, picture] {
                    if (gGameUI)
                        gGameUI->stackUI(CollectionEventActivePanel::kViewName,
                                         {Value(page), Value(group), picture});
                },
                kActiveDelay);
            // Both delays start at the reply and run side by side; this one does not wait for the
            // panel to open.
            engine::performWithDelay(
                *this,
                [this] {
                    readPage();
                    refreshGroups();
                    drawReward();
                },
                kRedrawDelay);
        },
        {Value(collection::kCard), Value(page_), Value(group)}, ReplyOwner(this));
}

// Passes category, page, group and picture in that order; the activation panel above takes the
// same list without the category.
void CollectionGroupView::openDetail(int64_t group) {
    if (gGameUI)
        gGameUI->stackUI(CollectionEventPanel::kViewName,
                         {Value(collection::kCard), Value(page_), Value(group),
                          pictures_.get(page_).get(group)});
}

// Flips the panel, and on opening lays it out afresh from the current record. Hiding leaves the
// old rows in place; they are cleared on the next opening.
void CollectionGroupView::toggleSummary() {
    panelAttr_->setVisible(!panelAttr_->isVisible());
    if (!panelAttr_->isVisible()) return;
    const Value sums = collection::getAllAddAttrs(record_);
    // Rows are collected first and removed afterwards, because removing a child while walking the
    // child list would disturb the loop. The prefix must stand at the start of the name, so
    // "template_attr_row" does not match.
    std::vector<engine::Node*> old;
    for (const auto& child : panelAttr_->getChildren())
        if (child->getName().rfind("attr_row_", 0) == 0) old.push_back(child.get());
    for (engine::Node* row : old)
        row->removeFromParent();
    // Takes back the upward shift of the previous opening. With grown_ at 60, a child moved from
    // 100 to 160 returns to 100. The old rows must be gone by now, so that only the fixed children
    // move.
    for (const auto& child : panelAttr_->getChildren())
        child->setPositionY(child->getPositionY() - grown_);
    grown_ = 0;
    panelAttr_->setContentSize(summarySize_);
    std::vector<std::pair<Value, Value>> entries;
    if (const Table* t = sums.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { entries.emplace_back(k, v); });
    // With no attributes the panel is hidden again. The size and grown_ were already reset, so the
    // next opening starts from a consistent layout.
    if (entries.empty()) {
        panelAttr_->setVisible(false);
        return;
    }
    double height = 0;
    std::vector<Ref<engine::Widget>> rows;
    // Two attributes share a row: 5 entries give 3 rows, and the last one hides its second name
    // and value.
    for (size_t i = 0; i < entries.size(); i += 2) {
        Ref<engine::Widget> row = refCast<engine::Widget>(templateAttrRow_->clone());
        row->setVisible(true);
        row->setName("attr_row_" + std::to_string(i / 2 + 1));
        for (size_t j = 0; j < 2; ++j) {
            const std::string n = std::to_string(j + 1);
            auto* name = dynamic_cast<engine::Text*>(row->getChildByName("lab_name_" + n));
            auto* value = dynamic_cast<engine::Text*>(row->getChildByName("lab_value_" + n));
            const bool shown = i + j < entries.size();
            if (name) name->setVisible(shown);
            if (value) value->setVisible(shown);
            if (!shown || !name || !value) continue;
            name->setString(collection_picture::attrName(entries[i + j].first.toInt()));
            value->setString(" +" + numberToText(entries[i + j].second));
            // Placed after the name's text is set, because the width used here depends on that
            // text.
            value->setPositionX(name->getPositionX() + name->getContentSize().width + kNameToValue);
        }
        height += row->getContentSize().height;
        rows.push_back(row);
    }
    // The rows stack downward below the title; the panel grows by their height.
    panelAttr_->setContentSize({summarySize_.width, summarySize_.height + height});
    // Moves the fixed children up with the top edge, before the rows are added, so the rows
    // themselves are not shifted.
    for (const auto& child : panelAttr_->getChildren())
        child->setPositionY(child->getPositionY() + height);
    grown_ = height;
    // Two rows of 30 give a height of 60: the first is placed at y = 30 and the second at 0,
    // filling the space opened at the bottom.
    double y = height;
    for (const Ref<engine::Widget>& row : rows) {
        y -= row->getContentSize().height;
        row->setPosition({0, y});
        panelAttr_->addChild(row);
    }
}
