#pragma once
// BWStarUpPanel ("city.baowu.baowu_star_up"): the result of a treasure's star-up, the star before
// and after and the first attribute at both, from the entry its opener kept from before the
// request. A tap beside its widgets closes it; it posts nothing.

#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

class BWStarUpPanel final : public ViewBase {
public:
    static constexpr ResourceFile<BWStarUpPanel> RESOURCE_FILENAME{"ui_baowu_star_up"};
    static constexpr std::string_view kViewName = "city.baowu.baowu_star_up";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    bool valuesShown() const;
    // Until the values show, so a drive's dump waits for them.
    bool isOpening() const override { return opening_; }

private:
    void showValues();

    engine::Node* bg_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::Node* closeHint_ = nullptr;
    engine::Widget* values_ = nullptr;
    engine::Node* effectHolder_ = nullptr;

    Value instanceId_;
    Value entry_;
    bool opening_ = false;
};
