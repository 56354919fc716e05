#pragma once
// The guild treasure box. GuildTBPanel ("city.guild.guild_treasure_box", layout
// "ui_guild_treasure_box"): five boxes with the count the guild has left (guild record 7), a
// receive button that spends military exploit on "guildBox/open", a highlight that circles the
// boxes and stops on the one won, the won items thrown out of it to be picked up, and the log
// of who received which box.
//
// The highlight runs on the frame clock: every step due within a frame is made, so its end
// does not drift with the frame rate. Thrown items that are not picked up are shown together
// once the panel closes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

namespace guild_box {

inline constexpr int kBoxCount = 5;
inline constexpr int64_t kFirstBoxId = 60001;
inline constexpr int64_t kMilitaryExploit = 10026;
inline constexpr int64_t kBoxRecord = 7;
inline constexpr int64_t kLogRecord = 9;
inline constexpr int64_t kLogType = 2;
inline constexpr int64_t kDefaultPrice = 100;

// The place (1 to 5) of a box item id among the boxes; nothing for any other value.
std::optional<int> boxPlace(const Value& boxId);
// The box (1 to 5) that step i (from 1) of a highlight lights.
int litBox(int step);
// The seconds after the start at which each step of a highlight that stops on box place k is
// made: 4 x 5 + k steps.
std::vector<double> stepTimes(int place);
// The count text of the box at that place: "sm_unlimited" for the first, the record's count
// (0 when absent) for the others.
std::string remainingText(int place, const Value& boxRecord);

// One row of the receive log, newest first: an entry, or a date row showing the date of time.
struct LogRow {
    bool dateRow = false;
    int64_t time = 0;
    Value entry;
};
// The log of a reply's entries: the records with a numeric `logTimer`, newest first, a date
// row of now above them when the newest is older than now and of another device-zone day, and
// between neighbours of different days a date row of the newer one. dropped counts the values
// left out.
std::vector<LogRow> buildLog(const Value& entries, int64_t now, int* dropped = nullptr);
// "%H:%M" and "%Y-%m-%d" in the device zone.
std::string logClock(int64_t time);
std::string logDate(int64_t time);
// The text key of the box's quality and that quality (1 when the row has none); nothing when
// the id has no item row or the quality has no text.
struct QualityText {
    std::string key;
    int64_t quality = 1;
};
std::optional<QualityText> qualityText(const Value& boxId);

// The two landing points of an item thrown from start in the reward layer.
struct ThrowPath {
    engine::Vec2 first;
    engine::Vec2 second;
};
inline constexpr double kLowY1 = 0, kHighY1 = 480;
inline constexpr double kLowY2 = -200, kHighY2 = -50;
ThrowPath throwPath(engine::Vec2 start, Random& random);

// The items of a reply's reward added into sum (item id -> count).
void addRewards(Value& sum, const Value& itemId, const Value& count);

}  // namespace guild_box

class GuildTBPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildTBPanel> RESOURCE_FILENAME{"ui_guild_treasure_box"};
    static constexpr std::string_view kViewName = "city.guild.guild_treasure_box";
    static constexpr std::string_view kOpen = "guildBox/open";
    static constexpr std::string_view kLog = "guildFunctionLog/getFunctionLog";
    static constexpr std::string_view kHelpPage = "5000";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;
    // Shows the items still lying on the panel in one award display once it is gone.
    void onClose() override;

    // The receive button: the price checked, then "guildBox/open".
    void receive();
    // The highlight of a reply's data; nothing for a box that is not one of the five or data
    // without `reward`.
    void play(const Value& data);
    bool playing() const { return nextStep_ < steps_.size(); }
    // The box whose highlight frame shows, 0 for none.
    int litBoxShown() const;
    // The items lying on the panel, in the order they were thrown.
    std::vector<engine::Widget*> thrownItems() const;
    // Picks a thrown item up: it goes and its award display shows.
    void pickUp(engine::Widget& item);
    const std::vector<guild_box::LogRow>& logRows() const { return log_; }

private:
    struct Box {
        engine::Node* root = nullptr;
        engine::Node* icon = nullptr;
        engine::Node* highlight = nullptr;
        engine::Text* remaining = nullptr;
    };
    struct Thrown {
        WeakRef<engine::Widget> node;
        Value itemId;
        Value count;
    };
    void drawBoxes();
    void drawExploit();
    void fetchLog();
    void drawLog(const Value& entries);
    void light(int box);
    void finishHighlight();
    void throwRewards(int place);

    std::vector<Box> boxes_;
    engine::Node* nodeExploit_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Button* btnReceive_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::ListView* listLog_ = nullptr;
    engine::Widget* logItem_ = nullptr;
    engine::Node* noReceiver_ = nullptr;
    engine::Node* rewardLayer_ = nullptr;
    engine::Widget* blocker_ = nullptr;

    std::vector<double> steps_;
    size_t nextStep_ = 0;
    double elapsed_ = 0;
    int wonPlace_ = 0;
    Value wonReward_;
    std::vector<Thrown> thrown_;
    std::vector<guild_box::LogRow> log_;
};
