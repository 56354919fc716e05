#pragma once
// PubAnchorPanel ("city.pub.pub_anchor"): the wish anchor of a featured page, stacked with
// (drawCardId, activityId, pageShowId, {up1, up2}). Without a wish the choice panel offers the
// featured items (up1, else the plan's featured list) and sends "drawCardUp/anchor" with the
// selected one; with a wish the anchor panel shows its progress and cancels it (item 0) after a
// confirm. The anchor lives on the server: every reply's merged progress is read again. Closing
// after a successful choose or cancel posts "draw_card_anchor_change" once.

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class ScrollView;
class Widget;
}  // namespace engine

class PubAnchorPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PubAnchorPanel> RESOURCE_FILENAME{"ui_draw_anchor"};
    static constexpr std::string_view kViewName = "city.pub.pub_anchor";
    static constexpr int kOneRowChoices = 4;
    static constexpr int kGridLine = 3;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    void resetView();
    bool changed() const { return changed_; }
    const std::vector<Value>& choices() const { return choices_; }
    const Value& selected() const { return selected_; }
    void select(size_t index);

private:
    void resetSelect();
    void resetAnchor(int64_t itemId, int64_t rounds, int64_t maximum);
    void sendAnchor(const Value& itemId);

    engine::ListView* listDesc_ = nullptr;
    engine::Widget* panelChoice_ = nullptr;
    engine::ScrollView* svChoice_ = nullptr;
    engine::Node* nodeSelectTip_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Widget* panelAnchor_ = nullptr;
    engine::Node* nodeAnchorItem_ = nullptr;
    engine::Node* nodeProgressText_ = nullptr;
    engine::LoadingBar* barAnchor_ = nullptr;
    engine::Button* btnCancel_ = nullptr;

    Value drawCardId_;
    Value activityId_;
    std::vector<Value> choices_;
    std::vector<engine::Node*> icons_;
    Value selected_;
    engine::Node* frame_ = nullptr;  // on the selected icon, which owns it
    bool changed_ = false;
    bool closed_ = false;
};
