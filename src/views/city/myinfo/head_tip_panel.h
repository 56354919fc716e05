#pragma once
// HeadTipPanel ("city.myinfo.choose_head_tip"): the attribute-sum tip of the look screen, made on
// the message layer and started with the page: 2 the sums of hp, attack, magicAttack, defence and
// magicDefence over the frames the player has, 3 the titles' text, any other page nothing. A tap
// outside closes it.

#include "mvc/view_base.h"

class HeadTipPanel final : public ViewBase {
public:
    static constexpr ResourceFile<HeadTipPanel> RESOURCE_FILENAME{"ui_head_tips"};
    static constexpr int kAttrLines = 5;

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Node* panelBox_ = nullptr;
    engine::Node* nodeFrames_ = nullptr;
    engine::Node* nodeTitles_ = nullptr;
};
