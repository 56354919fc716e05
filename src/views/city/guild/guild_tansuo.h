/*
 * Declares four views over one body of exploration data: each view keeps its widgets and the data
 * it draws, while the task, slot and candidate types come from guild_tansuo_rules.h. Areas and
 * slots are counted from 1 in the methods but stored in arrays that start at 0. Request and
 * message names are constants of the view they belong to. The overview of areas leads to one task,
 * whose slots are filled through the hero choice, which hands back a card id and, for a borrowed
 * hero, a garrison key.
 */
#pragma once
// The guild exploration. GuildTansuo ("city.guild.guild_tansuo", layout "ui_guild_tansuo"): the
// four task areas of record 64 at their kept places, their countdowns, the reset countdown and
// the help list button. GuildTansuoRenwu ("city.guild.guild_tansuo_renwu", layout
// "ui_guild_tansuo_item"), init(area, task array): the task, its slots and rewards, the start
// and the help request. GuildTansuoSelect ("city.guild.guild_tansuo_select", layout
// "ui_select_heros"), init(slot, garrison mark, quality, combo, choices): the heroes that fit one
// slot. GuildTansuoYuanzhu ("city.guild.guild_tansuo_yuanzhu", layout
// "ui_guild_tansuo_yuanzhu"), init(help reply data): the other members' tasks to help.

#include <array>
#include <cstdint>
#include <vector>

#include "mvc/view_base.h"
#include "views/city/guild/guild_tansuo_rules.h"

namespace engine {
// Forward declarations are enough because the views hold these types only through pointers or Ref;
// a source file that calls their methods needs the full headers.
class Button;
class ImageView;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class GuildTansuo final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTansuo> RESOURCE_FILENAME{"ui_guild_tansuo"};
    static constexpr std::string_view kViewName = "city.guild.guild_tansuo";
    static constexpr std::string_view kGetClientData = "guildExploration/getClientData";
    static constexpr std::string_view kRetreat = "guildExploration/retreat";
    static constexpr std::string_view kHelpList = "guildExploration/getGuildAllPlayerExploration";
    static constexpr std::string_view kChangeMsg = "msgGuildTansuoChange";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // Re-reads record 64 and draws the four areas.
    void refresh();
    void tapTask(int area);
    void tapHelpList();
    // The area must lie between 1 and kAreas: area 1 reads tasks_[0]. The result refers to the
    // view's own array, so it must not outlive the view.
    const guild_tansuo::Task& task(int area) const { return tasks_[area - 1]; }
    // The seconds the reset countdown shows.
    int64_t refreshLeft() const { return refreshAt_ - nowSeconds(); }

private:
    // The nodes of one area, null until they are bound. They are plain pointers, so keeping them
    // here does not keep the nodes alive.
    struct Area {
        engine::Node* root = nullptr;
        engine::Button* btn = nullptr;
        engine::Node* time = nullptr;
        engine::Text* timeText = nullptr;
        engine::ImageView* over = nullptr;
        engine::Node* head = nullptr;
        guild_tansuo::Place base;
    };
    static int64_t nowSeconds();
    void draw(int area);
    void showAreaTime(int area);
    void startRefreshCountdown();
    void showRefreshTime();

    std::array<Area, guild_tansuo::kAreas> areas_{};
    // Entry area - 1 holds the task of that area, in step with areas_. An area without a task
    // still has an entry, which stateOf() reports as None.
    std::array<guild_tansuo::Task, guild_tansuo::kAreas> tasks_{};
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnHelp_ = nullptr;
    engine::Text* labRefresh_ = nullptr;
    // A moment in seconds on the clock of nowSeconds(). refreshLeft() subtracts without a lower
    // limit, so it falls to 0 at this moment and goes negative afterwards; clockText() in the
    // rules shows a negative value as zero.
    int64_t refreshAt_ = 0;
};

class GuildTansuoRenwu final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTansuoRenwu> RESOURCE_FILENAME{"ui_guild_tansuo_item"};
    static constexpr std::string_view kViewName = "city.guild.guild_tansuo_renwu";
    static constexpr std::string_view kStart = "guildExploration/start";
    static constexpr std::string_view kNeedHelp = "guildExploration/iNeedHelpCamp";
    static constexpr std::string_view kSelectMsg = "MsgTansuoSelectCardId";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void tapSlot(int slot);
    void start();
    void askHelp();
    // The choice of a slot (1 to 4) from the hero choice.
    void choose(int slot, const Value& cardId, const Value& garrisonKey);
    // The slot must lie between 1 and kSlots, so slot 4 reads chosen_[3].
    const Value& chosen(int slot) const { return chosen_[static_cast<size_t>(slot - 1)]; }
    const Value& garrisonKey() const { return garrisonKey_; }
    const std::array<guild_tansuo::Slot, guild_tansuo::kSlots>& slots() const { return slots_; }

private:
    struct SlotNodes {
        engine::Widget* root = nullptr;
        engine::ImageView* frame = nullptr;
        engine::ImageView* combo = nullptr;
        engine::Node* marks = nullptr;
        engine::Node* head = nullptr;
    };
    void drawSlot(int slot);
    void drawRewards();
    Value choices() const;

    std::array<SlotNodes, guild_tansuo::kSlots> slotNodes_{};
    // slotNodes_, slots_ and chosen_ share one index, slot number minus one: what a slot asks for,
    // who fills it and where it is drawn must stay at the same position.
    std::array<guild_tansuo::Slot, guild_tansuo::kSlots> slots_{};
    std::array<Value, guild_tansuo::kSlots> chosen_{};
    // There is one key for the whole view, not one per slot as in chosen_, so it can name only one
    // borrowed hero at a time.
    Value garrisonKey_;
    engine::Text* labTitle_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labNandu_ = nullptr;
    engine::Text* labTime_ = nullptr;
    engine::Node* smZjRole_ = nullptr;
    engine::Node* nodeRewards_ = nullptr;
    engine::Button* btnQiuzhu_ = nullptr;
    engine::Button* btnJieshou_ = nullptr;
    int area_ = 1;
    // The view holds its own Task, so replacing an entry in GuildTansuo::tasks_ does not replace
    // this one.
    guild_tansuo::Task task_;
};

class GuildTansuoSelect final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTansuoSelect> RESOURCE_FILENAME{"ui_select_heros"};
    static constexpr std::string_view kViewName = "city.guild.guild_tansuo_select";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // Redraws the candidate list.
    void refreshList();
    void tapCandidate(size_t index);
    // This refers to the view's own vector; a caller that needs a candidate after the list changes
    // must copy it.
    const std::vector<guild_tansuo::Candidate>& candidates() const { return candidates_; }

private:
    void pick(const guild_tansuo::Candidate& c);

    engine::Widget* btnEnd_ = nullptr;
    engine::Widget* lblTopTip_ = nullptr;
    engine::Widget* btnTeamEnd_ = nullptr;
    std::array<engine::Widget*, 3> posTabs_{};
    engine::Widget* btnAll_ = nullptr;
    engine::Widget* btnZhujun_ = nullptr;
    engine::Widget* btnYushe_ = nullptr;
    engine::Node* panelBottom_ = nullptr;
    engine::Node* panelTeam_ = nullptr;
    engine::ScrollView* grid_ = nullptr;
    engine::Widget* cellModel_ = nullptr;
    std::vector<guild_tansuo::Candidate> candidates_;
    std::vector<Ref<engine::Widget>> cells_;
    int slot_ = 1;
    bool garrison_ = false;
    // Quality is a lower limit and combo an exact match in the candidate rules: a slot asking for
    // quality 3 accepts 3 and 4 but not 2.
    int64_t quality_ = 0;
    int64_t combo_ = 0;
    Value choices_;
    bool picked_ = false;
};

class GuildTansuoYuanzhu final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTansuoYuanzhu> RESOURCE_FILENAME{"ui_guild_tansuo_yuanzhu"};
    static constexpr std::string_view kViewName = "city.guild.guild_tansuo_yuanzhu";
    static constexpr std::string_view kHelpOther = "guildExploration/helpOther";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 0; }
    void onCreate(Args args) override;

    void tapHelp(size_t row);
    const std::vector<std::pair<Value, Value>>& entries() const { return entries_; }

private:
    void drawList();

    engine::Text* labTimes_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Widget* rowModel_ = nullptr;
    engine::Node* labEmpty_ = nullptr;
    // Pairs of key and entry table, the form helpEntries() returns. The key is kept beside the
    // entry because the entry alone does not carry it.
    std::vector<std::pair<Value, Value>> entries_;
};
