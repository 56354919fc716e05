/*
 * Turns a battle record into cached nodes and sounds in two phases. Walk first follows cards to
 * skills, skill nodes, fly objects, combos and buffs, and adds the map and the story's extra
 * roles, filling one BattleResources without creating a node. visitBattleResources runs those
 * steps with a frame between them, gives up if one raised an error, then plays a start voice,
 * empties the old sprite group and creates what was gathered. Visited sets in Walk bound the work,
 * and resource names from the skill and buff tables go through confinedRes before they become
 * paths.
 */
#include "views/battle/preload_res.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/texture_cache.h"
#include "mvc/ui_module.h"
#include "settings/build_settings.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_res.h"
#include "views/battle/module/stage.h"

namespace battleview {

namespace {

const mvc::ModuleRegistration<PreloadRes> kRegistration{std::string(PreloadRes::kModuleName)};

constexpr std::string_view kTag = "[preload]";
constexpr int kStoryRowsRead = 999;
// The storyTypeId whose row adds a unit to the field; StoryManager maps the same 8 to addOneRole,
// so both must change together.
constexpr int64_t kStoryAddRole = 8;
constexpr int kNodesPerSkill = 100;
constexpr int kHeroCombos = 16;
constexpr int64_t kFirstMonsterId = 1000;
constexpr int64_t kCombosPerHero = 1000;
constexpr std::array<std::string_view, 4> kWarmUps{"attack", "skill1", "skill2", "skill3"};
constexpr std::string_view kStand = "stand";

std::optional<int64_t> whole(const Value& v) {
    if (!v.isIntegral()) return std::nullopt;
    return v.asInt();
}

// One value, or each member of a list.
template <class F>
void eachOf(const Value& v, F&& f) {
    // A record that is no sequence is handed over whole, so {skillId = 5} reaches f once as a
    // record while {5, 6} reaches it twice.
    if (v.isNil()) return;
    if (const Table* t = v.tablePtr(); t && t->isSequence()) {
        t->forEachIndex([&](int64_t, const Value& item) { f(item); });
        return;
    }
    f(v);
}

// A resource name, or the `res` of a record.
Value resOf(const Value& v) {
    return v.isTable() ? v.get("res") : v;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool fileExists(std::string_view path) {
    return path.ends_with(".skel") ? engine::skeletonExists(path) : engine::contentAvailable(path);
}

// What one run gathers: hero skeleton paths with the number of nodes each (one per card that
// wears it), the other resources (one node each) and the sounds.
struct BattleResources {
    std::map<std::string, int, std::less<>> heroSpines;
    std::set<std::string, std::less<>> resources;
    std::set<std::string, std::less<>> sounds;
    // The card ids of the player's side, wave by wave, units in ascending unit id order.
    std::vector<int64_t> sideOneCards;
};

// The walk over the record and the tables; the visited sets are its own.
class Walk {
public:
    BattleResources out;

    // The id is marked as visited after its row was found, so an absent card is logged at each
    // meeting while a known one is walked once. Two units of card 12 therefore add one node for
    // its body, and cards 12 and 13 sharing a skeleton add two.
    void card(const Value& cardId, int64_t skinId) {
        const std::optional<int64_t> id = whole(cardId);
        if (!id) {
            logf(LogLevel::Warn, kTag, "card id is no whole number: {}", cardId.describe());
            return;
        }
        if (cards_.contains(*id)) return;
        const Value row = battle::config::cardRow(Value(*id));
        if (!row.isTable()) {
            logError(kTag, formatText("[preload][error]: card表中找不到cardId:%s的配置", *id));
            return;
        }
        cards_.insert(*id);
        const Value ani = row.get("cardAni");
        if (std::optional<UnitLook> look = unitLook(ani, ani, skinId)) {
            const UnitSkeletons files = unitSkeletons(*look);
            hero(files.body, "loadCardRes");
            if (files.up) hero(*files.up, "loadCardRes");
            if (files.below) hero(*files.below, "loadCardRes");
            const std::string eff =
                formatText(ui::SPINE_HERO_PATH, look->folder, look->folder + "_eff");
            // The run ends at a hero path that does not exist, so this optional skeleton is
            // counted only when its file is there. Body, up and below are added untested.
            if (engine::skeletonExists(eff)) hero(eff, "loadCardRes");
        }
        const Value skills = uieasy::getCardSkills(Value(*id), Value(skinId));
        eachOf(skills, [&](const Value& skillId) { skill(skillId); });
        // The named combos go first: heroCombos shares combos_ with them and stops at the first id
        // it finds there.
        if (const Value combos = row.get("comboType"); !combos.isNil()) {
            eachOf(combos, [&](const Value& comboId) { combo(comboId); });
            heroCombos(*id, ani);
        }
    }

    // Skills and fly objects name each other: one met inside the walk of another waits in a
    // queue, so the depth of the walk never follows the tables' chains.
    void skill(const Value& skillId) { visitOnce(Pending::Skill, skillId); }
    void flyObj(const Value& flyId) { visitOnce(Pending::FlyObj, flyId); }

    // The id is marked before its row is read, so an id without a row costs one lookup. Reached
    // through visitOnce, so the skills and fly objects it leads to are queued rather than entered.
    void skillNow(const Value& skillId) {
        const std::optional<int64_t> id = whole(skillId);
        if (!id || !skills_.insert(*id).second) return;
        const Value row = tsv::dataRow("skill", Value(*id));
        if (!row.isTable()) return;
        spine(row.get("hitEffectRes"), "loadSkillRes");
        sound(row.get("hitSound"), "loadSkillRes");
        // A skill's nodes carry consecutive ids starting at the skill's own: skill 4000 reads
        // 4000, 4001 and so on, ending at the first gap or after 4099.
        for (int k = 0; k < kNodesPerSkill; ++k) {
            if (!tsv::dataRow("skill_node", Value(*id + k)).isTable()) break;
            node(*id + k);
        }
    }

    void node(int64_t id) {
        if (!nodes_.insert(id).second) return;
        const Value row = tsv::dataRow("skill_node", Value(id));
        if (const Value effect = row.get("viewEffect"); !resOf(effect).isNil()) {
            if (std::optional<std::string> res = confined(resOf(effect), "viewEffect")) {
                add(formatText(contains(*res, ".plist") ? ui::PARTICLE_PATH0 : ui::SPINE_PATH1,
                               *res),
                    "loadSkillNodeRes");
            }
        }
        for (const char* field : {"viewSound", "viewSound2", "viewMusic"})
            sound(row.get(field), "loadSkillNodeRes");
        if (const Value fly = row.get("flyObjId"); !fly.isNil()) flyObj(fly);
        eachOf(row.get("addBuffs"), [&](const Value& buffId) { buff(buffId); });
        // A cast skill is gathered with its nodes, so its effects are ready too.
        const Value cast = row.get("castSkill");
        // castSkill comes in three shapes: 4001, the list {4001, 4002}, or a record whose skillId
        // holds either of these. The record has to be opened first, since eachOf would pass it on
        // whole.
        eachOf(cast.isTable() && !cast.asTable().isSequence() ? cast.get("skillId") : cast,
               [&](const Value& skillId) { skill(skillId); });
    }

    void flyObjNow(const Value& flyId) {
        const std::optional<int64_t> id = whole(flyId);
        if (!id || !flyObjs_.insert(*id).second) return;
        const Value row = tsv::dataRow("skill_flyobj", Value(*id));
        if (const Value ani = row.get("aniRes"); !ani.isNil() && ani.toString() != "useParent") {
            if (std::optional<std::string> res = confined(ani, "aniRes"))
                add(formatText(ui::SPINE_HERO_PATH2, *res), "loadFlyObjRes");
        }
        for (const char* event : {"onCollision", "onCycle", "onOver"}) {
            const Value e = row.get(event);
            if (!e.isTable()) continue;
            if (const Value next = e.get("flyObjId"); !next.isNil()) flyObj(next);
            if (const Value s = e.get("pSkillId"); !s.isNil()) skill(s);
        }
    }

    void combo(const Value& comboId) {
        const std::optional<int64_t> id = whole(comboId);
        if (!id || !combos_.insert(*id).second) return;
        comboRow(tsv::dataRow("skill_combo", Value(*id)), "loadComboRes");
    }

    // The hero's own combo rows: base × 1000 + 0 .. 15, up to the first one met before.
    void heroCombos(int64_t cardId, const Value& cardAni) {
        // Ids below 1000 are their own base, so card 12 covers 12000 to 12015. A monster borrows
        // the base of the hero with the same cardAni: monster 1005 matching handbook keys 7 and 12
        // gets 7 and covers 7000 to 7015. Taking the smallest key keeps the choice independent of
        // the book's iteration order. Without a match the monster's own id stays the base.
        int64_t base = cardId;
        if (cardId >= kFirstMonsterId) {
            if (cardAni.isNil()) return;
            std::optional<int64_t> hero;
            if (const Table* book = tsv::common("card_handbook").tablePtr()) {
                book->forEach([&](const Value& key, const Value& row) {
                    const std::optional<int64_t> k = whole(key);
                    if (k && row.get("cardAni") == cardAni && (!hero || *k < *hero)) hero = k;
                });
            }
            if (hero) base = *hero;
        }
        for (int i = 0; i < kHeroCombos; ++i) {
            const int64_t id = base * kCombosPerHero + i;
            // A met id ends the loop instead of being skipped: if comboType already named 12003,
            // rows 12000 to 12002 are gathered here. A second monster of the same hero returns at
            // the first id.
            if (!combos_.insert(id).second) return;
            comboRow(tsv::dataRow("skill_combo", Value(id)), "heroComboRes");
        }
    }

    void buff(const Value& buffId) {
        const std::optional<int64_t> id = whole(buffId);
        if (!id || !buffs_.insert(*id).second) return;
        const Value row = tsv::dataRow("buff", Value(*id));
        if (const Value text = row.get("textRes"); !text.isNil()) {
            if (std::optional<std::string> res = confined(text, "textRes")) {
                std::string path = formatText(ui::BATTLE_TEXT_PATH, *res);
                // The text picture is optional: a path in out.resources that does not exist would
                // end the run, so it is tested before it is added.
                if (engine::contentAvailable(path)) add(std::move(path), "loadBuffRes");
            }
        }
        spine(row.get("effectRes"), "loadBuffRes");
        spine(row.get("onceEffectRes"), "loadBuffRes");
    }

    // The stage's own paths of the map's layers and decorations.
    void map(const Value& mapId) {
        const Value row = tsv::dataRow("map_info", mapId);
        if (!row.isTable()) return;
        const std::string name =
            mapId.isString() ? std::string(mapId.asString()) : formatText("%s", mapId);
        for (const char* field : {"close", "mid", "long"}) {
            eachEntry(row.get(field), [&](const Value& res) {
                if (std::optional<std::string> path = Stage::groundPath(name, res))
                    add(std::move(*path), "loadMapRes");
            });
        }
        for (const char* field : {"closePendant", "midPendant", "longPendant", "frontPendant"}) {
            eachEntry(row.get(field), [&](const Value& res) {
                if (std::optional<std::string> path = Stage::decorationPath(res))
                    add(std::move(*path), "loadMapRes");
            });
        }
    }

    // The units of a side's waves (nil: none); true when any wave was met.
    bool side(const Value& cards, bool note) {
        // A side with one table as a wave returns true even when its units are unusable, and that
        // keeps roundMonsters from being used in its place.
        const Table* waves = cards.tablePtr();
        if (!waves) {
            if (!cards.isNil())
                logf(LogLevel::Warn, kTag, "cards are no record: {}", cards.describe());
            return false;
        }
        bool any = false;
        waves->forEach([&](const Value&, const Value& wave) {
            const Table* units = wave.tablePtr();
            if (!units) {
                logf(LogLevel::Warn, kTag, "a wave is no record: {}", wave.describe());
                return;
            }
            any = true;
            // Units are sorted as numbers, 2 before 10, because their order decides which start
            // voice plays. Keys of equal number fall back to their described text, which keeps the
            // comparison a consistent order for std::sort.
            std::vector<std::pair<Value, Value>> sorted;
            units->forEach([&](const Value& k, const Value& u) { sorted.emplace_back(k, u); });
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                const double x = a.first.toNumber(0), y = b.first.toNumber(0);
                if (x != y) return x < y;
                return a.first.describe() < b.first.describe();
            });
            for (const auto& [key, unit] : sorted) {
                if (!unit.isTable()) {
                    logf(LogLevel::Warn, kTag, "unit {} is no record: {}", key.describe(),
                         unit.describe());
                    continue;
                }
                const Value cardId = unit.get("cardId");
                if (note) {
                    if (std::optional<int64_t> id = whole(cardId)) out.sideOneCards.push_back(*id);
                }
                card(cardId, unit.get("skinId").toInt());
            }
        });
        return any;
    }

    void roundMonsters(const Value& instance) {
        for (int n = 1; n <= 3; ++n) {
            const Value entries = instance.get(formatText("round%sMonsters", n));
            if (entries.isNil()) continue;
            // One entry (its first element a card id) or a list of entries.
            const bool many = entries.isTable() && entries.get(1).isTable();
            // For {1001, 5} the first element is a number, so the entry is wrapped in a list;
            // passed bare, eachOf would take 5 for a second card id. {{1001, 5}, {1002, 5}} is
            // already a list and gives cards 1001 and 1002.
            eachOf(many ? entries : makeList({entries}),
                   [&](const Value& entry) { card(entry.isTable() ? entry.get(1) : entry, 0); });
        }
    }

    void story(const Value& storyId) {
        if (storyId.isNil()) return;
        const Value table = tsv::data(formatText("story_guide_%s", storyId));
        if (!table.isTable()) return;
        // Rows are numbered from 1 without gaps; the first missing one ends the reading.
        for (int n = 1; n <= kStoryRowsRead; ++n) {
            const Value row = table.get(n);
            if (!row.isTable()) {
                if (!row.isNil())
                    logf(LogLevel::Warn, kTag, "story {} row {} is no record", storyId.describe(),
                         n);
                return;
            }
            if (whole(row.get("storyTypeId")) != kStoryAddRole) continue;
            const Value arg = row.get("arg3");
            const Value first = arg.isTable() ? arg.get(1) : arg;
            if (!first.isNil()) card(first, 0);
        }
    }

private:
    std::optional<std::string> confined(const Value& res, std::string_view what) {
        return confinedRes(res, kTag, what);
    }

    // Each entry's res (a plain name is its own res); entries without one are skipped.
    template <class F>
    void eachEntry(const Value& value, F&& f) {
        // A bare name or a {res = ...} record is wrapped so that both reach the loop as one entry;
        // a list goes through as it is.
        const bool many = value.isTable() && value.asTable().isSequence();
        eachOf(many ? value : makeList({value}), [&](const Value& entry) {
            if (const Value res = resOf(entry); !res.isNil()) f(res);
        });
    }

    void note(std::string_view visitor, std::string_view path) {
        if (game::BATTLE_LOG_SHOW.preloadRes)
            logf(LogLevel::Info, kTag, "preloadRes {}: {}", visitor, path);
    }
    void hero(const std::string& path, std::string_view visitor) {
        ++out.heroSpines[path];
        note(visitor, path);
    }
    void add(std::string path, std::string_view visitor) {
        note(visitor, path);
        out.resources.insert(std::move(path));
    }
    void spine(const Value& v, std::string_view visitor) {
        eachEntry(v, [&](const Value& res) {
            if (std::optional<std::string> name = confined(res, visitor))
                add(formatText(ui::SPINE_PATH1, *name), visitor);
        });
    }
    void sound(const Value& v, std::string_view visitor) {
        const Value res = resOf(v);
        if (res.isNil()) return;
        if (std::optional<std::string> name = confined(res, visitor)) {
            std::string path = formatText(ui::SOUND_PATH, *name);
            note(visitor, path);
            out.sounds.insert(std::move(path));
        }
    }

    void comboRow(const Value& row, std::string_view visitor) {
        eachOf(row.get("stateBuff"), [&](const Value& b) { buff(b); });
        eachOf(row.get("comboBuff"), [&](const Value& b) { buff(b); });
        spine(row.get("comboEffect"), visitor);
    }

    enum class Pending { Skill, FlyObj };
    void visitOnce(Pending kind, const Value& id) {
        // The outermost call drains the queue and nested ones just append. If skill 1 casts skill
        // 2, whose fly object names skill 1 again, the queue reads skill 1, skill 2, the fly
        // object, skill 1, and the last is refused by skills_. An error thrown here leaves
        // walking_ set, so a Walk must not be used after a failed step.
        pending_.emplace_back(kind, id);
        if (walking_) return;
        walking_ = true;
        // Index and copy are both needed: a visit can append to pending_ and move its elements,
        // which would invalidate iterators and references.
        for (size_t i = 0; i < pending_.size(); ++i) {
            const auto [k, v] = pending_[i];
            k == Pending::Skill ? skillNow(v) : flyObjNow(v);
        }
        pending_.clear();
        walking_ = false;
    }

    // One set per table, since ids of different tables may be equal: a skill and its first node
    // share one.
    std::set<int64_t> cards_, skills_, nodes_, combos_, buffs_, flyObjs_;
    std::vector<std::pair<Pending, Value>> pending_;
    bool walking_ = false;
};

void playBattleStartVoice(const std::vector<int64_t>& cards) {
    // The first card with a voice name decides; if confinedRes refuses that name, no later card is
    // tried.
    for (int64_t id : cards) {
        const Value name = tsv::dataRow("card_voice", Value(id)).get("battleStartVoice");
        if (name.isNil()) continue;
        if (std::optional<std::string> voice = confinedRes(name, kTag, "battleStartVoice"))
            uieasy::playSound("voice/" + *voice);
        return;
    }
}

void missing(const std::string& path) {
    logError(kTag, formatText(" [error] can't find res path: %s", path));
}

// Runs one gathering step; an error in it is reported and ends the gathering.
template <class F>
bool gatherStep(F&& f) {
    return guard("preloadRes", std::forward<F>(f));
}

}  // namespace

// The parameters are taken by value because the coroutine outlives the call; PreloadRes::visit
// passes a reference that is copied into the frame.
engine::Task visitBattleResources(Value battleData, Value sceneId, NodeMaker create) {
    if (!create) create = [](const std::string& path) { return spritetool::create(path); };
    Walk walk;
    const Value scene = sceneId.isNil() ? battleData.get("sceneID") : sceneId;
    Value instance;
    // ok carries the first failure through the remaining steps: they are skipped, the frames
    // between them still pass, and the run returns before it touches gCache.
    bool ok = gatherStep([&] { instance = battle::config::instanceRow(scene); });
    if (ok)
        ok = gatherStep([&] {
            if (const Value mapRes = instance.get("mapRes"); !mapRes.isNil()) walk.map(mapRes);
        });
    co_await engine::yieldFrame();
    if (ok) ok = gatherStep([&] { walk.side(battleData.get("roleData").get("cards"), true); });
    co_await engine::yieldFrame();
    if (ok)
        ok = gatherStep([&] {
            if (!walk.side(battleData.get("roleData2").get("cards"), false))
                walk.roundMonsters(instance);
        });
    co_await engine::yieldFrame();
    if (ok) ok = gatherStep([&] { walk.story(instance.get("storyId")); });
    co_await engine::yieldFrame();
    if (!ok) co_return;

    const bool report = developerAids();
    const size_t texturesBefore = engine::TextureCache::instance().textureCount();
    playBattleStartVoice(walk.out.sideOneCards);
    co_await engine::yieldFrame();

    // Done after the gathering, so a failed one leaves the sprite group as it was, and before the
    // first cacheBattleSprite, so leftovers of an earlier battle do not add to the counts.
    gCache.cleanBattleSprite();
    for (const auto& [path, count] : walk.out.heroSpines) {
        if (!engine::skeletonExists(path)) {
            missing(path);
            co_await engine::taskBreak();
        }
        // A count of 3 makes three separate nodes under one path, since a node can hang under one
        // parent at a time. NodePools::getSpine asks gCache for them before it creates its own.
        for (int n = 0; n < count; ++n) {
            Ref<engine::Node> node = create(path);
            gCache.cacheBattleSprite(node, path);
            co_await engine::yieldFrame();
            auto* spine = dynamic_cast<engine::SkeletonAnimation*>(node.get());
            if (!spine) continue;
            // The animations replace each other on track 0, each getting a frame; the looping
            // stand is started last, so a cached node that has it waits in that pose.
            for (std::string_view name : kWarmUps) {
                if (!spine->hasAnimation(name)) continue;
                spine->setAnimation(0, name, false);
                co_await engine::yieldFrame();
            }
            if (spine->hasAnimation(kStand)) {
                spine->setAnimation(0, kStand, true);
                co_await engine::yieldFrame();
            }
        }
    }
    for (const std::string& path : walk.out.resources) {
        if (!fileExists(path)) {
            missing(path);
            co_await engine::taskBreak();
        }
        gCache.cacheBattleSprite(create(path), path);
        co_await engine::yieldFrame();
    }
    for (const std::string& path : walk.out.sounds) {
        if (!engine::contentAvailable(path)) {
            logWarn(kTag, formatText(" [warning] can't find sound path: %s", path));
            continue;
        }
        gCache.cacheBattleSoundEffect(path);
        co_await engine::yieldFrame();
    }
    if (report) {
        // Textures can also leave the cache during the run; with 120 before and 110 now the
        // unsigned difference would wrap, so 0 is reported.
        const size_t now = engine::TextureCache::instance().textureCount();
        logf(LogLevel::Info, kTag, "preloadRes textures: {} added, {} in the cache",
             now > texturesBefore ? now - texturesBefore : 0, now);
    }
    co_await engine::yieldFrame();
}

engine::Task PreloadRes::visit(const Value& battleData) {
    return visitBattleResources(battleData);
}

}  // namespace battleview
