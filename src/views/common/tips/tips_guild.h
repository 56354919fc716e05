#pragma once
// TipsGuild: the guild tips node ("views.common.tips.tips_guild"), cut from "ui_tips_guild": a
// guild's card for the tips type guild ("panel_guild_desc": icon, name, leader, level, members
// and the public declaration, which grows the panel) and the explanation of the player's guild
// contribution today for guildCoin ("panel_guild_coin"). Any other type leaves the node empty.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsGuild final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_guild";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_guild";

    static constexpr double kValueGap = 15;
    static constexpr double kDescWidth = 520;
    static constexpr double kDescLineExtra = 7;

    static Ref<TipsGuild> create(const Value& type, const Value& data);
    const char* typeName() const override { return "TipsGuild"; }

    void initGuild(const Value& data);
    void initGuildCoin(const Value& data);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;
};
