/*
 * Lists the configured ways to pay homage and sends the one the player taps. getWorshipData reads
 * and sorts the rows, initSc clones the template for them, and refreshItem fills a clone and ties
 * its button to onChaoGong. That handler checks the tap against the player's current state, sends
 * the request and, on success, shows the rewards and refreshes the counter through setLastTime.
 * pending_ spans the time between request and answer, so that one homage is in flight at a time.
 */
#include "views/city/guanpin/guanpin_chaogong_panel.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "config/item_count.h"
#include "config/official_rank.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/arena_request.h"

namespace {

const mvc::ViewRegistration<GPChaoGongPanel> kRegistration{GPChaoGongPanel::kViewName};

using Panel = GPChaoGongPanel;

constexpr std::string_view kTag = "[guanpin]";
constexpr std::string_view kWorship = "official/worship";
constexpr std::string_view kRowName = "worship_item";

template <class T>
T* partOf(engine::Node& row, std::string_view name) {
    // A missing node and a node of another type both end as nullptr, so callers need a single
    // test.
    return dynamic_cast<T*>(nodetool::get(row, name));
}

int64_t worshipsLeft() {
    return static_cast<int64_t>(uieasy::getLastTimeById(Value(Panel::kWorshipTimesId)));
}

}  // namespace

void GPChaoGongPanel::bindNodes() {
    labLastTime_ = bind<engine::Text>("panel_box.lab_last_time");
    list_ = bind<engine::ListView>("panel_box.list_worship");
    template_ = bind<engine::Widget>("worship_item");
}

void GPChaoGongPanel::onCreate(Args args) {
    topOfficialId_ = args.empty() ? Value() : args[0];
    pending_ = false;
    // The template stays in the layout as a hidden source for the clones; initSc makes the copies
    // visible again.
    template_->setVisible(false);
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 1);
    setLastTime();
    initSc();
}

void GPChaoGongPanel::setLastTime() {
    const auto allowance =
        static_cast<int64_t>(uieasy::getFunctionTimesData(Value(kWorshipTimesId)));
    // The remaining count is held at 0 or above for display: a counter of -1 is shown as 0.
    labLastTime_->setString(langtool::formatStr("ui_military_chaogong_time",
                                                std::max<int64_t>(worshipsLeft(), 0), allowance));
}

std::vector<GPChaoGongPanel::Worship> GPChaoGongPanel::getWorshipData() {
    std::vector<Worship> out;
    const Value rows = tsv::common("guanpin_worship");
    if (!rows.isTable()) return out;
    rows.asTable().forEach([&](const Value& key, const Value& row) {
        // The sort below calls asNumber() on the keys, so rows under other keys are left out here.
        if (key.isNumber() && row.isTable()) out.push_back({key, row});
    });
    std::sort(out.begin(), out.end(), [](const Worship& a, const Worship& b) {
        return a.key.asNumber() < b.key.asNumber();
    });
    return out;
}

void GPChaoGongPanel::initSc() {
    list_->removeAllItems();
    for (const Worship& w : getWorshipData()) {
        Ref<engine::Widget> item = refCast<engine::Widget>(template_->clone());
        // A clone that is not a widget is skipped and the remaining rows are still built.
        if (!item) continue;
        item->setVisible(true);
        item->setName(std::string(kRowName));
        refreshItem(*item, w);
        list_->pushBackCustomItem(item);
    }
}

void GPChaoGongPanel::refreshItem(engine::Widget& item, const Worship& worship) {
    if (auto* desc = partOf<engine::Text>(item, "lab_desc")) {
        const Value key = worship.row.get("describe");
        desc->setString(key.isString() ? langtool::getStr(key.asString()) : std::string());
    }
    const std::vector<config::ItemCount> rewards = config::itemCounts(worship.row.get("reward"));
    // The layout has two reward slots, numbered from 1 while the vector counts from 0. With a
    // single reward, slot 2 is emptied and its label hidden; a third reward would get no icon
    // here, though onChaoGong still lists it among the awards.
    for (size_t k = 1; k <= 2; ++k) {
        engine::Node* holder = nodetool::get(item, "node_reward_icon" + std::to_string(k));
        auto* count = partOf<engine::Text>(item, "lab_reward_num" + std::to_string(k));
        const bool has = k <= rewards.size();
        if (holder) {
            holder->removeAllChildren();
            if (has) {
                const config::ItemCount& r = rewards[k - 1];
                if (Ref<engine::Node> icon = uieasy::createItem(Value(r.id), Value(r.count))) {
                    icon->setScale(kIconScale);
                    holder->addChild(icon);
                }
            }
        }
        if (count) {
            count->setVisible(has);
            if (has) count->setString("x" + std::to_string(rewards[k - 1].count));
        }
    }
    // Called just for the price: of the result, free and cost are read and the refusal is ignored.
    // That is why a foreign seat, an owned amount of 0 and one remaining time can stand in for the
    // player's real state, which onChaoGong supplies at the tap.
    const config::TributeCheck check = config::tributeCheck(
        worship.row, false, [](int64_t) { return 0; }, 1);
    auto* button = partOf<engine::Button>(item, "btn_chaogong");
    if (engine::Node* free = nodetool::get(item, "lab_free")) free->setVisible(check.free);
    if (engine::Node* price = button ? nodetool::get(*button, "node_need_price") : nullptr) {
        price->removeAllChildren();
        price->setVisible(!check.free);
        if (!check.free) {
            // Reading cost relies on tributeCheck providing one whenever the row is not free.
            auto [coin, width] = uieasy::createMoneyAndCountSprite(
                Value(check.cost->id), kIconScale,
                makeMap({{"str", std::to_string(check.cost->count)}}));
            if (coin) {
                // Moves the sprite left by half its width, so a width of 80 gives x = -40.
                coin->setPositionX(-width / 2);
                price->addChild(coin);
            }
        }
    }
    if (button) {
        // Copied because the reference points into the temporary vector that initSc loops over,
        // which is gone by the time of a tap.
        const Worship kept = worship;
        widgetex::onClick(*button,
                          [this, kept](const widgetex::ClickPayload&) { onChaoGong(kept); });
    }
}

void GPChaoGongPanel::onChaoGong(const Worship& worship) {
    const Value own = uieasy::hostPlayer().get("playerId");
    // Without the nil test, an unknown player id would equal a missing official id and the seat
    // would pass for the player's own.
    const bool ownSeat = !own.isNil() && own == topOfficialId_;
    // Evaluated at the tap and not when the row was drawn, so spending or homage since then is
    // taken into account.
    const config::TributeCheck check = config::tributeCheck(
        worship.row, ownSeat,
        [](int64_t id) { return static_cast<int64_t>(uieasy::getCurrencyOrItemCount(Value(id))); },
        worshipsLeft());
    switch (check.refusal) {
        case config::TributeRefusal::OwnRank:
        case config::TributeRefusal::NoTimesLeft:
            uieasy::showTip(langtool::getStr(check.tipKey));
            return;
        case config::TributeRefusal::CostNotCovered:
            uieasy::showCurrencyAccess(Value(check.cost->id));
            return;
        case config::TributeRefusal::None:
            break;
    }
    // Tested after the refusals, so a tap during a running request still gets its tip but sends
    // nothing.
    if (pending_) return;
    pending_ = true;
    // Built before sending and captured by the answer's callback, as pairs of id and count.
    Value rewards = makeTable();
    for (const config::ItemCount& r : config::itemCounts(worship.row.get("reward")))
        rewards.asTable().append(makeList({r.id, r.count}));
    arena_request::send<Panel>(
        *this, kWorship, {worship.key},
        [rewards](Panel& p, const Value&) {
            p.pending_ = false;
            uieasy::showAwards(rewards);
            p.setLastTime();
        },
        [](Panel& p) {
            // Cleared on failure as well; otherwise the buttons would stay dead until the panel is
            // opened again.
            p.pending_ = false;
            return true;
        });
}
