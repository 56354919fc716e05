/*
 * Shows a column of tabs for one activity show type and, beside it, the page of the chosen tab.
 * onCreate settles the show type, its look and its layout before it builds the tabs. A tap goes
 * through onChangePage, which checks that a page can be shown, to showPage, which hides the other
 * pages and makes or resets the wanted one. Tab positions count from 1 and are the keys of
 * pageViews_, which refers to its pages weakly.
 */
#include "views/activity/activity_view.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/btn_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/sound_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/activity_page.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<Activity> kRegistration{Activity::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr double kTabTapGuard = 0.5;
constexpr double kCloseGuard = 0.3;
constexpr double kTabTopPadding = 9;
constexpr double kBadgeInsetX = 12;
constexpr double kBadgeInsetY = 10;

engine::Text* labelOf(engine::Node& tab) {
    return dynamic_cast<engine::Text*>(nodetool::get(tab, "lab_name"));
}

void setLabelColour(engine::Node& tab, int64_t colour) {
    engine::Text* label = labelOf(tab);
    if (!label) return;
    if (const std::optional<ui::Color> c = ui::TEXT_COLOR.find(colour))
        label->setTextColor({c->r, c->g, c->b, c->a});
    else
        logf(LogLevel::Warn, kTag, "tab colour {} is not in the text colour table", colour);
}

}  // namespace

void Activity::bindNodes() {
    bindHubNodes();
}

// Runs for the default layout and again after onCreate loads another one, because the earlier
// pointers belong to the layout that was replaced. False means that one of the four nodes is
// missing or has another type.
bool Activity::bindHubNodes() {
    listTabs_ = bind<engine::ListView>("list_tabs");
    btnTab_ = bind<engine::Button>("btn_tab");
    panelCenter_ = bind<engine::Widget>("panel_center");
    btnEnd_ = bind<engine::Button>("btn_end");
    return listTabs_ && btnTab_ && panelCenter_ && btnEnd_;
}

void Activity::onBeforeInit() {
    useParentAsBg_ = 3;
}

void Activity::onCreate(Args args) {
    const bool first = onFirstInitFlag();
    if (first) addSwallowTouchLayer(SwallowTap::ignore());
    closePages();
    const std::optional<double> type = args.empty() ? std::nullopt : numberOf(numericKey(args[0]));
    // Only a whole number counts as a show type: 2 gives 2, while 2.5, a non-number or a missing
    // argument gives 0, which hubLook then accepts or refuses.
    showType_ = type && *type == std::floor(*type) ? static_cast<int64_t>(*type) : 0;
    const std::optional<activity_hub::HubLook> look = activity_hub::hubLook(showType_);
    // The close is handed to viewSchedule instead of being run here, so that onCreate can return
    // before the hub is taken down.
    auto closeSoon = [this] {
        viewSchedule(
            [this] {
                onClose();
                return false;
            },
            1, 0);
    };
    if (!look) {
        logf(LogLevel::Warn, kTag, "the hub has no show type {}: it closes",
             args.empty() ? std::string("(none)") : args[0].describe());
        closeSoon();
        return;
    }
    look_ = *look;
    // The default layout is already bound, so only a different one is created, and its nodes must
    // be bound before the tabs are built.
    if (look_.layout != RESOURCE_FILENAME.name) {
        createResourceNode(look_.layout);
        if (!bindHubNodes()) {
            logf(LogLevel::Error, kTag, "layout {} lacks a node of the hub: it closes",
                 look_.layout);
            closeSoon();
            return;
        }
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    widgetex::onClick(
        *btnEnd_,
        [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            onClose();
        },
        kCloseGuard);

    activityIds_ = activity_hub::tabActivityIds(showType_);
    buildTabs();
    const Value wanted = args.size() > 1 ? numericKey(args[1]) : Value();
    // Positions count from 1, and 0 means there is no tab to show. With ids 12, 15 and 18, a
    // wanted 15 matches at i = 1 and gives 2; an id that matches nothing leaves 1.
    size_t initial = activityIds_.empty() ? 0 : 1;
    for (size_t i = 0; i < activityIds_.size(); ++i)
        if (wanted.isIntegral() && wanted.asInt() == activityIds_[i]) initial = i + 1;
    if (initial > 0) onChangePage(initial);
    refreshRedDot();
    regMsg("red_dot_update", [this](std::string_view, Args) { refreshRedDot(); });
}

void Activity::buildTabs() {
    btnTab_->setVisible(false);
    listTabs_->removeAllItems();
    listTabs_->setBounceEnabled(true);
    listTabs_->setScrollBarEnabled(false);
    listTabs_->setPadding(0, kTabTopPadding, 0, 0);
    // These are bare pointers to the list items removed above, so they have to go with them.
    pageBtns_.clear();
    chosen_ = 0;
    for (size_t i = 0; i < activityIds_.size(); ++i) {
        Ref<engine::Button> tab = refCast<engine::Button>(btnTab_->clone());
        if (!tab) continue;
        const size_t position = i + 1;
        tab->setVisible(true);
        // showPage hands this name to btnTheChosenOne to say which tab to mark, so it must differ
        // from tab to tab.
        tab->setName("btn" + std::to_string(position));
        if (engine::Text* label = labelOf(*tab))
            label->setString(activity_hub::tabTitle(activityIds_[i]));
        widgetex::onClick(
            *tab, [this, position](const widgetex::ClickPayload&) { onChangePage(position); },
            kTabTapGuard);
        listTabs_->pushBackCustomItem(tab);
        pageBtns_.push_back(tab.get());
    }
}

void Activity::colourLabels(size_t position, int64_t colour0, int64_t colour1) {
    for (size_t i = 0; i < pageBtns_.size(); ++i)
        setLabelColour(*pageBtns_[i], i + 1 == position ? colour1 : colour0);
}

void Activity::onChangePage(size_t position) {
    if (position < 1 || position > activityIds_.size()) return;
    const int64_t activityId = activityIds_[position - 1];
    // The labels change before the checks below, so on an early return the tapped tab has the
    // chosen colour while chosen_ and the visible page stay as they were.
    colourLabels(position, look_.BtnColor0, look_.BtnColor1);
    const std::optional<int64_t> content = activity_hub::contentType(activityId);
    if (!content) {
        logf(LogLevel::Warn, kTag,
             "活动:{} 没有在 tsv.data.activity_show 中配置显示样式 contentType, 无法设置界面显示。",
             activityId);
        return;
    }
    const std::string view = activity::pageViewName(*content);
    // A page not built yet: the toast, and the page shown before stays.
    if (!pageView(position) &&
        !viewBuilt(view, pageBtns_[position - 1]->getName(), MissingView::Tip))
        return;
    showPage(position, activityId, *content);
}

void Activity::showPage(size_t position, int64_t activityId, int64_t contentType) {
    std::vector<engine::Node*> tabs(pageBtns_.begin(), pageBtns_.end());
    uieasy::btnTheChosenOne(tabs, Value(pageBtns_[position - 1]->getName()));
    // The ranking hub has its own pair of label colours, which replace those onChangePage has just
    // applied from look_.
    if (showType_ == activity_hub::kRankingShowType)
        colourLabels(position, activity_hub::kRankingOtherColour,
                     activity_hub::kRankingChosenColour);
    chosen_ = position;
    // The target page is hidden along with the rest if it already exists; the show call at the end
    // brings it back.
    for (const auto& entry : pageViews_)
        if (activity::ActivityPage* page = entry.second.get()) page->hide();
    activity::ActivityPage* page = pageView(position);
    if (!page) {
        Ref<ViewBase> made =
            gGameUI ? gGameUI->createView(activity::pageViewName(contentType), panelCenter_)
                    : Ref<ViewBase>();
        auto* typed = dynamic_cast<activity::ActivityPage*>(made.get());
        if (!typed) {
            // The view was created inside panelCenter_, so one of the wrong type is taken out
            // again.
            if (made) {
                logf(LogLevel::Error, kTag, "{} is no activity page", made->getViewName());
                made->removeFromParent();
            }
            return;
        }
        // The page is recorded before init runs. If init makes the page remove itself, the lookup
        // below gives null and nothing is shown.
        pageViews_[position] = WeakRef<activity::ActivityPage>(typed);
        typed->init({Value(activityId), activity::HubRoot::of(getResourceNode())});
        page = pageView(position);
        if (!page) return;
    } else {
        page->resetShow();
    }
    page->show();
}

activity::ActivityPage* Activity::pageView(size_t position) const {
    const auto it = pageViews_.find(position);
    if (it == pageViews_.end()) return nullptr;
    activity::ActivityPage* page = it->second.get();
    // A page that removed itself is no longer in the hub's panel.
    return page && page->getParent() == panelCenter_ ? page : nullptr;
}

void Activity::refreshRedDot() {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    const Value flags = manager ? manager->getActivityRedDot(Value(showType_)) : Value();
    const engine::Size size = btnTab_->getContentSize();
    // The insets are subtracted from the template's size, so a tab of 200 by 80 gets its badge at
    // (188, 70).
    const engine::Vec2 at(size.width - kBadgeInsetX, size.height - kBadgeInsetY);
    for (size_t i = 0; i < pageBtns_.size(); ++i) {
        const bool on = flags.isTable() && flags.get(activityIds_[i]).truthy();
        uieasy::addRedDot(pageBtns_[i], at, on);
    }
}

void Activity::closePages() {
    // A page's onClose may release the page or call back into the hub. Strong references are
    // therefore gathered and the map emptied first, so the closing loop walks a list of its own.
    std::vector<Ref<activity::ActivityPage>> pages;
    for (const auto& entry : pageViews_)
        if (activity::ActivityPage* page = entry.second.get()) pages.emplace_back(page);
    pageViews_.clear();
    for (const Ref<activity::ActivityPage>& page : pages)
        page->onClose();
}

void Activity::onClose() {
    // Keeps the hub alive to the end of this method, since ViewBase::onClose may release the last
    // other reference to it.
    Ref<ViewBase> keep(this);
    closePages();
    ViewBase::onClose();
}
