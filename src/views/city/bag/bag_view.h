#pragma once
// BagView ("city.bag.bag"): everything the player holds as items (stacked items, timed entries,
// treasures and free gems) in six tabs of titled sections, the detail of the selected entry on
// the right and the buttons that sell, use, show or synthesise it. It takes no arguments.
//
// Order of events: creation collects and sorts the sources, makes one icon per entry key, wires
// the tabs, brings in the top bar and builds the first tab; a tab is built by the screen's
// cooperative task, one row of six icons per step. "refreshBagItems" and
// "gem_attributes_change" re-read the sources, remake the icons of the changed keys only,
// re-sort and rebuild the open tab, keeping its scroll and its selection; "gem_lock_unlock"
// only redraws the lock signs of that gem. The treasure or gem panel lives in
// "panel_right_others" from the first selection of its kind until one of the other kind or the
// close. The icons are released when the screen closes.

#include <map>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "views/city/bag/bag_rules.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class BagView final : public ViewBase {
public:
    static constexpr ResourceFile<BagView> RESOURCE_FILENAME{"ui_bag"};
    static constexpr std::string_view kViewName = "city.bag.bag";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 4; }
    void onCreate(Args args) override;
    void onClose() override;
    void onViewCleanup() override;

    // Builds a tab (a closed feature keeps the current one and shows its tip).
    void onChangePage(std::string_view tab);
    // Selects an entry key; nil clears the selection.
    void onItemClick(const Value& key);
    // The buttons' actions on the selected key.
    void onItemSell();
    void onItemInfo();
    void onItemHC();
    void onItemUse();
    // The refresh of "refreshBagItems" and "gem_attributes_change".
    void refresh();

    const std::string& currentTab() const { return curPageTag_; }
    const Value& selectedKey() const { return curSeltedItemId_; }
    // The keys of the open tab in list order.
    std::vector<Value> tabKeys() const;
    // The icon made for a key; null without one.
    engine::Widget* iconOf(const Value& key) const;
    size_t iconsMade() const { return iconsMade_; }

private:
    void collect();
    void createItemNode(const bag::BagEntry& entry);
    engine::Task buildPage(std::vector<std::vector<Value>> rows, std::vector<std::string> titles,
                           std::vector<size_t> rowsPerSection);
    void finishPage(double scroll);
    void showRightPanel(const bag::ItemConfig& config, const Value& row);
    void refreshPanelCommon(const bag::ItemConfig& config, const Value& row);
    void showOtherPanel(std::string_view view, const Value& instanceId, const Value& row);
    void setButtons(const bag::Buttons& buttons);
    void onButton(bag::Button button);
    void onGemLockChanged(const Value& gemId);
    void sellAll();

    engine::Widget* tabButtons_[6] = {};
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnSellAll_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Text* labLeft_ = nullptr;
    engine::Text* labRight_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelNothing_ = nullptr;
    engine::Widget* panelRight_ = nullptr;
    engine::Widget* panelCommon_ = nullptr;
    engine::Widget* panelOthers_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Widget* panelTip_ = nullptr;
    engine::Text* labTip_ = nullptr;
    engine::Widget* descBg_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::Node* nodeEquipAttrs_ = nullptr;

    bag::BagSources sources_;
    Value itemMap_;
    bag::SortedItems sorted_;
    std::map<std::string, Ref<engine::Widget>> itemNodeTb_;
    std::map<std::string, bag::BagEntry> entries_;
    std::string curPageTag_;
    Value curSeltedItemId_;
    Value pendingSelection_;
    bag::Buttons buttons_;
    Ref<engine::Node> detailIcon_;
    Ref<ViewBase> currOtherView_;
    std::string currOtherName_;
    size_t iconsMade_ = 0;
};
