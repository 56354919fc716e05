#pragma once
// RedDotManager: the red-dot manager ("common.red_dot_manager"), loaded and initialised once by
// the view stack when it is made. It answers no badge yet: only its place and its start exist
// until the red-dot rules are built.

#include <string_view>

#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"

class RedDotManager final : public UiModule, public RedDotCards {
public:
    void init() override { inited_ = true; }
    bool isInited() const { return inited_; }
    // NOTE: the per-hero cache comes with the hero badge rules; until then no hero is cached.
    std::optional<Value> getCardCache(const Value&) const override { return std::nullopt; }
    Value getAllCardsRedDotInfo() const override { return makeTable(); }
    // NOTE: no badge of any type shows, and no weapon can be strengthened, until the rules come.
    bool isShowRedDot(std::string_view) const { return false; }
    // The four weapon lists, each entry with its `canUpdate` flag.
    Value getSBData() const { return makeTable(); }

private:
    bool inited_ = false;
};
