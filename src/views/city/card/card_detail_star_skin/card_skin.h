#pragma once
// CardSkinPanel ("city.card.card_detail_star_skin.card_skin"): the right panel of the hero info
// hub that browses a hero's skins, previews them on the hub's model, activates a held skin,
// sends the player to make one and wears or takes off a skin.
//
// Model: one page per skin row of the hero, in row order; the page shown is the one selected
// last. Selecting another page previews it on the hub ("card_skin_change_skin"); acting on the
// page already shown uses its state (1 activates and wears, 2 opens where it is made). The
// worn skin comes back on the hub when the panel closes while another page is shown.
// The touch panel over the pages turns a swipe into the next or previous page and a touch that
// stays put into a tap on the page shown (the only page a player can see).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class PageView;
class Widget;
}  // namespace engine

class CardSkinPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardSkinPanel> RESOURCE_FILENAME{"ui_card_info_pifu"};
    static constexpr std::string_view kViewName = "city.card.card_detail_star_skin.card_skin";
    static constexpr std::string_view kDetailView = "city.card.card_detail_star_skin.card_detail";
    static constexpr std::string_view kStarUpView = "city.card.card_detail_star_skin.card_star_up";
    static constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
    static constexpr double kSwipeMin = 5;
    static constexpr double kOtherScale = 0.8;

    // A skin's state: not held, held, its materials held, activated.
    enum class SkinState : int64_t { NotHeld = 0, Held = 1, Makeable = 2, Active = 3 };

    struct Page {
        Value row;
        int64_t skinId = 0;
        SkinState state = SkinState::NotHeld;
        engine::Widget* node = nullptr;
    };

    // The hero's skin rows in order, rows without `skinId` left out.
    static std::vector<Value> skinRows(int64_t heroId);
    // The index of the worn skin's row; 0 when nothing worn is among them.
    static size_t firstPage(const std::vector<Value>& rows, std::optional<int64_t> worn);
    // The page a swipe of that horizontal distance selects from `shown`; none when the touch is
    // no swipe or runs past either end.
    static std::optional<size_t> swipeTarget(double distance, size_t shown, size_t count);

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void checkRedDot();
    void changeSkinState();
    // Selects the page at that index (0-based) as the player does; see the model.
    void onChangeSkin(size_t index, bool first = false);
    void onArrow(int step);
    void onDetails();
    // Wears the skin of the page shown; with a skin id only when that page holds it.
    void onWearSkin(std::optional<int64_t> skinId = {});
    void activeASkin(int64_t skinId);

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    const std::vector<Page>& pages() const { return pages_; }
    size_t shownIndex() const { return shown_; }
    std::optional<int64_t> wornSkin() const;

    // What the panel reads of the data model (card_skin_data.cpp).
    static Value heroField(int64_t heroId, const char* field);
    // Skin 0, or a skin in the activated skins record.
    static bool skinActivated(int64_t skinId);

private:
    void resetData();
    void refreshView();
    void refreshSkinInfo(const Page& page, bool first, bool celebrate);
    void onSwipe(engine::Widget& panel);
    void wireTabs();

    engine::Button* btnDetail_ = nullptr;
    engine::Button* btnStarUp_ = nullptr;
    engine::Button* btnSkin_ = nullptr;
    engine::PageView* pageView_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Widget* touchPanel_ = nullptr;
    engine::Widget* leftArrow_ = nullptr;
    engine::Widget* rightArrow_ = nullptr;
    engine::Widget* desc_ = nullptr;
    engine::Widget* grade_ = nullptr;
    engine::Widget* gradeBg_ = nullptr;
    engine::Widget* panelWear_ = nullptr;
    engine::Widget* panelUnwear_ = nullptr;
    engine::Button* btnWear_ = nullptr;
    engine::Button* btnDetails_ = nullptr;

    int64_t heroId_ = 0;
    std::vector<Page> pages_;
    size_t shown_ = 0;
    Value redDotInfo_;
    bool swiped_ = false;
};
