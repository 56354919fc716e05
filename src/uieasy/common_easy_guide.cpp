/*
 * Decides which newbie guides and stories may start, enters battle replays, and answers small
 * lookups such as random names and wash qualities. The game is reached through callbacks of
 * host(), which may be unset; they are tested before use and have a fallback, as does a missing
 * alterConfigs. An automatic guide goes from guidesAt through checkGuide to startGuide. For a
 * story, checkJuqing uses checkNewDungeon to find a talk id without starting anything, and the
 * caller then passes that id to startJuqing. addGuideStoryMembers makes these functions callable
 * from scripts.
 */
#include "uieasy/common_easy_guide.h"

#include <algorithm>
#include <string_view>

#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/host.h"
#include "uieasy/local_settings.h"
#include "uieasy/member_args.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "common_easy";
constexpr std::string_view kTag = "[uieasy]";
// When this id is in the finished set, guideFinished treats every guide as finished.
constexpr int64_t kAllGuidesDone = 1234567;
constexpr std::string_view kVersionChanged = "lab_zhanbao_version_change";
// A replay whose record the battle refuses: the text of a reply the game does not understand.
constexpr std::string_view kReplayRefused = "net_server_error_-9999";
constexpr int kReplayBudget = 100;
constexpr double kReplayMinSeconds = 2;
// The quality getWeaponWashAttrQuality reports when no row settles it.
constexpr int64_t kDefaultWashQuality = 2;
// Upper end of the second draw in namePart.
constexpr int64_t kNameRowsFallback = 100;

bool guidesOn() {
    return gBuildSettings.GUIDE_OPEN;
}

// Without the callback the set is nil, so the guide counts as not finished.
bool guideFinished(const Value& guideId) {
    const Value done = host().finishedGuides ? host().finishedGuides() : Value();
    return idSetHas(done, Value(kAllGuidesDone)) || idSetHas(done, guideId);
}

Value guidesAt(int64_t checkPointType) {
    if (!alterConfigs) return Value();
    return alterConfigs->newbie_guide.get(Value(checkPointType));
}

int64_t openChapterField(const char* field) {
    const Value vars = host().gvars ? host().gvars() : Value();
    // A missing variable counts as 0, so checkNewDungeon then sees every chapter above 0 as a
    // later one.
    return static_cast<int64_t>(vars.getNumber(field, 0));
}

// field of a random row from 1 to max, else of a random row from 1 to 100.
std::string namePart(const char* field, int64_t max) {
    Random& random = generalRandom();
    // A max below 1 is raised to 1 so that the range stays valid.
    const Value row = tsv::dataRow("name", Value(random.nextInt(1, std::max<int64_t>(1, max))));
    Value part = row.get(field);
    if (!part.isString()) {
        part = tsv::dataRow("name", Value(random.nextInt(1, kNameRowsFallback))).get(field);
    }
    // If the second draw has no text either, the part is empty and the name is made of the other
    // part alone.
    return part.isString() ? std::string(part.asString()) : std::string();
}

}  // namespace

bool idSetHas(const Value& set, const Value& id) {
    if (!set.isTable() || !id.isNumber()) return false;
    // The set arrives as a list of ids or as a map keyed by them.
    const bool list = set.asTable().isSequence() && set.get(1).isNumber();
    bool found = false;
    set.asTable().forEach([&](const Value& key, const Value& value) {
        const Value& member = list ? value : key;
        if (member.isNumber() && member.asNumber() == id.asNumber()) found = true;
    });
    return found;
}

// Three answers: nothing when guides are switched off, false when the guide is finished or cannot
// be checked, otherwise the host's verdict. isTest skips the switch and the finished test but not
// the host's condition.
std::optional<bool> checkGuide(const Value& guideId, const Value& params) {
    if (!params.get("isTest").truthy()) {
        if (!guidesOn()) return std::nullopt;
        if (guideFinished(guideId)) return false;
    }
    if (!host().checkGuideCondition) return false;
    return host().checkGuideCondition(guideId, params);
}

void startGuide(const Value& guideId) {
    if (host().showGuide) host().showGuide(guideId);
}

// Collects first and starts afterwards, so a guide that starts cannot influence the checks of
// those behind it. The switch is tested here regardless of isTest.
std::optional<bool> checkAutoGuide(int64_t checkPointType, const Value& params, AllGuides all) {
    if (!guidesOn()) return std::nullopt;
    std::vector<Value> allowed;
    if (const ::Table* ids = guidesAt(checkPointType).tablePtr()) {
        ids->forEachIndex([&](int64_t, const Value& id) {
            // The walk has no early exit, so later ids are skipped here. If 12 and 13 of {11, 12,
            // 13} pass, only 12 starts with No, and both start with Yes.
            if (!allowed.empty() && all == AllGuides::No) return;
            if (checkGuide(id, params).value_or(false)) allowed.push_back(id);
        });
    }
    if (allowed.empty()) return false;
    for (const Value& id : allowed)
        startGuide(id);
    return true;
}

// Answers true or nothing, never false, and starts no guide. The switch is left to checkGuide, so
// isTest still works while guides are off.
std::optional<bool> checkHasDungeonGuide(const Value& params) {
    const Value ids = guidesAt(ui::NEWBIE_GUIDE_CHECK_POINT_TYPE["dungeon"]);
    bool any = false;
    if (const ::Table* list = ids.tablePtr()) {
        list->forEachIndex([&](int64_t, const Value& id) {
            if (!any && checkGuide(id, params).value_or(false)) any = true;
        });
    }
    if (any) return true;
    return std::nullopt;
}

// With open chapter 3 and passed index 4, stage 5 of chapter 3 sets openChapter and newStage, and
// stage 4 sets openChapter only. Any stage of chapter 4 sets laterChapter only, and chapter 2 sets
// nothing.
NewDungeon checkNewDungeon(const Value& chapter, const Value& idx) {
    const int64_t open = openChapterField("openChapter");
    const int64_t passed = openChapterField("openChapterPassIdx");
    const double c = chapter.toNumber();
    NewDungeon d;
    d.openChapter = chapter.isNumber() && c == static_cast<double>(open);
    d.newStage = d.openChapter && idx.isNumber() && idx.asNumber() > static_cast<double>(passed);
    d.laterChapter = chapter.isNumber() && c > static_cast<double>(open);
    return d;
}

// Looks up the talk first and then asks whether the player's progress allows it. It returns the
// talk id or nil and starts nothing.
Value checkJuqing(const Value& triggerType, const Value& chapter, const Value& idx,
                  const Value& round) {
    logf(LogLevel::Info, kTag, "checkJuqing type {} chapter {} idx {} round {}",
         triggerType.describe(), chapter.describe(), idx.describe(), round.describe());
    if (chapter.isNil()) return Value();
    const std::string key = easy::talkTriggerKey(triggerType, chapter, idx, round);
    const Value talkId = alterConfigs ? alterConfigs->talk_trigger.get(Value(key)) : Value();
    if (talkId.isNil()) return Value();
    const NewDungeon d = checkNewDungeon(chapter, idx);
    const int64_t type = static_cast<int64_t>(triggerType.toNumber(-1));
    const auto& T = ui::STORY_TRIGGER_TYPE;
    // Stays false for a trigger type that none of the branches names, so such a talk does not
    // play.
    bool plays = false;
    if (type == T["battleBegin"] || type == T["battleWin"] || type == T["dungeonChosen"] ||
        type == T["battleWinBack"])
        plays = d.newStage;
    else if (type == T["chapterPass"])
        plays = d.openChapter;
    else if (type == T["newChapter"] || type == T["newChapter2"])
        plays = d.laterChapter;
    if (!plays) return Value();
    logf(LogLevel::Info, kTag, "checkJuqing plays {} for {}", talkId.describe(), key);
    return talkId;
}

void startJuqing(const Value& talkId, std::function<void()> done) {
    if (talkId.isNil() || !host().startTalk) {
        if (!talkId.isNil())
            logf(LogLevel::Warn, kTag, "startJuqing: no story panel, talk {} skipped",
                 talkId.describe());
        // The callback runs even when no story is shown, so a caller waiting for the end of the
        // story can go on.
        if (done) done();
        return;
    }
    host().startTalk(talkId, std::move(done));
}

// Goes through its checks in order: record form, version, battle input, calculator. Each failure
// returns before a battle is entered.
void playReplay(const Value& replay) {
    if (!replay.isTable()) {
        logf(LogLevel::Warn, kTag, "playReplay: the replay is no record: {}", replay.describe());
        return;
    }
    // The reply's number conversion may have made a version such as "2" a number.
    const Value recorded = replay.get("version");
    const std::string version = recorded.isNumber() ? numberToText(recorded) : recorded.toString();
    // Versions are compared as text, so "1.0" and "1.0.0" count as different.
    const std::string client = app::VERSION.value_or("1.0.0");
    if (version != client) {
        // Another version may build another battle from the same input: only a developer's
        // desktop plays it anyway.
        if (app::PLATFORM != app::Platform::Windows || !developerAids()) {
            showTip(langtool::getStr(Value(kVersionChanged)));
            return;
        }
        logWarn(kTag, "[Warning] 正在查看版本不一致的战报！！");
    }
    // Another player's client wrote the input: it plays as written or not at all.
    const std::optional<std::string> refused =
        host().refuseBattleInput ? host().refuseBattleInput(replay)
                                 : std::optional<std::string>("no battle input check");
    // A host without the check yields a reason as well, so unchecked input does not get as far as
    // the calculator.
    if (refused) {
        // The exact reason goes to the log only; the player sees a general text.
        logf(LogLevel::Error, kTag, "playReplay: replay {} refused: {}",
             replay.get("battleId").describe(), *refused);
        showTip(langtool::getStr(Value(kReplayRefused)));
        return;
    }
    // The calculator is loaded on first need. Loading may leave it unset, hence the second test.
    if (!calcAttrHelper) easy::loadCalcAttr();
    if (!calcAttrHelper) {
        logWarn(kTag, "playReplay: no attribute calculator");
        return;
    }
    Value battle = calcAttrHelper->getNormalBattleData(replay);
    // Set on the calculated battle data, not on the replay, which is passed along whole as
    // serverFmtData.
    battle.asTable().set("isBattleReplay", Value(true));
    battle.asTable().set("serverFmtData", replay);
    battle.asTable().set("replayInfo", replay.get("serverData"));
    BattleEntry entry;
    entry.battleData = battle;
    entry.budget = kReplayBudget;
    entry.minSeconds = kReplayMinSeconds;
    if (!enterBattle(std::move(entry))) showTip(langtool::getStr(Value(kReplayRefused)));
}

// The two parts are drawn independently, each within the channel's own row limit. A channel
// without name information uses the limits of a default NameInfo.
std::string getRandomName() {
    const std::optional<chan::NameInfo> info =
        chan::getChannelNameInfo(app::CHANNEL.value_or(std::string()));
    const chan::NameInfo n = info.value_or(chan::NameInfo{});
    return namePart("xing", n.xingMax) + namePart("ming", n.mingMax);
}

// Finds the quality whose range holds the value. With ranges 0 to 10, 11 to 20 and 21 to 30 for
// qualities 1 to 3, 15 gives 1 step above the lowest, quality 2, and 35 gives 3. A value below the
// first range or in a gap, such as 20.5, gives the default.
std::pair<Value, int64_t> getWeaponWashAttrQuality(const Value& tableId, const Value& attrId,
                                                   double value) {
    int64_t level = kDefaultWashQuality;
    const Value rows = alterConfigs ? alterConfigs->weapon_wash.get(tableId).get(attrId) : Value();
    const ::Table* byQuality = rows.tablePtr();
    if (!byQuality) return {attrId, level};
    std::vector<std::pair<double, Value>> ordered;
    byQuality->forEach([&](const Value& q, const Value& row) {
        if (q.isNumber() && row.isTable()) ordered.emplace_back(q.asNumber(), row);
    });
    // Both the first match and the use of the last row as the highest depend on this order, which
    // the table walk does not promise.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [quality, row] : ordered) {
        // Both ends are included, so a value on a bound shared by two rows gets the lower quality.
        if (row.getNumber("min", 0) <= value && value <= row.getNumber("max", 0))
            return {attrId, static_cast<int64_t>(quality)};
    }
    if (!ordered.empty() && value >= ordered.back().second.getNumber("max", 0))
        level = static_cast<int64_t>(ordered.back().first);
    return {attrId, level};
}

// Lists direct children only, with the node's own name before and after them as a frame.
void printAllChildren(const engine::Node* node) {
    if (!node) return;
    logInfo(kTag, node->getName());
    for (const Ref<engine::Node>& child : node->getChildren())
        logf(LogLevel::Info, kTag, "  {} ({})", child->getName(), child->typeName());
    logInfo(kTag, node->getName());
}

void addGuideStoryMembers(Table& table) {
    using margs::at;
    // Keeps the third answer visible to scripts: an empty optional becomes nil, which differs from
    // false.
    auto opt = [](std::optional<bool> b) { return b ? Value(*b) : Value(); };
    table.setFunction(kModule, "checkAutoGuide", [opt](Args args) {
        return opt(checkAutoGuide(static_cast<int64_t>(at(args, 0).toNumber()), at(args, 1),
                                  at(args, 2).truthy() ? AllGuides::Yes : AllGuides::No));
    });
    table.setFunction(kModule, "checkGuide",
                      [opt](Args args) { return opt(checkGuide(at(args, 0), at(args, 1))); });
    table.setFunction(kModule, "startGuide", [](Args args) { startGuide(at(args, 0)); });
    table.setFunction(kModule, "checkHasDungeonGuide",
                      [opt](Args args) { return opt(checkHasDungeonGuide(at(args, 0))); });
    table.setFunction(kModule, "checkJuqing", [](Args args) {
        return checkJuqing(at(args, 0), at(args, 1), at(args, 2), at(args, 3));
    });
    table.setFunction(kModule, "checkNewDungeon", [](Args args) {
        const NewDungeon d = checkNewDungeon(at(args, 0), at(args, 1));
        // Scripts read these by position, so the order has to stay new stage, open chapter, later
        // chapter.
        return makeList({d.newStage, d.openChapter, d.laterChapter});
    });
    table.setFunction(kModule, "startJuqing", [](Args args) {
        const Value cb = at(args, 1);
        // The story always gets a callable end handler; a second argument that is no function is
        // ignored when the story ends.
        startJuqing(at(args, 0), [cb] {
            if (cb.isFunction()) cb();
        });
    });
    table.setFunction(kModule, "playReplay", [](Args args) { playReplay(at(args, 0)); });
    table.setFunction(kModule, "syncLocalSettings", [](Args args) {
        const Value s = at(args, 0);
        // A value that is no record counts as none rather than stopping the caller.
        syncLocalSettings(s.isTable() ? s : Value());
    });
    table.setFunction(kModule, "getRandomName", [](Args) { return Value(getRandomName()); });
    table.setFunction(kModule, "getWeaponWashAttrQuality", [](Args args) {
        auto [attr, level] =
            getWeaponWashAttrQuality(at(args, 0), at(args, 1), at(args, 2).toNumber());
        // The pair reaches the script as one list of two elements, the attribute first.
        return makeList({attr, Value(level)});
    });
    table.setFunction(kModule, "printAllChildren",
                      [](Args args) { printAllChildren(margs::node(at(args, 0))); });
}

}  // namespace uieasy
