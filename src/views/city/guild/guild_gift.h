#pragma once
// The guild gifts. GuildGiftView ("city.guild.guild_gift", layout "ui_guild_zengyu"): the open
// asks of guild record 10, one row per ask key kept between redraws, the gift to another
// member's ask after the gift rules and a confirmation, the counters, the ask button and the log.
// GuildGLPanel ("city.guild.guild_gift_log", "ui_guild_zengyu_jilu"), init(log data): the gifts
// newest first. GuildGiftSelectView ("city.guild.guild_gift_select", the hero selection layout
// with its template "template_gift"): the heroes a player can ask fragments for, by position tab,
// and the ask.

#include <map>
#include <string>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/guild/guild_gift_rules.h"

namespace engine {
class Button;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class GuildGiftView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildGiftView> RESOURCE_FILENAME{"ui_guild_zengyu"};
    static constexpr std::string_view kViewName = "city.guild.guild_gift";
    static constexpr std::string_view kGive = "guildGive/give";
    static constexpr std::string_view kLog = "guildFunctionLog/getFunctionLog";
    static constexpr std::string_view kAskCountMsg = "guild_gift_ask_count";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onCleanup() override { rows_.clear(); }

    // Redraws the counters and the ask rows.
    void refresh();
    void tapNeed();
    void tapRecord();
    // The gift rules for the ask, then the confirmation.
    void tapGift(const Value& askKey);
    // Sends the gift (the confirmation's yes).
    void give(const Value& askKey);
    // The ask rows in their order, and the row of a key (null when none).
    const std::vector<guild_gift::Ask>& shownAsks() const { return asks_; }
    engine::Widget* rowOf(const Value& askKey) const;

private:
    void fillRow(engine::Widget& row, const guild_gift::Ask& ask);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnNeed_ = nullptr;
    engine::Button* btnRecord_ = nullptr;
    engine::Text* labGiftTimes_ = nullptr;
    engine::Text* labAskTimes_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::map<std::string, Ref<engine::Widget>> rows_;
    std::vector<guild_gift::Ask> asks_;
};

class GuildGLPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildGLPanel> RESOURCE_FILENAME{"ui_guild_zengyu_jilu"};
    static constexpr std::string_view kViewName = "city.guild.guild_gift_log";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    const std::vector<guild_gift::LogEntry>& entries() const { return entries_; }

private:
    void layoutRow(engine::Widget& row);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::vector<guild_gift::LogEntry> entries_;
};

class GuildGiftSelectView final : public ViewBase {
public:
    static constexpr ResourceFile<GuildGiftSelectView> RESOURCE_FILENAME{"ui_select_heros"};
    static constexpr std::string_view kViewName = "city.guild.guild_gift_select";
    static constexpr std::string_view kAskFor = "guildGive/askFor";

    void bindNodes() override;
    void onCreate(Args args) override;

    // Tab 0 all, 1 front, 2 middle, 3 rear.
    void chooseTab(int pos);
    void tapCandidate(const guild_gift::Candidate& c);
    const std::vector<guild_gift::Candidate>& shown() const { return shown_; }
    int tabShown() const { return tab_; }

private:
    void buildCandidates();

    engine::Button* btnEnd_ = nullptr;
    std::vector<engine::Button*> tabs_;
    engine::ScrollView* grid_ = nullptr;
    engine::Widget* template_ = nullptr;
    std::vector<engine::Node*> hidden_;
    std::vector<guild_gift::Candidate> all_;
    std::vector<guild_gift::Candidate> shown_;
    int tab_ = 0;
};
