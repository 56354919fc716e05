/*
 * Builds a scrolling list of feature rewards by cloning one hidden template for each usable config
 * row. buildEntries fills in the parts that stay the same, such as icon, texts and reward; refresh
 * then sets each entry's button state, sorts entries_ and refills the list from it. entries_ owns
 * a reference to each clone, which is what lets the list be emptied and refilled without losing
 * them. A claim goes out as a request, and its reply leads back to refresh, either directly or
 * through the close message of the award display.
 */
#include "views/common/function_open_reward.h"

#include <algorithm>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<functionOpenRwardsPanel> kRegistration{"common.function_open_reward"};

constexpr std::string_view kTag = "[functionOpenRwardsPanel]";
constexpr std::string_view kIconPath = "res/img/function_icon/%s.astc";
constexpr std::string_view kEntryName = "template_function";
constexpr int kDarkType = 1;
// A name this wide or wider pushes the condition label to kConditionGap right of its end.
constexpr double kLongName = 280;
constexpr double kConditionGap = 180;

// Gives null when the node found is not a T. fillEntry skips such parts, while setStatus uses its
// parts unchecked and so requires the layout to hold them with these types.
template <class T = engine::Node>
T* part(engine::Node& entry, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(entry, name));
}

}  // namespace

void functionOpenRwardsPanel::bindNodes() {
    list_ = bind<engine::ListView>("panel_box.li_content");
    template_ = bind<engine::Widget>("template_function");
    btnEnd_ = bind<engine::Button>("panel_box.btn_end");
    // The returned nodes are not kept, because each entry looks these names up again in its own
    // clone through part().
    for (const char* name : {"node_icon", "lab_name", "lab_desc", "node_reward",
                             "lab_open_condition", "btn_receive", "btn_go", "img_received"})
        bind(std::string("template_function.") + name);
}

void functionOpenRwardsPanel::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    template_->setVisible(false);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    // The entries must exist before the first refresh, which returns at once while entries_ is
    // empty.
    buildEntries();
    refresh();
    // The stack size after a close equals this screen's place: the screen above it closed.
    regMsg("MsgViewClose", [this](std::string_view, Args a) {
        if (!a.empty() && a[0].isNumber() && a[0].toInt() == stackIndex) refresh();
    });
}

void functionOpenRwardsPanel::onClose() {
    // Holds the panel for the whole call, so that neither the posted message nor the base close
    // can free it while its members are still in use.
    Ref<ViewBase> keep(this);
    postMsg("refesh_main_view_function_reward");
    list_->removeAllItems();
    entries_.clear();
    ViewBase::onClose();
}

void functionOpenRwardsPanel::buildEntries() {
    // A rebuild after a battle strips the clones: the entries are made again.
    list_->removeAllItems();
    // Emptied together with the list, since refresh refills the list from entries_ and would bring
    // old clones back.
    entries_.clear();
    const Value rows = tsv::common("function_on_reward");
    const ::Table* t = rows.tablePtr();
    if (!t) return;
    t->forEachIndex([&](int64_t index, const Value& row) {
        const Value id = row.get("functionId");
        if (!id.isIntegral()) {
            logf(LogLevel::Warn, kTag, "function_on_reward row {}: no functionId, skipped", index);
            return;
        }
        // A missing isOpen reads as 0, so a feature needs an explicit 1 to get an entry.
        if (tsv::commonRow("function_on", id).getInt("isOpen", 0) != 1) return;
        Entry entry;
        entry.order = index;
        entry.functionId = id.asInt();
        entry.node = refCast<engine::Widget>(template_->clone());
        // The template was hidden in onCreate, so the clone's visibility is set here rather than
        // taken from it.
        entry.node->setVisible(true);
        entry.node->setName(std::string(kEntryName));
        // Has to run before the move below, which leaves entry without its node.
        fillEntry(entry, row.get("reward"));
        entries_.push_back(std::move(entry));
    });
}

void functionOpenRwardsPanel::fillEntry(Entry& entry, const Value& reward) {
    engine::Widget& node = *entry.node;
    const Value row = tsv::commonRow("function_on", Value(entry.functionId));
    if (engine::Node* holder = part(node, "node_icon")) {
        Ref<engine::ImageView> icon =
            engine::ImageView::create(formatText(kIconPath, row.getString("functionIcon")));
        icon->setScale(kIconScale);
        icon->setName("img_function_icon");
        holder->addChild(icon);
    }
    if (auto* name = part<engine::Text>(node, "lab_name"))
        name->setString(langtool::getStr(row.get("functionName")));
    if (auto* desc = part<engine::Text>(node, "lab_desc"))
        desc->setString(langtool::getStr(row.get("functionDesc")));
    engine::Node* holder = part(node, "node_reward");
    if (!holder) return;
    // The first pair that makes an item icon is shown; one pair or a list of them.
    const Value cell = reward.isTable() && reward.get(1).isNumber() ? makeList({reward}) : reward;
    // A single pair such as {10002, 500} has a number at index 1 and was wrapped into {{10002,
    // 500}} above; a list of pairs has a table there and passes unchanged.
    for (const Value& pair : uieasy::entryList(cell)) {
        uieasy::ItemIconParams params;
        params.light1 = true;
        Ref<engine::Node> icon = uieasy::createItem(pair.get(1), pair.get(2), Value(0), params);
        // A pair without an icon is passed over and the next one tried. The return at the end of
        // the loop body stops at the first success, so the debug line below is reached only when
        // no pair gave an icon.
        if (!icon) continue;
        icon->setName("item_" + pair.get(1).describe());
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            const Value tip = makeMap({{"itemId", pair.get(1)}, {"count", pair.get(2)}});
            widgetex::onClick2(*w, [tip, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), tip, w);
            });
        }
        holder->addChild(icon);
        return;
    }
    logf(LogLevel::Debug, kTag, "feature {}: no reward icon", entry.functionId);
}

void functionOpenRwardsPanel::setStatus(Entry& entry) {
    engine::Widget& node = *entry.node;
    auto* receive = part<engine::Widget>(node, "btn_receive");
    auto* go = part<engine::Widget>(node, "btn_go");
    engine::Node* received = part(node, "img_received");
    // All three controls are hidden first, so that nothing from an earlier status stays visible;
    // the branches below then show exactly one.
    receive->setVisible(false);
    go->setVisible(false);
    received->setVisible(false);
    // Supplies only the text of the condition label; the status itself comes from
    // unlockRewardState.
    const uieasy::FeatureOpen open = uieasy::functionOn(Value(entry.functionId));
    const int64_t id = entry.functionId;
    const uieasy::UnlockReward state = uieasy::unlockRewardState(Value(id));
    if (state == uieasy::UnlockReward::Claimed) {
        received->setVisible(true);
        entry.status = Status::Claimed;
    } else if (state == uieasy::UnlockReward::Claimable) {
        receive->setVisible(true);
        // Captures the id by value and not the entry, because refresh sorts entries_ and a
        // reference could then point at another feature.
        widgetex::onClick(*receive, [this, id](const widgetex::ClickPayload&) { claim(id); });
        entry.status = Status::Claimable;
    } else {
        go->setVisible(true);
        widgetex::onClick(*go, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_go", kChapterView, {});
        });
        // Reached for every state that is neither claimed nor claimable.
        entry.status = Status::Locked;
    }
    auto* name = part<engine::Text>(node, "lab_name");
    auto* condition = part<engine::Text>(node, "lab_open_condition");
    condition->setString(open.reason);
    const double width = name->getContentSize().width;
    // With the name at x 100, width 300 and anchor 0, its right end is 100 + 300 * (1 - 0) = 400
    // and the label goes to 580; with anchor 0.5 the end is 250 and the label goes to 430. A
    // shorter name leaves the label where it is.
    if (width >= kLongName)
        condition->setPositionX(name->getPositionX() + width * (1 - name->getAnchorPoint().x) +
                                kConditionGap);
}

void functionOpenRwardsPanel::refresh() {
    if (entries_.empty()) return;
    // Read before the list is emptied, as the position has to be restored once the entries are
    // back.
    const double percent = list_->getScrolledPercentVertical();
    for (Entry& entry : entries_)
        setStatus(entry);
    // Higher status first, equal status in table order: a strict weak ordering.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // For rows 1 to 4 with the statuses Claimed, Claimable, Locked, Claimable, the order
        // becomes 2, 4, 3, 1.
        if (a.status != b.status) return a.status > b.status;
        return a.order < b.order;
    });
    list_->removeAllItems();
    for (const Entry& entry : entries_)
        list_->pushBackCustomItem(entry.node);
    list_->jumpToPercentVertical(percent);
}

void functionOpenRwardsPanel::claim(int64_t functionId) {
    // The request gets a weak reference, so a pending claim does not keep the panel alive, and the
    // reply handler takes the panel as a parameter instead of capturing this.
    views::sendFromScreen<functionOpenRwardsPanel>(
        weakSelf(), kClaim, {Value(functionId)},
        [](functionOpenRwardsPanel& panel, const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            // The list refreshes when the award display closes; without one, at once, so the
            // entry does not offer its claim again.
            if (reward.isNil())
                panel.refresh();
            else
                uieasy::showAwards(reward);
        });
}
