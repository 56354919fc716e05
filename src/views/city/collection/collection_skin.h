#pragma once
// CollectionEventView ("city.collection.collection_skin", layout "ui_tujian_pifu"): every
// collectable skin as a card, five to a row, higher quality first. A skin the player owns is
// activated from its card, one not owned leads to its sources, an activated one shows its tips;
// the reward area claims the page's completion reward.
//
// Order: onCreate makes the cards once, then draws; each success and every "red_dot_update"
// reads the state again and draws the cards and the reward area. Argument: the category (4).

#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"
#include "views/city/collection/collection_rules.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class CollectionEventView final : public ViewBase {
public:
    static constexpr ResourceFile<CollectionEventView> RESOURCE_FILENAME{"ui_tujian_pifu"};
    static constexpr std::string_view kViewName = "city.collection.collection_skin";
    static constexpr size_t kPerRow = 5;
    static constexpr double kCardGap = 8.5;
    static constexpr double kCardScale = 1.1, kCardPressScale = 1.08;
    static constexpr double kDarkBrightness = 0.2;

    struct Card {
        collection_rules::SkinEntry entry;
        engine::Widget* widget = nullptr;
        engine::Node* picture = nullptr;
        double brightness = 1;  // the mask brightness last drawn
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void draw();
    void onCard(size_t index);
    void onRewardTap();

    const std::vector<Card>& cards() const { return cards_; }
    int64_t skinState(int64_t itemId) const;

private:
    void makeCards();
    void drawReward();

    engine::Button* btnBack_ = nullptr;
    engine::ListView* listCard_ = nullptr;
    engine::Widget* templateRow_ = nullptr;
    engine::Widget* templateCard_ = nullptr;
    engine::Text* labProgress_ = nullptr;
    engine::LoadingBar* barReward_ = nullptr;
    engine::Widget* panelRewardTouch_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::Widget* imgReceived_ = nullptr;

    int64_t category_ = 4;
    std::vector<Card> cards_;
    Value state_;
    Value pageRow_;
    int64_t count_ = 0;
    int64_t pageState_ = 0;
};
