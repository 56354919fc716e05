#pragma once
// Guild ("city.guild.guild_join", layout "ui_guild_jiaru"): the guilds a player without one may
// join. It lists the server's offer ("guild/openSearchPage", again on refresh) or a search by
// number or name ("guild/search", the text as typed), one row per record of the reply's `list`
// (other entries are skipped): icon, the name as typed, level, members, the lowest level, the outer
// notice and the apply button (guild_join_rules.h), a tap on the row showing the guild tip.
//
// Apply checks the two waits and sends "guild/apply". The join step runs at most once per screen,
// after that reply and on the status push (type 1) alike, and only when the player is now in a
// guild: it sends the full guild request and closes the screen; the box of the reply ("guild_join_
// success" with the guild's name) enters the guild through feature 101. A push that finds the
// player still outside shows "ui_guild_apply_info". The create dialog's "guild_create_over" closes
// the screen.

#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class TextField;
class Widget;
}  // namespace engine

class Guild final : public ViewBase {
public:
    static constexpr ResourceFile<Guild> RESOURCE_FILENAME{"ui_guild_jiaru"};
    static constexpr std::string_view kViewName = "city.guild.guild_join";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void refresh();
    void search();
    // Lists the reply's `list`; anything else lists nothing.
    void showList(const Value& list);
    void apply(const Value& entry);
    // The join step: once, and only inside a guild.
    void joinSuccess();
    bool joinDone() const { return joinDone_; }
    engine::ListView* list() const { return listGuild_; }

private:
    void onStatusPush();

    engine::Button* btnClose_ = nullptr;
    engine::TextField* inputSearch_ = nullptr;
    engine::Button* btnSearch_ = nullptr;
    engine::Button* btnRefresh_ = nullptr;
    engine::Button* btnCreate_ = nullptr;
    engine::ListView* listGuild_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;

    bool joinDone_ = false;
};
