#pragma once
// TrickUnlockPanel ("city.trick.trick_unlock"): the popup after an unlock: the trick with its
// name and stars, the effect of its star and its part bonuses. A tap outside closes it at any
// time.

#include <string_view>

#include "views/city/trick/trick_result_popup.h"

class TrickUnlockPanel final : public TrickResultPopup {
public:
    static constexpr ResourceFile<TrickUnlockPanel> RESOURCE_FILENAME{"ui_trick_unlock"};
    static constexpr std::string_view kViewName = "city.trick.trick_unlock";

    void bindNodes() override;

protected:
    int64_t defaultStar() const override { return 0; }
    void fillContents() override;
    void showContents(bool shown) override;

private:
    engine::Node* panelBonus_ = nullptr;
    engine::Node* bonusTemplate_ = nullptr;
};
