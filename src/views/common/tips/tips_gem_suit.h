#pragma once
// TipsGem: the gem tips node ("views.common.tips.tips_gem_suit"), cut from "ui_tips_gem_suit",
// for the tips type gem with the record {itemId, gemId}: the gem's icon (with the band of the hero
// wearing it), its name in its quality colour, and its two base and five extra attribute lines.
// A record without an item row, a gem instance or an item id in the instance leaves the panel
// unfilled; any other type leaves the node empty.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsGem final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_gem_suit";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_gem_suit";

    static constexpr double kIconScale = 0.75;
    static constexpr double kAttrFontSize = 24;
    static constexpr int kExtraLines = 5;

    static Ref<TipsGem> create(const Value& type, const Value& data);
    const char* typeName() const override { return "TipsGem"; }

    void initGem(const Value& data);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;
};
