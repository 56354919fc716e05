#pragma once
// ObtainWayPanel ("common.obtain_way.obtain_way"): where an item comes from, stacked with
// (item id, params). It chooses its child views by the item's type (the sources view, the
// equipment card, the skin card), places two of them side by side, and closes on
// "close_obtain_way" while it is the top of the stack. Params: `fromBag`, `equipBehavior`,
// `equipStatus`, `endFunc`, handed unchanged to the children.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Widget;
}  // namespace engine

class ObtainWayMain;

namespace obtain_way {

struct ViewChoice {
    bool card = false;  // the equipment or skin card
    bool main = false;  // the sources view
};
// Equipment not from the bag: the card, with the sources view only from a hero's slot
// (`equipBehavior`, `equipStatus` not 0) while none is owned; a skin: both; else the sources.
ViewChoice chooseViews(int64_t itemType, const Value& params, double owned);

// The x offsets of the card and the sources view side by side, overlapping by 60 and centred.
struct PairOffsets {
    double card = 0;
    double main = 0;
};
PairOffsets pairOffsets(double cardWidth, double mainWidth);
inline constexpr double kOverlap = 60;

}  // namespace obtain_way

class ObtainWayPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ObtainWayPanel> RESOURCE_FILENAME{"ui_obtain_way"};
    static constexpr std::string_view kViewName = "common.obtain_way.obtain_way";
    static constexpr double kSlideTime = 0.15;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    // Adds the sources view beside the card when it is not there yet.
    void showObtainMainView();

    ViewBase* card() const { return card_.get(); }
    ObtainWayMain* mainView() const;
    bool blockerShown() const;

private:
    Ref<ViewBase> makeChild(std::string_view name, std::vector<Value> args);
    void placePair(double seconds);

    engine::Node* nodeViews_ = nullptr;
    engine::Widget* panelCantTouch_ = nullptr;
    Value itemId_;
    Value params_;
    Ref<ViewBase> card_;
    Ref<ViewBase> main_;
    bool closing_ = false;
};
