#pragma once
// TopUI: the top currency bar ("city.topui", layout "ui_main_up_button"): up to five of the
// player's amounts in the row "node_right", each panel ("panel1" the rightmost) with its icon,
// its count and a plus button to where more of it can be had.
//
// Model (app/top_bar_view.h): GameUI makes the bar when the city becomes the root and drops it
// when another view does; its creation shows it on the topmost view. It is the child "topUI_"
// of the view that shows it, at z-order 1, and it keeps one show record per stack level (0 the
// root). It listens to "currencyRefresh" and "itemRefresh" only while attached: a detach from a
// running parent drops a view's messages, so every show registers them again.

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_ui.h"
#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "mvc/view_base.h"

class TopUI final : public ViewBase, public TopBarView {
public:
    static constexpr ResourceFile<TopUI> RESOURCE_FILENAME{"ui_main_up_button"};

    // One row of the currency table: the item, the screen its plus button opens (none: no
    // plus button) and whether large amounts show in the short form.
    struct SlotEntry {
        int64_t itemId;
        std::string_view plusView;
        bool shortNumbers;
    };
    static constexpr int kSlotCount = 17;
    static const std::array<SlotEntry, kSlotCount>& slotTable();
    // The table's row of the slot; null for a slot outside the table.
    static const SlotEntry* slotEntry(CurrencySlot slot);
    static const std::vector<CurrencySlot>& defaultSlots();

    static constexpr std::string_view kSheet = "res/img/coin_icon/coin_icon.plist";
    static constexpr std::string_view kCountFont = "res/font/wenzi_large.fnt";
    static constexpr std::string_view kCountName = "node_num";
    static constexpr double kPanelStep = 310;
    static constexpr double kSlideDistance = 67;
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kIconScale = 0.5;
    static constexpr int kHostZOrder = 1;
    static constexpr int64_t kStaminaId = 10003;
    static constexpr int64_t kGuildCoinId = 10007;

    void bindNodes() override;
    void onCreate(Args args) override;

    // --- TopBarView ---------------------------------------------------------------------------
    void aniEnter(const TopBarShow& show) override;
    void noAniEnter(const TopBarShow& show) override;
    void aniEnterToStack(int level, const TopBarShow& show) override;
    void noAniEnterToStack(int level, const TopBarShow& show) override;
    void resetLastShow(SlideIn slide) override;
    void refresh() override;
    void setStopUIRefreshOnce(bool stop) override { stopUIRefreshOnce_ = stop; }
    std::optional<CurrencySlot> getCurrencyShowIdx(int64_t itemId) const override;
    engine::Node* getPanelByIdx(CurrencyPanel panel) const override;
    std::optional<engine::Vec2> getCurrencyWorldPos(
        std::optional<CurrencyPanel> panel) const override;
    void playCurrencyIconAnim(std::optional<CurrencyPanel> panel) override;
    void removeFromCurParent() override;

    // Chooses and lays out the panels and listens for changes (the show of every enter).
    void initShow(const TopBarShow& show);
    enum class Animate { No, Yes };
    // Draws the amount on the panel (0-based), popping its letters with Animate::Yes.
    void countAni(int panelIndex, double amount, Animate animate, const SlotEntry& entry);

    // What tests read.
    engine::Node* row() const { return row_; }
    engine::Label* countLabel(CurrencyPanel panel) const;
    engine::Button* plusButton(CurrencyPanel panel) const;
    const std::vector<CurrencySlot>& curShowIds() const { return curShowIds_; }
    const std::map<int, TopBarShow>& recordShowInfos() const { return recordShowInfos_; }
    // The stamina maximum at the player's level, with the guild's bonus.
    static double staminaMax();

private:
    struct Panel {
        engine::Layout* panel = nullptr;
        engine::ImageView* background = nullptr;
        engine::ImageView* icon = nullptr;
        engine::Button* plus = nullptr;
        // Owned: the tear-down of a stashed city strips the nodes that code added below it, and
        // the bar puts its labels back on its next show.
        Ref<engine::Label> count;
    };
    enum class Slide { No, Yes };

    void preparePanels();
    void attachCountLabels();
    // The root for level 0, else the stacked view of that level; null when it is not running.
    ViewBase* runningHost(int level) const;
    void attachTo(ViewBase& host);
    void showOn(ViewBase& host, const TopBarShow& show, Slide slide);
    // On the topmost view, recorded for its level.
    void enterTop(const TopBarShow& show, Slide slide);
    void onPlusTapped(int panelIndex);
    const Panel* panelOf(std::optional<CurrencyPanel> panel) const;
    void resetLetterScales();

    engine::Node* row_ = nullptr;
    std::array<Panel, kCurrencyPanelCount> panels_;
    engine::Vec2 originPos_;
    double firstPanelX_ = 0;
    std::vector<CurrencySlot> curShowIds_;
    std::map<int64_t, double> currencyCountTb_;
    std::map<int, TopBarShow> recordShowInfos_;
    bool stopUIRefreshOnce_ = false;
};
