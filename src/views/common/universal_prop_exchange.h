#pragma once
// WNFragmentPanel: the fragment exchange ("common.universal_prop_exchange"), stacked with
// (universal item id, target fragment item id). It shows the player's target fragments against
// what the next step of the hero or weapon needs, and turns universal fragments into 1 or 10
// target fragments through "items/use" (itemId the universal item, param the count, param2 the
// target). The universal items 984 and 985 give hero fragments, the others weapon fragments.
//
// An exchange is refused with a toast, in this order: the hero or weapon is not owned, the
// universal fragments do not cover the count, the target's grade is not among the universal
// item's grades. After a reply the panel is filled again, then the reward (when the reply has a
// reward set) shows over it. A tap beside the panel closes the screen.

#include <cstdint>
#include <optional>
#include <string>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class LoadingBar;
class Text;
}  // namespace engine

class WNFragmentPanel final : public ViewBase {
public:
    static constexpr ResourceFile<WNFragmentPanel> RESOURCE_FILENAME{"ui_card_equip_exchange"};
    static constexpr std::string_view kUse = "items/use";
    static constexpr std::string_view kAwardTitle = "chouka_yq/ck_gxhd.astc";

    void bindNodes() override;
    void onCreate(Args args) override;

    // Fills the panel from the player's counts.
    void initView();
    // Exchanges for n target fragments, or toasts why not; the refusal's text key, nothing when
    // the request went out.
    std::optional<std::string> exchange(int64_t n);

    bool heroKind() const;
    double need1Per() const { return need1Per_; }
    // The needed count N of the target.
    double neededCount() const;

private:
    Value wannengId_;
    Value itemId_;
    double need1Per_ = 1;
    int64_t exchangeCount_ = 1;

    engine::Text* labTitle_ = nullptr;
    engine::Node* targetIcon_ = nullptr;
    engine::Node* universalIcon_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Button* btnExchange1_ = nullptr;
    engine::Button* btnExchange10_ = nullptr;
};
