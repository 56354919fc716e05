/*
 * Runs the hero hub: it keeps the owned heroes it was given, wires the tab buttons and picks the
 * right-hand view that the info panel shows. bindNodes must run first, because it fills tabs_,
 * which onCreate, the lock pass, the badges and the lookups by name walk. onCreate queues the
 * making of the info panel and the opening of the first tab; later clicks go through onChangePage,
 * which records the tab in curPageTag_ and asks the panel for the view. Until that panel exists
 * infoPanel() is null, and its callers check for that.
 */
#include "views/city/card/card_info/card_info_view.h"

#include <algorithm>
#include <deque>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/sound_easy.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/right_panel.h"

namespace {

const mvc::ViewRegistration<CardInfoView> kRegistration{CardInfoView::kViewName};

constexpr std::string_view kTag = "[CardInfoView]";
constexpr std::string_view kStarUpView = "city.card.card_detail_star_skin.card_star_up";
constexpr std::string_view kLockPicture = "5_xiaotubiao_yq/suo.astc";
constexpr int kInfoZ = 2;
constexpr int64_t kHeroExpSlot = 6;

bool flag(const Value& info, const char* key) {
    const Value v = info.get(key);
    return v.isBool() && v.asBool();
}

// The first node of that name below the root, breadth first.
engine::Node* descendantNamed(const engine::Node& root, std::string_view name) {
    // The root itself is not compared. Children are tested as they are found, so a match directly
    // under the root wins over one of the same name inside an earlier sibling.
    std::deque<const engine::Node*> queue{&root};
    while (!queue.empty()) {
        const engine::Node* n = queue.front();
        queue.pop_front();
        for (const Ref<engine::Node>& c : n->getChildren()) {
            if (c->getName() == name) return c.get();
            queue.push_back(c.get());
        }
    }
    return nullptr;
}

}  // namespace

// tabs_ keeps pointers into this table, so it has to stay one static object that is not changed
// after it is built. The third value steers the lock pass: 0 is open without a check, another
// number is asked of functionOn, and nullopt hides the button, as for btn_juexing.
const std::vector<CardInfoView::Tab>& CardInfoView::tabTable() {
    static const std::vector<Tab> table = {
        {"btn_detail", 1, 0, "city.card.card_detail_star_skin.card_detail"},
        {"btn_equip", 2, 0, "city.card.card_equip.card_equip"},
        {"btn_skill", 3, 61, "city.card.card_skill"},
        {"btn_shenbing", 4, 81, "city.card.card_weapon"},
        {"btn_peiyang", 5, 132, "city.card.card_peiyang.card_peiyang"},
        {"btn_baowu", 6, 301, "city.card.card_baowu.card_baowu"},
        {"btn_juexing", 7, std::nullopt, "city.card.card_jiban.card_jiban"},
        {"btn_jiban", 8, 71, "city.card.card_jiban.card_jiban"},
    };
    return table;
}

// --- Creation -----------------------------------------------------------------------------------

void CardInfoView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    tabs_.clear();
    for (const Tab& tab : tabTable()) {
        const std::string path = tab.widget == "btn_jiban"
                                     ? std::string(tab.widget)
                                     : "node_btlist." + std::string(tab.widget);
        tabs_.emplace_back(&tab, bind<engine::Button>(path));
    }
}

void CardInfoView::onCreate(Args args) {
    std::vector<int64_t> owned;
    if (!args.empty() && args[0].isTable())
        args[0].asTable().forEachIndex([&](int64_t, const Value& id) {
            // Without a model, or with a cleaned one, no id counts as owned, so the list ends up
            // empty and the hub closes.
            const bool have = gGameModel && !gGameModel->isCleaned() &&
                              gGameModel->cards().isOwnCard(Value(id.toInt()));
            if (id.isNumber() && have)
                owned.push_back(id.toInt());
            else
                logf(LogLevel::Warn, kTag, "hero {} is not owned: left out", id.toString("?"));
        });
    if (owned.empty()) {
        logf(LogLevel::Warn, kTag, "no owned hero to show: the hub closes");
        // The close is put off with a zero delay so that it does not run inside onCreate, and the
        // weak reference makes it do nothing if the view has gone by then. The return skips the
        // rest, so no panel is made.
        WeakRef<ViewBase> self = weakSelf();
        engine::performWithDelay(
            *this,
            [self] {
                if (Ref<ViewBase> v = self.lock()) v->onClose();
            },
            0);
        return;
    }
    // Needs the empty check above, since std::clamp is undefined when the upper bound is below the
    // lower. With three owned heroes, index 0 becomes 1 and 5 becomes 3; a missing index counts as
    // 1.
    const int64_t index = std::clamp<int64_t>(args.size() > 1 ? args[1].toInt(1) : 1, 1,
                                              static_cast<int64_t>(owned.size()));
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.extraSlots = std::vector<CurrencySlot>{static_cast<CurrencySlot>(kHeroExpSlot)};
        bar->noAniEnter(show);
    }
    for (auto& [tab, button] : tabs_)
        widgetex::onClick(*button, [this, name = tab->widget](const widgetex::ClickPayload&) {
            onChangePage(name);
        });
    setLocks();
    regMsg("red_dot_update", [this](std::string_view, Args) { checkRedDot(); });
    Value list = makeTable();
    for (int64_t id : owned)
        list.asTable().append(Value(id));
    // The panel has to exist before onChangePage, which would otherwise mark the tab without
    // creating a view.
    addAfterCreateFunc([this, list, index] {
        if (!info_ && gGameUI) {
            info_ = gGameUI->createView(CardInfoPanel::kViewName, this);
            if (info_) {
                info_->setLocalZOrder(kInfoZ);
                info_->init({list, Value(index)});
            }
        }
        // Emptied because onChangePage returns early for the tab already recorded here.
        curPageTag_.clear();
        onChangePage("btn_detail");
        resetView();
    });
}

void CardInfoView::setLocks() {
    for (auto& [tab, button] : tabs_) {
        engine::Node* lock = nodetool::get(*button, "img_lock");
        if (!tab->functionId) {
            button->setVisible(false);
            continue;
        }
        const bool closed =
            *tab->functionId != 0 && !uieasy::functionOn(Value(*tab->functionId)).open;
        if (closed) {
            gCache.setHSLGrayShader(*button);
            // The lock is looked up by name, so a repeated call reuses the image added earlier
            // instead of stacking another.
            if (!lock) {
                Ref<engine::ImageView> image = engine::ImageView::create(kLockPicture);
                image->setName("img_lock");
                const engine::Size s = button->getContentSize();
                image->setPosition({s.width / 2, s.height / 2});
                button->addChild(image);
                lock = image.get();
            }
            lock->setVisible(true);
        } else if (lock) {
            lock->setVisible(false);
        }
    }
}

// --- Tabs ---------------------------------------------------------------------------------------

const CardInfoView::Tab* CardInfoView::tabOf(std::string_view widget) const {
    for (const auto& [tab, button] : tabs_)
        if (tab->widget == widget) return tab;
    return nullptr;
}

engine::Button* CardInfoView::tabButton(std::string_view widget) const {
    for (const auto& [tab, button] : tabs_)
        if (tab->widget == widget) return button;
    return nullptr;
}

CardInfoPanel* CardInfoView::infoPanel() const {
    return dynamic_cast<CardInfoPanel*>(info_.get());
}

// The refusals come before any state is changed, so a closed, current or unbuilt tab leaves
// curPageTag_, the buttons and the right-hand view alone. A closed feature is tested first, with
// its tip requested.
void CardInfoView::onChangePage(std::string_view tabWidget) {
    const Tab* tab = tabOf(tabWidget);
    if (!tab || tab->view.empty()) return;
    if (tab->functionId && *tab->functionId != 0 &&
        !uieasy::functionOn(Value(*tab->functionId), uieasy::ShowTip::Yes).open)
        return;
    if (curPageTag_ == tabWidget) return;
    // A panel of a later issue leaves the current panel and tab as they are.
    if (!viewBuilt(tab->view, tabWidget, MissingView::Tip)) return;
    curPageTag_ = std::string(tabWidget);
    // The chosen button is disabled and no longer bright. The others are enabled again, locked
    // ones included, so that a click on a closed tab still reaches the check above and gets its
    // tip.
    for (auto& [t, button] : tabs_) {
        button->setEnabled(t != tab);
        button->setBright(t != tab);
    }
    if (CardInfoPanel* panel = infoPanel()) panel->createRightView(tab->view);
    postMsg("MsgGuideClick", Value(tabWidget));
}

void CardInfoView::resetView() {
    if (CardInfoPanel* panel = infoPanel()) panel->resetView();
    WeakRef<ViewBase> self = weakSelf();
    engine::performWithDelay(
        *this,
        [self] {
            if (Ref<ViewBase> v = self.lock()) static_cast<CardInfoView&>(*v).checkRedDot();
        },
        kRedDotDelay);
}

void CardInfoView::checkRedDot() {
    CardInfoPanel* panel = infoPanel();
    const auto* cards =
        gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
    // Without the red-dot manager or the panel the record is nil, which holds no flags, so the
    // badges found are hidden rather than left stale.
    const Value info = cards && panel
                           ? cards->getAllCardsRedDotInfo().get(Value(panel->getCurrCardId()))
                           : Value();
    for (auto& [tab, button] : tabs_)
        if (engine::Node* red = nodetool::get(*button, "img_red"))
            red->setVisible(tabBadge(tab->id, info));
}

// The numbers are the ids of tabTable. A record holding just skin = {7: 2} badges tab 1 through
// skinBadgeShown and no other; ids without a case, such as 4, never show one.
bool CardInfoView::tabBadge(int64_t tabId, const Value& info) {
    switch (tabId) {
        case 1:
            return flag(info, "up1") || flag(info, "up5") || flag(info, "upStar") ||
                   skinBadgeShown(info);
        case 2:
            return flag(info, "equip");
        case 3:
            return flag(info, "skillLvUp");
        case 8:
            return flag(info, "jibanUp");
        default:
            return false;
    }
}

// --- The guide ----------------------------------------------------------------------------------

std::optional<CardInfoView::GuideFocus> CardInfoView::setGuideCardInfoInView(
    std::string_view tabWidget, std::string_view widget) {
    const Tab* tab = tabOf(tabWidget);
    CardInfoPanel* panel = infoPanel();
    ViewBase* view = panel ? panel->getCurView() : nullptr;
    if (!tab || !view) return std::nullopt;
    // The focus is refused while another tab's view is showing, as the widget would be sought in
    // the wrong layout. The star-up view also passes for btn_detail, though its name differs from
    // the one in the table.
    const bool counts = view->getViewName() == tab->view ||
                        (tabWidget == "btn_detail" && view->getViewName() == kStarUpView);
    if (!counts) return std::nullopt;
    auto* right = dynamic_cast<CardRightPanel*>(view);
    engine::Node* root = right ? right->uiWidget() : view->getResourceNode();
    if (!root) return std::nullopt;
    engine::Node* found = nodetool::get(*root, widget);
    if (!found) found = descendantNamed(*root, widget);
    if (!found) return std::nullopt;
    const engine::Vec2 centre = found->convertToWorldSpaceAR({0, 0});
    const engine::Rect box = found->getBoundingBox();
    // The box is centred on the converted point: (400, 300) with a 100 by 40 box gives the rect
    // (350, 280, 100, 40).
    return GuideFocus{{centre.x - box.size.width / 2, centre.y - box.size.height / 2,
                       box.size.width, box.size.height},
                      std::string(found->getName())};
}
