#pragma once
// TipsOther: the weapon skill tips node ("views.common.tips.tips_other"), cut from
// "ui_tips_other", for the tips type SBSkill with the record {id = weapon id}: one block per level
// of the weapon's skill, top to bottom, each with its name and level, its description and, while
// the weapon has not reached it, the level that opens it. The level in force (the highest level
// the weapon has opened, none below the first) has its name lit; the others are grey. A weapon
// without a skill leaves the panel unfilled; any other type leaves the node empty.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsOther final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_other";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_other";

    static constexpr double kDetailWidth = 350;
    static constexpr double kDetailGap = 5;
    static constexpr int kInForceColour = 18;
    static constexpr int kGreyColour = 11;

    static Ref<TipsOther> create(const Value& type, const Value& data);
    const char* typeName() const override { return "TipsOther"; }

    void initSBSkill(const Value& data);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;
};
