#pragma once
// GuildMemberPanel, two panels of the layout "ui_guild_hall_tips" told apart by view name:
//
// - "city.guild.guild_member" (panel "panel_member"): every member under one of three sorts (last
//   login, 7-day contribution, 7-day technology contribution), each row opening the member's info
//   panel (not the player's own). The member and job messages take the list again and keep the
//   scroll position; a tab change starts at the top. Closing posts
//   "guild_hall_refresh_guild_member_count".
// - "city.guild.guild_member_info" (panel "panel_member_info"), stacked with the member's player
//   id and display record: the member's figures and the actions the two jobs allow (chat,
//   worship, follow, impeach, expel, hand over the head's job, appoint or remove a deputy).

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_hall_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class GuildMemberPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildMemberPanel> RESOURCE_FILENAME{"ui_guild_hall_tips"};
    static constexpr std::string_view kListName = "city.guild.guild_member";
    static constexpr std::string_view kInfoName = "city.guild.guild_member_info";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The member list.
    void chooseSort(guild_hall::ListSort sort);
    guild_hall::ListSort sort() const { return sort_; }
    engine::ListView* list() const { return listMember_; }

    // The info panel.
    void drawButtons();
    std::vector<guild_hall::InfoButton> shownButtons() const { return shown_; }
    void tapButton(guild_hall::InfoButton button);

private:
    bool isList() const { return getViewName() == kListName; }
    void drawList(bool top);
    void drawInfo();
    void follow();
    void changeDeputy();
    void handOver();
    void expel();
    void impeach();
    void sendJob(const Value& job);
    engine::Button* button(guild_hall::InfoButton b) const;

    engine::ListView* listMember_ = nullptr;
    engine::Text* labMemberCount_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    std::vector<guild_hall::Member> members_;
    guild_hall::ListSort sort_ = guild_hall::ListSort::LastLogin;

    Value memberId_;
    Value record_;
    std::vector<guild_hall::InfoButton> shown_;
};
