#pragma once
// The guild warehouse. WareHouse ("city.guild.guild_warehouse", layout "ui_guild_cangku"): the
// store of guild record 4 as icons, eight to a row, the extraction counters and the warehouse
// coins, and the buttons into the other four screens. ExtractItem
// ("city.guild.guild_extract_item", "ui_item_extract"), init(entry {item id, count, state}): the
// count to take out (or ask for) within the coins and the allowance left. WareHouseApply
// ("city.guild.guild_warehouse_apply", "ui_guild_cangku_shenqing"), init(entries): the
// requests waiting, agreed or refused. WareHouseDonation ("city.guild.guild_warehouse_donation",
// "ui_guild_cangku_juanzeng"): the player's donatable items and the count to donate.
// WareHouseJournal ("city.guild.guild_warehouse_journal", "ui_guild_cangku_rizi"): the
// warehouse's movements by date.
//
// A successful extraction or approval posts kApplyChange, a donation kDonateChange; the
// warehouse redraws on them and on "currencyRefresh".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/chongzhi/deal_rules.h"
#include "views/city/guild/guild_warehouse_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

namespace guild_warehouse {

inline constexpr std::string_view kApplyChange = "warehouse_apply_count_change";
inline constexpr std::string_view kDonateChange = "warehouse_donate_count_change";
inline constexpr std::string_view kExchange = "guildStore/exchange";
inline constexpr std::string_view kDonate = "guildStore/donate";
inline constexpr std::string_view kApprove = "guildStore/approve";
inline constexpr std::string_view kJournal = "guildFunctionLog/getFunctionLog";

// An entry as the screens pass it: {item id, count, state}.
Value entryValue(const Entry& e);
Entry entryOf(const Value& v);

// The count buttons of a dialog: a tap steps with wrapping; a held plus or minus repeats on the
// frame clock (the exchange's accelerating repeat), stopping at the bounds.
class CountControl {
public:
    void hook(engine::Button& minus, engine::Button& plus, engine::Button& max,
              std::function<void()> changed);
    void reset(int64_t maximum) { counter_ = Counter(maximum); }
    void advance(double dt);
    const Counter& counter() const { return counter_; }
    Counter& counter() { return counter_; }

private:
    void hold(engine::Button& button, int64_t delta);
    void tapStep(int64_t delta);

    Counter counter_;
    deal::StepRepeat repeat_;
    int64_t delta_ = 0;
    std::function<void()> changed_;
};

}  // namespace guild_warehouse

class WareHouse final : public ViewBase {
public:
    static constexpr ResourceFile<WareHouse> RESOURCE_FILENAME{"ui_guild_cangku"};
    static constexpr std::string_view kViewName = "city.guild.guild_warehouse";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // Re-reads the store and the counters; icons of unchanged entries stay.
    void refresh();
    void select(int64_t itemId);
    void tapDonate();
    void tapExtract();
    void tapApprove();

    const std::vector<guild_warehouse::Entry>& entries() const { return entries_; }
    int64_t selected() const { return selected_; }
    bool pending() const { return pending_; }
    // The icon panel of an item in the store; null when the store lacks it.
    engine::Widget* icon(int64_t itemId) const;

private:
    struct Cell {
        Ref<engine::Widget> panel;
        guild_warehouse::Entry entry;
    };
    void drawCell(Cell& cell);
    void layoutCells();
    void drawCounters();
    void drawBadge();

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::ScrollView* svItems_ = nullptr;
    engine::Text* labTimes_ = nullptr;
    engine::Text* labPromote_ = nullptr;
    engine::Node* nodeCoin_ = nullptr;
    engine::Button* btnDonate_ = nullptr;
    engine::Button* btnExtract_ = nullptr;
    engine::Text* labExtract_ = nullptr;
    engine::Button* btnApply_ = nullptr;
    engine::Button* btnJournal_ = nullptr;
    engine::Widget* itemTemplate_ = nullptr;

    std::vector<guild_warehouse::Entry> entries_;
    std::map<int64_t, Cell> cells_;
    int64_t selected_ = 0;
    bool pending_ = false;
    bool right_ = false;
};

class ExtractItem final : public ViewBase {
public:
    static constexpr ResourceFile<ExtractItem> RESOURCE_FILENAME{"ui_item_extract"};
    static constexpr std::string_view kViewName = "city.guild.guild_extract_item";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;

    void confirm();
    guild_warehouse::CountControl& count() { return count_; }
    int64_t price() const;

private:
    void showCount();

    engine::Text* labTitle_ = nullptr;
    engine::Node* nodeItem_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labOwn_ = nullptr;
    engine::Text* labDay_ = nullptr;
    engine::Text* labGoods_ = nullptr;
    engine::Button* btnJian_ = nullptr;
    engine::Button* btnJia_ = nullptr;
    engine::Button* btnMax_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Node* nodePrice_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Text* labOk_ = nullptr;

    guild_warehouse::Entry entry_;
    guild_warehouse::CountControl count_;
    double buyCost_ = 0;
    bool right_ = false;
};

class WareHouseApply final : public ViewBase {
public:
    static constexpr ResourceFile<WareHouseApply> RESOURCE_FILENAME{"ui_guild_cangku_shenqing"};
    static constexpr std::string_view kViewName = "city.guild.guild_warehouse_apply";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // Rebuilds the rows from guild record 4, keeping the scroll position.
    void rebuild();
    void answer(const Value& applyKey, bool agree);
    // The request keys of the rows, in order.
    const std::vector<Value>& keys() const { return keys_; }

private:
    engine::ListView* listApply_ = nullptr;
    engine::Text* labEmpty_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    std::map<int64_t, int64_t> inStore_;
    std::vector<Value> keys_;
};

class WareHouseDonation final : public ViewBase {
public:
    static constexpr ResourceFile<WareHouseDonation> RESOURCE_FILENAME{"ui_guild_cangku_juanzeng"};
    static constexpr std::string_view kViewName = "city.guild.guild_warehouse_donation";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;

    void select(int64_t itemId);
    void donate();
    int64_t selected() const { return selected_; }
    const std::vector<guild_warehouse::Owned>& items() const { return items_; }
    guild_warehouse::CountControl& count() { return count_; }
    engine::Widget* icon(int64_t itemId) const;

private:
    void readItems();
    void layoutIcons();
    void drawRight();
    void showCount();
    double donateGet() const;

    engine::ScrollView* svItems_ = nullptr;
    engine::Widget* panelRight_ = nullptr;
    engine::Text* labTimes_ = nullptr;
    engine::Node* nodeItem_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labOwn_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labUnitPrice_ = nullptr;
    engine::Button* btnJian_ = nullptr;
    engine::Button* btnJia_ = nullptr;
    engine::Button* btnMax_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Text* labCountMax_ = nullptr;
    engine::Node* nodeGet_ = nullptr;
    engine::Button* btnDonate_ = nullptr;
    engine::Widget* itemTemplate_ = nullptr;

    std::vector<guild_warehouse::Owned> items_;
    std::map<int64_t, Ref<engine::Widget>> icons_;
    guild_warehouse::CountControl count_;
    int64_t selected_ = 0;
};

class WareHouseJournal final : public ViewBase {
public:
    static constexpr ResourceFile<WareHouseJournal> RESOURCE_FILENAME{"ui_guild_cangku_rizi"};
    static constexpr std::string_view kViewName = "city.guild.guild_warehouse_journal";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void show(const Value& data);
    const std::vector<guild_warehouse::JournalRow>& rows() const { return rows_; }

private:
    engine::ListView* listLog_ = nullptr;
    engine::Widget* dateTemplate_ = nullptr;
    engine::Widget* logTemplate_ = nullptr;
    std::vector<guild_warehouse::JournalEntry> entries_;
    std::vector<guild_warehouse::JournalRow> rows_;
};
