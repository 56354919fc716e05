/*
 * Answers the screens' questions about the player's guild: member jobs and rights, technology
 * levels and the limits that depend on them, gift counts, icons and the member list. Jobs, levels
 * and limits are read afresh from the host's records and the config tables, while the shown member
 * list comes from one cached server reply. updateGuildData fills that cache asynchronously,
 * getGuildData and getGuildMemberData read it, and resetGuildData empties it. Technology lookups
 * turn a {tree, skill} pair into config rows and current levels and leave the arithmetic to the
 * config module. addGuildEasy publishes the helpers, with absent results turned into nil.
 */
#include "uieasy/guild_easy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/log.h"
#include "config/guild.h"
#include "config/tsv.h"
#include "engine/clipping_node.h"
#include "engine/resource_manifest.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "guild_easy";
constexpr std::string_view kTag = "[guild]";
// Two separate id spaces: the record ids go to the host's guildExInfo through guildRecord, the
// module ids to hostModule.
constexpr int64_t kMembersRecord = 1;
constexpr int64_t kTechRecord = 11;
constexpr int64_t kFlagModule = 3;
constexpr int64_t kSkillModule = 63;
// Used when the matching settings hold no number.
constexpr double kDefaultCoolingHours = 12;
constexpr double kDefaultMaxCount = 20;
constexpr std::string_view kUnknownIcon = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr std::string_view kTechFrame = "guild_yq/keji/keji_icon_jiesuo.astc";

// The `data` part of the latest server reply, nil until one arrives and after a reset. Readers
// test isTable() to tell "not fetched yet" from "fetched but empty".
Value& cache() {
    static Value data;
    return data;
}

// The host may not have set this hook; nil then flows through the lookups, which end in their
// defaults.
Value guildRecord(int64_t id) {
    const ScreenHost& h = screenHost();
    return h.guildExInfo ? h.guildExInfo(id) : Value();
}

Value guildInfoField(std::string_view key) {
    const ScreenHost& h = screenHost();
    return h.guildInfo ? h.guildInfo().get(Value(key)) : Value();
}

// The member record of a player id in guild record 1; nil when the id is not a member's.
Value memberRecord(const Value& playerId) {
    // The key is tried as given first. Only a string that finds nothing is tried again as a
    // number, so "42" also finds a member stored under 42.
    if (playerId.isNil()) return Value();
    const Value members = guildRecord(kMembersRecord);
    if (!members.isTable()) return Value();
    Value m = members.get(playerId);
    if (m.isNil() && playerId.isString())
        if (auto n = margs::dataNumber(playerId)) m = members.get(Value(*n));
    return m.isTable() ? m : Value();
}

// Nothing means the id is no member's; a nil inside the optional means the member's record has no
// job.
std::optional<Value> jobOf(const Value& playerId) {
    const Value m = memberRecord(playerId);
    if (!m.isTable()) return std::nullopt;
    return m.get("job");
}

bool hasJob(const Value& playerId, std::initializer_list<guild::Job> jobs) {
    const std::optional<Value> job = jobOf(playerId);
    // Head has the number 0, so a missing job must be refused here and not default to 0, or a
    // player without one would count as the leader.
    if (!job || !job->isNumber()) return false;
    for (guild::Job j : jobs)
        if (job->toNumber() == static_cast<double>(j)) return true;
    return false;
}

double setting(std::string_view name, double def) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? v.toNumber() : def;
}

// Reads the 1-based {tree, skill} list that guild::pair builds. Further entries are ignored; a
// shorter list or a non-numeric entry gives nothing, which callers turn into their own fallback.
std::optional<guild::Tech> techOf(const Value& pair) {
    if (!pair.isTable() || pair.asTable().size() < 2) return std::nullopt;
    const Value t = pair.get(1), s = pair.get(2);
    if (!t.isNumber() || !s.isNumber()) return std::nullopt;
    return guild::Tech{t.toInt(), s.toInt()};
}

// Gathers what the config module needs to judge a technology. Nothing is cached, so a level change
// in the host's data shows on the next call.
config::TechnologyLevels levelsOf(guild::Tech t) {
    config::TechnologyLevels l;
    l.inGuild = hostInGuild();
    l.treeLevel = guildTreeLevel(t.tree);
    l.skillLevel = guildSkillLevel(t.tree, t.skill);
    return l;
}

// Levels are rounded down to whole numbers: 3.7 counts as 3, and a missing level as 0.
int64_t levelNumber(const Value& v) {
    return v.isNumber() ? static_cast<int64_t>(std::floor(v.toNumber())) : 0;
}

Value buildConfig() {
    Value technology = makeTable();
    // Table callers find a technology by these names and hand its pair back to
    // getGuildTechnologValue or isOpenGuildTechnology, so a renamed key breaks them without a
    // compile error.
    const std::pair<const char*, guild::Tech> named[] = {
        {"GuildStore", guild::GuildStore},
        {"GuildGift", guild::GuildGift},
        {"GuildPersonContribution", guild::GuildPersonContribution},
        {"GuildMaxCount", guild::GuildMaxCount},
        {"GuildTotalContribution", guild::GuildTotalContribution},
        {"GuildTL2GX", guild::GuildTL2GX},
        {"CXFL", guild::CXFL},
        {"LLFL", guild::LLFL},
        {"PTDraw", guild::PTDraw},
        {"SkillPoint", guild::SkillPoint},
        {"BuySkillPoint", guild::BuySkillPoint},
        {"TJHJ", guild::TJHJ},
        {"YYX", guild::YYX},
        {"TLCH", guild::TLCH},
        {"WorldChat", guild::WorldChat},
        {"NormalPVEExp", guild::NormalPVEExp},
        {"ElitePVETimes", guild::ElitePVETimes},
    };
    for (const auto& [name, t] : named)
        technology.set(Value(name), guild::pair(t));
    return makeMap({
        {"AskGiftTimesId", guild::AskGiftTimesId},
        {"GiftTimesId", guild::GiftTimesId},
        {"GGMaxChar", guild::GGMaxChar},
        {"GuildCoinId", guild::GuildCoinId},
        {"JunGongId", guild::JunGongId},
        {"WareHouseId", guild::WareHouseId},
        {"WorshipTimesId", guild::WorshipTimesId},
        {"LogType", makeMap({{"Create", 1}, {"Join", 2}, {"Remove", 3}, {"Quit", 4}, {"Job", 5}})},
        {"JobType", makeMap({{"Head", 0}, {"Deputy", 1}, {"Common", 2}})},
        {"GGType", makeMap({{"Inner", 0}, {"Outer", 1}})},
        {"Verify", makeMap({{"Any", 0}, {"Apply", 1}, {"No", 2}})},
        {"TechnologyType", makeMap({{"Manage", 1}, {"Policy", 2}, {"War", 3}})},
        {"Technology", technology},
        {"Worship", makeList({910, 911, 912})},
    });
}

}  // namespace

// The order matters: tree at index 1, skill at index 2, as techOf and the config rows expect.
Value guild::pair(Tech t) {
    return makeList({Value(t.tree), Value(t.skill)});
}

// Built on the first call and kept for the life of the program; it holds constants only, so no
// reload has to refresh it.
const Value& getGuildConfig() {
    static const Value config = buildConfig();
    return config;
}

// Strangers and members without a numeric job count as Common, the rank without leader or admin
// rights. Use isGuildLeader or isOwnAdminRight for permission checks, as they refuse such players
// outright.
int64_t getGuildJob(const Value& playerId) {
    const std::optional<Value> job = jobOf(playerId);
    const int64_t common = static_cast<int64_t>(guild::Job::Common);
    if (!job || !job->isNumber()) return common;
    return job->toInt();
}

std::optional<std::string> getGuildJobName(const Value& job) {
    // A nil job still gets a visible "?", while a value of another type or an unknown number gives
    // no name at all.
    if (job.isNil()) return std::string("?");
    if (!job.isNumber()) return std::nullopt;
    // The cast drops a fraction, so 1.5 is named as job 1, whereas hasJob compares the exact
    // number and would match no job.
    switch (static_cast<int64_t>(job.toNumber())) {
        case static_cast<int64_t>(guild::Job::Head):
            return langtool::getStr("guild_job_name_head");
        case static_cast<int64_t>(guild::Job::Deputy):
            return langtool::getStr("guild_job_name_deputy");
        case static_cast<int64_t>(guild::Job::Common):
            return langtool::getStr("guild_job_name_common");
        default:
            return std::nullopt;
    }
}

bool isGuildLeader(const Value& playerId) {
    return hasJob(playerId, {guild::Job::Head});
}

bool isOwnAdminRight(const Value& playerId) {
    return hasJob(playerId, {guild::Job::Head, guild::Job::Deputy});
}

bool isOwnGuildCKRight(const Value& playerId) {
    return isOwnAdminRight(playerId);
}

Value myPlayerId() {
    return hostPlayer().get("playerId");
}

// Takes the digits after the last underscore: "12_345" gives 345 and "a_b_7" gives 7. A key
// without an underscore, or with nothing after it, gives nothing.
std::optional<int64_t> garrisonCardId(const Value& key) {
    std::string text;
    if (key.isString())
        text = std::string(key.asString());
    else if (key.isIntegral())
        text = std::to_string(key.asInt());
    const size_t at = text.rfind('_');
    if (at == std::string::npos || at + 1 >= text.size()) return std::nullopt;
    const std::string tail = text.substr(at + 1);
    // Accepting digits only rules out signs and spaces, and 18 digits fit in an int64_t whatever
    // their value, so std::stoll below cannot throw.
    if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        tail.size() > 18)
        return std::nullopt;
    return std::stoll(tail);
}

bool canIImpeach() {
    // The setting is in hours and the timers are compared in seconds: 12 hours become 43200.
    const double cooling = setting("GUILD_ACCUSE_COOLING_HOUR", kDefaultCoolingHours) * 3600;
    const Value last = hostModule(kFlagModule).get("accuseEndTimer");
    // Without an earlier timer the full current time counts as elapsed, so the cooldown does not
    // hold the player back. The comparison is strict: with a timer of 1000000 and 43200 seconds of
    // cooling, time 1043200 still gives false and 1043201 gives true.
    const double since = timetool::getTime() - (last.isNumber() ? last.toNumber() : 0);
    return cooling < since;
}

// onDone runs only after a reply that carries data. Outside a guild, without a server link or on a
// reply without data it is never called, so a caller must not wait for it to release a lock or
// close a loading screen.
void updateGuildData(std::function<void()> onDone, bool full) {
    if (!hostInGuild()) return;
    const ScreenHost& h = screenHost();
    const std::string_view name =
        full ? "guild/getGuildClientData" : "guild/getGuildClientMembersShowData";
    if (!h.doServerLogic) {
        logWarn(kTag, formatText("no server link for %s", name));
        return;
    }
    h.doServerLogic(name, {}, [onDone = std::move(onDone)](const Value& reply) {
        const Value data = reply.get("data");
        if (data.isNil()) return;
        // The reply replaces the whole cache, whichever of the two requests it answers; nothing is
        // merged. It is stored before onDone runs, so the callback can already read the new list
        // through getGuildData.
        cache() = data;
        if (onDone) onDone();
    });
}

std::optional<std::vector<std::pair<Value, Value>>> getGuildData() {
    // The first call only starts the short request and returns nothing. No callback is attached,
    // so the caller has to ask again later or call updateGuildData with its own.
    if (!cache().isTable()) {
        updateGuildData({}, false);
        return std::nullopt;
    }
    std::vector<std::pair<Value, Value>> list;
    const Value shown = cache().get("membersShow");
    // A reply without membersShow gives an empty list, not nothing, and sends no new request.
    if (const ::Table* t = shown.tablePtr())
        t->forEach([&](const Value& id, const Value& member) { list.emplace_back(id, member); });
    // Numeric ids come first in numeric order, then the others by their text: 10, "a", 2 becomes
    // 2, 10, "a". Splitting by kind first keeps the comparison consistent, which std::sort
    // requires.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const bool an = a.first.isNumber(), bn = b.first.isNumber();
        if (an != bn) return an;
        if (an) return a.first.toNumber() < b.first.toNumber();
        return a.first.toString() < b.first.toString();
    });
    return list;
}

Value getGuildMemberData(const Value& playerId) {
    // The result has three forms: false when the id is nil or no data was fetched, nil when the
    // data has no such member, otherwise the member's entry. Unlike getGuildData, this never sends
    // a request.
    if (playerId.isNil() || !cache().isTable()) return Value(false);
    const Value shown = cache().get("membersShow");
    if (!shown.isTable()) return Value();
    Value m = shown.get(playerId);
    if (m.isNil() && playerId.isString())
        if (auto n = margs::dataNumber(playerId)) m = shown.get(Value(*n));
    return m;
}

// The reference stays bound to the cache itself, so what it shows changes with the next reply or
// reset.
const Value& guildClientData() {
    return cache();
}

void resetGuildData() {
    cache() = Value();
}

GuildIconOptions guildIconOptions(const Value& options) {
    GuildIconOptions o;
    o.iconScale = options.getNumber("iconScale", 1);
    // A tag or clipping picture of the wrong type is passed over, which leaves the default of
    // GuildIconOptions in place.
    if (options.get("renderTag").isNumber()) o.renderTag = options.getInt("renderTag");
    if (options.get("clippingRes").isString()) o.clippingRes = options.getString("clippingRes");
    return o;
}

Ref<engine::Node> crateGuildIcon(const Value& avatarId, const GuildIconOptions& options) {
    if (avatarId.isNil()) return nullptr;
    const Value row = tsv::commonRow("guild_icon", avatarId);
    // The unknown-avatar picture stays in use when the id has no row, the row has no name, or the
    // named picture is not in the resource manifest.
    std::string path(kUnknownIcon);
    if (row.isTable() && row.get("name").isString()) {
        const std::string named = formatText("res/img/skill_icon/%s.astc", row.getString("name"));
        if (engine::ResourceManifest::instance().hasPicture(named)) path = named;
    }
    Ref<engine::ImageView> icon = parts::pictureImage(path);
    icon->setScale(options.iconScale);
    if (options.renderTag) parts::setRenderTag(*icon, options.renderTag, 1);
    if (options.clippingRes.empty()) return icon;
    // The clipping picture becomes the stencil, and the caller receives the clipping node with the
    // icon inside it. iconScale was set on the icon alone, so the stencil keeps its own size. The
    // icon can be found under the name "clipping" in this case only.
    Ref<engine::ClippingNode> clip =
        engine::ClippingNode::create(engine::Sprite::create(options.clippingRes));
    clip->setAlphaThreshold(0.5);
    icon->setName("clipping");
    clip->addChild(icon);
    return clip;
}

// ---- Technology ------------------------------------------------------------------------------

int64_t guildTreeLevel(int64_t tree) {
    return levelNumber(guildRecord(kTechRecord).get("level").get(Value(tree)));
}

int64_t guildSkillLevel(int64_t tree, int64_t skill) {
    Value levels;
    // Manage levels belong to the guild and come from its technology record, while Policy and War
    // levels come from module 63, keyed by tree number. For any other tree `levels` stays nil and
    // the result is 0.
    if (tree == static_cast<int64_t>(guild::TechnologyTree::Manage))
        levels = guildRecord(kTechRecord).get("skillLevel").get(Value(1));
    else if (tree == static_cast<int64_t>(guild::TechnologyTree::Policy) ||
             tree == static_cast<int64_t>(guild::TechnologyTree::War))
        levels = hostModule(kSkillModule).get("skillLevel").get(Value(tree));
    return levelNumber(levels.get(Value(skill)));
}

// Gives nil while the config tables are not loaded; the callers pass that on to the config module
// as absent rows.
Value guildSkillRows(int64_t tree, int64_t skill) {
    if (!alterConfigs) return Value();
    return alterConfigs->guild_keji_item.get(Value(tree)).get(Value(skill));
}

Value guildTreeRows(int64_t tree) {
    if (!alterConfigs) return Value();
    return alterConfigs->guild_keji_exp.get(Value(tree));
}

double getGuildTechnologValue(const Value& pair, std::optional<double> base) {
    const std::optional<guild::Tech> t = techOf(pair);
    // A malformed pair leaves the base value unchanged, or gives 0 without one, so callers always
    // get a number.
    if (!t) return base.value_or(0);
    return config::technologyValue(pair, guildSkillRows(t->tree, t->skill), levelsOf(*t), base);
}

// Goes through the pair form so that both overloads share one calculation.
double getGuildTechnologValue(guild::Tech t, std::optional<double> base) {
    return getGuildTechnologValue(guild::pair(t), base);
}

std::optional<bool> isOpenGuildTechnology(const Value& pair) {
    const std::optional<guild::Tech> t = techOf(pair);
    // A malformed pair gives nothing, which is distinct from false for a technology that is
    // closed.
    if (!t) return std::nullopt;
    return config::technologyOpen(pair, guildSkillRows(t->tree, t->skill), levelsOf(*t));
}

bool isSameGuildTechnology(const Value& a, const Value& b) {
    // Stricter than techOf: both lists must have exactly two entries, so {1, 2} and {1, 2, 0} are
    // not the same.
    if (!a.isTable() || !b.isTable() || a.asTable().size() != 2 || b.asTable().size() != 2)
        return false;
    return a.get(1) == b.get(1) && a.get(2) == b.get(2);
}

// This and the next wrappers pass no base value. They take no arguments because addGuildEasy lists
// them as plain `double (*)()` pointers; one that needs an argument must be registered on its own,
// like getGuildNormalPVEExpAdd.
double getGuildAddStamina() {
    return getGuildTechnologValue(guild::TLCH);
}
double getGuildPTDrawTimes() {
    return getGuildTechnologValue(guild::PTDraw);
}
double getGuildSkillPointAdd() {
    return getGuildTechnologValue(guild::SkillPoint);
}
double getGuildBuySkillPointAdd() {
    return getGuildTechnologValue(guild::BuySkillPoint);
}
double getGuildElitePVETimesAdd() {
    return getGuildTechnologValue(guild::ElitePVETimes);
}
double getGuildWorldChatAdd() {
    return getGuildTechnologValue(guild::WorldChat);
}
double getGuildLunchTLAdd() {
    return getGuildTechnologValue(guild::YYX);
}
double getGuildNormalPVEExpAdd(double base) {
    return getGuildTechnologValue(guild::NormalPVEExp, base);
}

// Each level above the first adds one step, and an absent level counts as level 1. With base 20,
// step 2, level 5 and extra 3 the result is 20 + 2 * 4 + 3 = 31.
double getGuildMaxCount(std::optional<double> level, double extra) {
    const Value base = easy::settingInForce("GUILD_BASE_PLAYER_NUM");
    const Value step = easy::settingInForce("GUILD_LVUP_PLAYER_NUM");
    // If either setting is missing the result is a flat 20, and both level and extra are ignored.
    if (!base.isNumber() || !step.isNumber()) return kDefaultMaxCount;
    const double above = level ? *level - 1 : 0;
    return base.toNumber() + step.toNumber() * above + extra;
}

double getMyGuildMaxCount() {
    const Value level = guildInfoField("level");
    return getGuildMaxCount(
        level.isNumber() ? std::optional<double>(level.toNumber()) : std::nullopt,
        getGuildTechnologValue(guild::GuildMaxCount));
}

double getGuildGXMax() {
    const Value level = guildInfoField("level");
    // Without a known guild level the row of level 1 is used.
    const Value row = tsv::commonRow("guild_levelup", Value(level.isNumber() ? level.toInt() : 1));
    return row.getNumber("maxCtbt", 0) + getGuildTechnologValue(guild::GuildTotalContribution);
}

// The daily limit goes in as the base, so the technology's own rule decides how the two combine.
// getGuildGXMax differs: there the technology's value is simply added to the table's limit.
double getGuildMemberGXMaxToday() {
    return getGuildTechnologValue(guild::GuildPersonContribution,
                                  setting("GUILD_DAILY_PLAYER_CTBT", 0));
}

double getGuildTL2GXLimit() {
    return getGuildTechnologValue(guild::GuildTL2GX, setting("COST_PVE_STAMINA_ADD_CTBT", 0));
}

GiftTimes getGuildGiftTimes() {
    GiftTimes g;
    g.total =
        getFunctionTimesData(Value(guild::GiftTimesId)) + getGuildTechnologValue(guild::GuildGift);
    // Uses are counted per player in the modules data. With 3 gifts from the function, 2 from the
    // technology and 1 used, total is 5 and left is 4. left is not clamped, so more uses than the
    // total make it negative.
    const Value used = getModelModulesData(Value(40), Value(guild::GiftTimesId), Value(1));
    g.left = g.total - (used.isNumber() ? used.toNumber() : 0);
    return g;
}

Ref<engine::Sprite> createGuildTechnologyFuncIcon(const Value& icon) {
    Ref<engine::Sprite> frame = engine::Sprite::createOrPlaceholder(kTechFrame);
    // With cascading on, fading the frame fades the icon inside it too.
    frame->setCascadeOpacity(engine::Cascade::On);
    Ref<engine::Sprite> image = engine::Sprite::createOrPlaceholder(
        formatText("res/img/%s.astc", icon.isNil() ? std::string() : icon.toString()));
    const engine::Size size = frame->getContentSize();
    image->setPosition(size.width / 2, size.height / 2);
    frame->addChild(image);
    return frame;
}

// ---- Table -----------------------------------------------------------------------------------

void addGuildEasy(Table& table) {
    // Turns an argument that is no number into "not given". The functions below capture it by copy
    // because they run long after this one has returned.
    auto num = [](const Value& v) -> std::optional<double> {
        return v.isNumber() ? std::optional<double>(v.toNumber()) : std::nullopt;
    };
    table.setFunction(kModule, "getGuildConfig", [](Args) { return getGuildConfig(); });
    table.setFunction(kModule, "getGuildJob",
                      [](Args a) { return Value(getGuildJob(margs::at(a, 0))); });
    table.setFunction(kModule, "getGuildJobName", [](Args a) {
        const auto name = getGuildJobName(margs::at(a, 0));
        return name ? Value(*name) : Value();
    });
    table.setFunction(kModule, "isGuildLeader",
                      [](Args a) { return Value(isGuildLeader(margs::at(a, 0))); });
    table.setFunction(kModule, "isOwnAdminRight",
                      [](Args a) { return Value(isOwnAdminRight(margs::at(a, 0))); });
    table.setFunction(kModule, "isOwnGuildCKRight",
                      [](Args a) { return Value(isOwnGuildCKRight(margs::at(a, 0))); });
    table.setFunction(kModule, "canIImpeach", [](Args) { return Value(canIImpeach()); });
    // (onDone, full)
    table.setFunction(kModule, "updateGuildData", [](Args a) {
        const Value done = margs::at(a, 0);
        updateGuildData(
            [done] {
                // A missing or non-function callback is allowed; the request is then sent just to
                // refresh the cache.
                if (done.isFunction()) done.call({});
            },
            margs::at(a, 1).truthy());
    });
    table.setFunction(kModule, "getGuildData", [](Args) {
        const auto list = getGuildData();
        if (!list) return Value();
        Value out = makeTable();
        // The members go out as a list of {id, member} pairs, since a table keyed by id would lose
        // the sorted order.
        for (const auto& [id, member] : *list)
            out.tablePtr()->append(makeList({id, member}));
        return out;
    });
    table.setFunction(kModule, "getGuildMemberData",
                      [](Args a) { return getGuildMemberData(margs::at(a, 0)); });
    table.setFunction(kModule, "crateGuildIcon", [](Args a) {
        return Value::object(crateGuildIcon(margs::at(a, 0), guildIconOptions(margs::at(a, 1))));
    });
    table.setFunction(kModule, "getGuildTechnologValue", [num](Args a) {
        return Value(getGuildTechnologValue(margs::at(a, 0), num(margs::at(a, 1))));
    });
    table.setFunction(kModule, "isOpenGuildTechnology", [](Args a) {
        // Nil tells the caller that the pair was malformed, false that the technology is closed.
        const auto open = isOpenGuildTechnology(margs::at(a, 0));
        return open ? Value(*open) : Value();
    });
    table.setFunction(kModule, "isSameGuildTechnology", [](Args a) {
        return Value(isSameGuildTechnology(margs::at(a, 0), margs::at(a, 1)));
    });
    const std::pair<const char*, double (*)()> wrappers[] = {
        {"getGuildAddStamina", getGuildAddStamina},
        {"getGuildPTDrawTimes", getGuildPTDrawTimes},
        {"getGuildSkillPointAdd", getGuildSkillPointAdd},
        {"getGuildBuySkillPointAdd", getGuildBuySkillPointAdd},
        {"getGuildElitePVETimesAdd", getGuildElitePVETimesAdd},
        {"getGuildWorldChatAdd", getGuildWorldChatAdd},
        {"getGuildLunchTLAdd", getGuildLunchTLAdd},
        {"getMyGuildMaxCount", getMyGuildMaxCount},
        {"getGuildGXMax", getGuildGXMax},
        {"getGuildMemberGXMaxToday", getGuildMemberGXMaxToday},
        {"getGuildTL2GXLimit", getGuildTL2GXLimit},
    };
    // Each function keeps its own copy of the pointer, so nothing refers to the local array once
    // registration is over.
    for (const auto& [name, fn] : wrappers)
        table.setFunction(kModule, name, [fn](Args) { return Value(fn()); });
    table.setFunction(kModule, "getGuildNormalPVEExpAdd", [](Args a) {
        return Value(getGuildNormalPVEExpAdd(margs::dataNumber(margs::at(a, 0), 0)));
    });
    table.setFunction(kModule, "getGuildMaxCount", [num](Args a) {
        // An absent level stays absent and counts as level 1, while an absent extra becomes 0.
        return Value(getGuildMaxCount(num(margs::at(a, 0)), num(margs::at(a, 1)).value_or(0)));
    });
    table.setFunction(kModule, "getGuildGiftTimes", [](Args) {
        const GiftTimes g = getGuildGiftTimes();
        // The order is left first, then total.
        return makeList({g.left, g.total});
    });
    table.setFunction(kModule, "createGuildTechnologyFuncIcon", [](Args a) {
        return Value::object(createGuildTechnologyFuncIcon(margs::at(a, 0)));
    });
}

}  // namespace uieasy
