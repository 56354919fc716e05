#pragma once
// CardDetailPanel ("city.card.card_detail_star_skin.card_detail"): the first right panel of the
// hero info hub: the hero's level, experience and attribute list, and +1 / +5 levels from the
// player's pool of hero experience. An empty pool opens the experience-item popup
// ("city.card.card_items_exchange") or the route of currency 10020.
//
// Model: the panel reads the hero's Card and the player each redraw. A level-up reply (already
// merged) is replayed as a filling bar: the frames (level_up_frames) play 0.03 s apart on the
// panel's actions, so leaving the tab ends them; touches of the hub are blocked meanwhile.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/card/card_detail_star_skin/level_up_frames.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Widget;
}  // namespace engine

class CardDetailPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardDetailPanel> RESOURCE_FILENAME{"ui_card_info_detail"};
    static constexpr std::string_view kViewName = "city.card.card_detail_star_skin.card_detail";
    static constexpr std::string_view kStarUpView = "city.card.card_detail_star_skin.card_star_up";
    static constexpr std::string_view kSkinView = "city.card.card_detail_star_skin.card_skin";
    static constexpr std::string_view kExchangeView = "city.card.card_items_exchange";
    static constexpr int64_t kHeroExpCurrency = 10020;
    static constexpr double kFrameSeconds = 0.03;
    static constexpr double kEndSeconds = 0.2;
    static constexpr double kDefaultMaxLevel = 999;

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void refreshView();
    void refreshLevelAndExp();
    void checkRedDot();
    // The tapped button's name: "btn_s1j" or "btn_s5j".
    void levelUpHandler(std::string_view button);

    // An attribute's value as the list shows it: 1 or more rounded down, smaller unchanged, a
    // percentage through "%s%%".
    static std::string attrValueText(std::string_view attr, double value);
    // The experience items the player holds, by ascending id: {id, count} entries.
    static Value findItemsData();
    static double maxLevel();

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    const std::vector<level_up_frames::Frame>& lastFrames() const { return frames_; }
    engine::ListView* attrList() const { return list_; }

    // What the panel reads of the data model (card_detail_data.cpp: the model's class Push and
    // the server link's enum Push cannot meet in one file). Nothing for a hero not owned.
    struct HeroState {
        int64_t level = 1;
        double exp = 0;
    };
    static std::optional<HeroState> heroState(int64_t heroId);
    static double heroAttr(int64_t heroId, std::string_view attr);
    static Value playerField(std::string_view name);
    static Value heldItems();

private:
    void wireTabs();
    void refreshAttrs();
    void playLevelUpAction(const level_up_frames::Start& from);
    void showFrame(const level_up_frames::Frame& f);

    engine::Button* btnDetail_ = nullptr;
    engine::Button* btnStarUp_ = nullptr;
    engine::Button* btnSkin_ = nullptr;
    engine::Button* btnUp1_ = nullptr;
    engine::Button* btnUp5_ = nullptr;
    engine::Button* btnDesc_ = nullptr;
    engine::Widget* labLevel_ = nullptr;
    engine::Widget* labExp_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Widget* labLocation_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Widget* chart_ = nullptr;
    engine::Widget* chartToggle_ = nullptr;
    std::vector<Ref<engine::Widget>> rows_;
    int64_t heroId_ = 0;
    std::vector<level_up_frames::Frame> frames_;
};
