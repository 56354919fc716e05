#pragma once
// Tip: the toast ("common.tip"), initialised with its text: a plate at the design centre with
// the text, popping in (scale 1.1 over 0.1 s and back over 0.1 s), staying 1.5 s and fading out
// over 0.3 s, then closing itself. For its first 0.9 s the screen base's swallow layer takes every
// touch, which only plays the close sound. Toasts shown together overlap at the same place.

#include "mvc/view_base.h"

class Tip final : public ViewBase {
public:
    static constexpr std::string_view kPlate = "ui/Resources/3_lingsansucai_yq/tishi_diban.astc";
    static constexpr double kBlockSeconds = 0.9;

    void onBeforeInit() override { useInitTouchLayer_ = false; }
    void onCreate(Args args) override;
};
