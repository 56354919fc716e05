#pragma once
// VipKefuPanel ("city.vip_kefu"): the VIP service page of the city's VIP service button: the
// picture of the setting MEINV_VIP_KEFU_PNG (".astc" added) centred over the dim shade, none
// when the setting is absent. Any tap closes it.

#include "mvc/view_base.h"

class VipKefuPanel final : public ViewBase {
public:
    void onBeforeInit() override;
    void onCreate(Args args) override;
};
