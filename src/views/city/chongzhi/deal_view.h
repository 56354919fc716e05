#pragma once
// DealView ("city.chongzhi.jiaoyisuo", layout "ui_jiaoyisuo"): the exchange of gold for silver,
// hero experience or stamina, a few times a day. Opened with the currency of the tab to show
// (silver for any other). The silver tab keeps a history of this visit's buys; the stamina tab
// leads to the conversion of stamina items.

#include <cstdint>
#include <optional>

#include "mvc/view_base.h"
#include "views/city/chongzhi/deal_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class DealView final : public ViewBase {
public:
    static constexpr ResourceFile<DealView> RESOURCE_FILENAME{"ui_jiaoyisuo"};
    static constexpr std::string_view kViewName = "city.chongzhi.jiaoyisuo";
    static constexpr std::string_view kSilverRequest = "buySomeThing/buySilver";
    static constexpr std::string_view kHeroExpRequest = "buySomeThing/buyHeroExp";
    static constexpr std::string_view kStaminaRequest = "buySomeThing/buyPveStamina";
    static constexpr int64_t kSilverFeature = 161;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void chooseTab(const deal::Tab& tab);
    void tapLeft();
    void tapRight();

    const deal::Tab& tab() const { return *tab_; }
    const deal::TabState& state() const { return state_; }
    // The tab's inputs from the player data.
    deal::Inputs inputs(const deal::Tab& tab) const;
    int historyLines() const;

private:
    void refresh();
    // False (with the VIP prompt) when the day's buys are used up.
    bool buyCheck();
    void buySilver(int64_t count);
    void buyHeroExp(int64_t count);
    void buyStamina();
    void addHistoryLine(bool free, int64_t buyNumber, const Value& silver);
    void coinShower(std::string_view icon, int panel);

    engine::ImageView* imgBg_ = nullptr;
    engine::Button* btnTabs_[3] = {};
    engine::Text* labTabs_[3] = {};
    engine::Text* labDesc_ = nullptr;
    engine::ListView* listHistory_ = nullptr;
    engine::Widget* historyItem_ = nullptr;
    engine::Text* labCountTitle_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::ImageView* imgPriceGold_ = nullptr;
    engine::Text* labPrice_ = nullptr;
    engine::ImageView* imgPriceArrow_ = nullptr;
    engine::ImageView* imgPriceCurrency_ = nullptr;
    engine::Text* labAmount_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Text* labLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Text* labRight_ = nullptr;

    const deal::Tab* tab_ = &deal::tabs().front();
    deal::TabState state_;
    std::optional<engine::Vec2> arrowPlace_;
};
