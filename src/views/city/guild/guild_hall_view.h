#pragma once
// GuildHallView ("city.guild.guild_hall", layout "ui_guild_hall"): the guild's office. The guild
// panel (icon, name, number, level with its level-up, the contribution figures against their
// caps, the member count, the inner notice and quitting) stands beside four pages: Members (the
// roster by job, level and last login, with worship buttons toward higher members), Worship (the
// allowance and the silver earned by being worshipped), Log (fetched once, newest first, with
// date rows) and Management (head and deputies: applications, the member list, the two notice
// editors, the settings and dismissal).
//
// The hall redraws on "guild_info_refresh", takes the member list again and drops the log on the
// member and job messages, redraws the member count on "guild_hall_refresh_guild_member_count"
// and its badges on "red_dot_update"; outside a guild it ignores them all.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_hall_rules.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class GuildHallView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildHallView> RESOURCE_FILENAME{"ui_guild_hall"};
    static constexpr std::string_view kViewName = "city.guild.guild_hall";

    enum class Page { Detail = 1, MoBai = 3, Log = 4, Management = 5 };
    static constexpr std::array<Page, 4> kPages = {Page::Detail, Page::MoBai, Page::Log,
                                                   Page::Management};

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void choosePage(Page page);
    Page currentPage() const;
    void levelUp();
    void collectWorship();
    void quit();
    void dismiss();
    // Management entry 1 to 6.
    void openEntry(int entry);

    engine::ListView* memberList() const { return listMembers_; }
    engine::ListView* logList() const { return listLog_; }
    bool holdsLog() const { return log_.has_value(); }

private:
    void drawGuildPanel();
    void drawMemberCount();
    void drawPage();
    void drawMembers();
    void drawWorship();
    void drawLog();
    void fetchLog();
    void drawBadges();
    void onMembersChanged();
    void takeMembers();
    void buildManagement();
    void holdTip(engine::Button& button, engine::Node& tip);

    engine::Button* btnClose_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labId_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Button* btnLevelUp_ = nullptr;
    engine::LoadingBar* barLevel_ = nullptr;
    engine::Text* labLevelProgress_ = nullptr;
    engine::Text* labMyCtbt_ = nullptr;
    engine::Text* labMyStaminaCtbt_ = nullptr;
    engine::Text* labMyOtherCtbt_ = nullptr;
    engine::Text* labCtbt_ = nullptr;
    engine::Text* labCtbtToday_ = nullptr;
    engine::Text* labMemberCount_ = nullptr;
    engine::Text* labNotice_ = nullptr;
    engine::Button* btnQuit_ = nullptr;
    std::array<engine::Button*, 4> tabs_{};
    std::array<engine::Widget*, 4> pages_{};
    engine::Node* tabBadge_ = nullptr;
    engine::Node* applyBadge_ = nullptr;
    engine::ListView* listMembers_ = nullptr;
    engine::ListView* listLog_ = nullptr;
    engine::Text* labWorshipNumber_ = nullptr;
    engine::Text* labWorshipTimes_ = nullptr;
    engine::Node* nodeSilver_ = nullptr;
    engine::Button* btnCollect_ = nullptr;
    engine::Widget* memberRow_ = nullptr;
    engine::Widget* logRow_ = nullptr;

    std::vector<guild_hall::Member> members_;
    std::optional<std::vector<guild_hall::LogEntry>> log_;
    bool logPending_ = false;
    Value iconShown_;
};
