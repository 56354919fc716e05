/*
 * Draws the three towers from the player's tower record and leads from each open one to its floor
 * screen. resetView is the one path to the display: it has resetData refill `entries_` and
 * `sdTimes_`, then paints the panels from them, on creation and again on each reset message. Taps
 * read the same `entries_`, so what can be entered matches what was last drawn. A record that
 * cannot be read closes the screen instead.
 */
#include "views/city/liliansuo/liliansuo_wdsy_entrance.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "config/tower.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/liliansuo/liliansuo_common.h"

namespace {

const mvc::ViewRegistration<WDSYEntranceView> kRegistration{WDSYEntranceView::kViewName};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kFloorView = "city.liliansuo.liliansuo_wdsy";
constexpr std::string_view kShopView = "city.shop.shop";
constexpr std::string_view kHelpView = "common.help_view";
constexpr const char* kHelpPage = "600";

}  // namespace

void WDSYEntranceView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnShop_ = bind<engine::Button>("btn_shop");
    btnRule_ = bind<engine::Button>("btn_rule");
    labTimes_ = bind<engine::Text>("node_clear_times.lab_times");
    for (const liliansuo::TowerInfo& t : liliansuo::towers()) {
        Panel& p = panels_[static_cast<size_t>(t.tower - 1)];
        const std::string at(t.panel);
        p.panel = bind<engine::Widget>(at);
        p.background = bind<engine::ImageView>(at + ".img_bg");
        // Tower 1 has no lock picture, so its pointer stays null; onCreate and resetView test it
        // before use.
        if (t.tower > 1) p.lock = bind<engine::ImageView>(at + ".img_lock");
        p.pass = bind<engine::ImageView>(at + ".img_pass");
        p.caption = bind<engine::Text>(at + ".sm_floor");
        p.number = bind<engine::Text>(at + ".lab_floor_num");
    }
}

void WDSYEntranceView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void WDSYEntranceView::onCreate(Args) {
    closed_ = false;
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    widgetex::onClick(*btnShop_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_shop", kShopView, {Value(game::SHOP_ID["shenYuan"])});
        postMsg("MsgGuideClick", Value("btn_shop"));
    });
    widgetex::onClick(*btnRule_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", kHelpView, {makeMap({{"startId", kHelpPage}})});
    });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{
            CurrencySlot{0}, CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}, CurrencySlot{10}};
        bar->noAniEnter(show);
    }
    for (const liliansuo::TowerInfo& t : liliansuo::towers()) {
        Panel& p = panels_[static_cast<size_t>(t.tower - 1)];
        if (p.lock) gCache.setShader(*p.lock, "stone");
        // The number is copied for the handler, which runs long after this loop has ended.
        const int64_t tower = t.tower;
        widgetex::onClick(*p.panel,
                          [this, tower](const widgetex::ClickPayload&) { tapTower(tower); });
    }
    regMsg("liliansuo_wdsy_entrance_reset", [this](std::string_view, Args) { resetView(); });
    // The first drawing comes last because it needs the bound nodes and may ask for the screen to
    // be closed.
    resetView();
}

// `closed_` lets the body run once per creation, so a second call posts nothing. The local Ref
// keeps the view alive while handlers of the posted message run and until the base class has
// finished closing.
void WDSYEntranceView::onClose() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    postMsg("liliansuo_reset");
    ViewBase::onClose();
}

// Works out everything resetView draws. On false it returns before touching `entries_` or
// `sdTimes_`, so both keep their former values.
bool WDSYEntranceView::resetData() {
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::towerModule));
    const Value pos = record.get("pos");
    if (!record.isTable() || !pos.isTable()) return false;
    std::array<std::optional<int64_t>, liliansuo::kTowers> floors;
    for (const liliansuo::TowerInfo& t : liliansuo::towers()) {
        const Value rows = tsv::common(config::towerTable(t.tower));
        // An empty table is treated like a missing one and leaves the optional unset, which locks
        // the tower. A count of 0 would otherwise equal a position of 0 and mark the tower as
        // complete.
        if (const ::Table* table = rows.tablePtr(); table && table->length() > 0)
            floors[static_cast<size_t>(t.tower - 1)] = static_cast<int64_t>(table->length());
    }
    entries_ = liliansuo::towerEntries(pos, floors);
    const double left = uieasy::getLastTimeById(Value(liliansuo::kTowerSweepCounter));
    // The cast drops fractions and the maximum lifts negative counts: 2.9 becomes 2 and -1 becomes
    // 0.
    sdTimes_ = std::max<int64_t>(0, static_cast<int64_t>(left));
    return true;
}

void WDSYEntranceView::resetView() {
    if (!resetData()) {
        logf(LogLevel::Warn, kLogTag, "tower entrance: no tower record with floors passed");
        liliansuo::closeNextFrame(*this);
        return;
    }
    labTimes_->setString(" " + std::to_string(sdTimes_));
    for (size_t i = 0; i < panels_.size(); ++i) {
        const Panel& p = panels_[i];
        const liliansuo::TowerEntry& e = entries_[i];
        // Pass mark and floor number exclude each other: a complete tower shows the mark, an open
        // unfinished one the caption and number, and a locked one none of them.
        p.pass->setVisible(e.open && e.max);
        p.caption->setVisible(e.open && !e.max);
        p.number->setVisible(e.open && !e.max);
        if (e.open && !e.max) p.number->setString(std::to_string(e.pos));
        // What follows is the locked look, which the first tower cannot have.
        if (!p.lock) continue;
        p.lock->setVisible(!e.open);
        if (e.open) {
            // The screen can be redrawn after a tower was unlocked, so the open case has to undo
            // the grey shader and the lowered opacity of an earlier pass.
            gCache.setShader(*p.background, "normal");
            p.background->setOpacity(255);
        } else {
            gCache.setHSLGrayShader(*p.background);
            p.background->setOpacity(kLockedOpacity);
            p.lock->setOpacity(kLockOpacity);
        }
    }
}

void WDSYEntranceView::tapTower(int64_t tower) {
    if (tower < 1 || tower > liliansuo::kTowers) return;
    // Entries start out closed, so a tap does nothing until resetData has succeeded once.
    if (!entries_[static_cast<size_t>(tower - 1)].open) return;
    stackFromControl(liliansuo::towerInfo(tower).panel, kFloorView, {Value(tower)});
    postMsg("MsgGuideClick", Value(liliansuo::towerInfo(tower).panel));
}
