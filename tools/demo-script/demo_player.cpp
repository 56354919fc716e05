#include "demo_player.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "bag_replies.h"
#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "equip_replies.h"
#include "gear_replies.h"
#include "gem_replies.h"
#include "skill_replies.h"
#include "star_up_replies.h"

namespace demo {

namespace {

constexpr int64_t kLevel = 30;
constexpr int64_t kVip = 5;
constexpr int64_t kTitle = 3;
// Hero 1's picture in head frame 1: icon id plus frame id times 100000.
constexpr int64_t kAvatar = 1 + 1 * 100000;
constexpr int64_t kHeroStar = 3;
constexpr int64_t kHeroQuality = 3;
// Below the player's level, so that the level-up tab can raise a hero.
constexpr int64_t kHeroLevel = 25;
constexpr int64_t kChaptersPassed = 4;
// Below level 30's need of levelup_exp (325), with room for a story stage's 120.
constexpr int64_t kExp = 150;
constexpr int64_t kPlacesPerChapter = 10;
constexpr size_t kClaimedRewards = 3;
// Two roster heroes the demo player has not recruited: hero 22 with fewer fragments than its
// summon needs (10), hero 30 with exactly its need (30), so the roster offers its summon.
constexpr std::pair<int64_t, int64_t> kMissingHeroes[] = {{22, 6}, {30, 30}};

Value key(int64_t n) {
    return Value(std::to_string(n));
}

Result<Value> table(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name + ".json";
    Result<std::string> text = readWholeFile(path);
    if (!text) return Error{path + ": " + text.error().message};
    Result<Value> doc = jsonDecode(*text);
    if (!doc) return Error{path + ": " + doc.error().message};
    return doc;
}

// The roster heroes (handbook rows open to the player) with their highest star.
std::map<int64_t, int64_t> rosterStars(const Value& handbook, const Value& attributes) {
    std::map<int64_t, int64_t> stars;
    handbook.asTable().forEach([&](const Value& id, const Value& row) {
        const std::optional<double> hero = numberOrNumericText(id);
        if (hero && row.getInt("isOpen") == 1 && *hero < 1000)
            stars[static_cast<int64_t>(*hero)] = 0;
    });
    attributes.asTable().forEach([&](const Value&, const Value& row) {
        auto it = stars.find(row.getInt("id"));
        if (it != stars.end()) it->second = std::max(it->second, row.getInt("star"));
    });
    return stars;
}

// A hero as the server sends it: card id, star, star step, quality, level, experience, skill
// levels, equipment slots, combat power, bonds, trained gains, transformers, skin, play state.
int64_t heroPower(int64_t cardId) {
    return 8000 + 150 * cardId;
}

Value hero(int64_t cardId, int64_t star, int64_t power) {
    return makeList({cardId, star, 0, kHeroQuality, kHeroLevel, "0", makeList({5, 3, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), power, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

bool missingHero(int64_t id) {
    for (const auto& [hero, fragments] : kMissingHeroes)
        if (hero == id) return true;
    return false;
}

// A hero's fragment item is 100 + its id.
void addMissingFragments(Value& items) {
    for (const auto& [hero, fragments] : kMissingHeroes)
        items.set(key(100 + hero), fragments);
}

}  // namespace

Value heroAt(int64_t cardId, int64_t star) {
    return hero(cardId, star, heroPower(cardId));
}

namespace {

// What the profile and the look screens show: the friendly-duel record (statistics 45, 46, 51
// and 52), frame 2005 and title 8 owned for good. The friendly-duel team stays unset: the
// placement screen of the friendly duel shows it.
void addProfileRecords(const Value& modules) {
    modules.set("35", makeMap({{"2005", 1}}));
    modules.set("41", makeMap({{"45", 12}, {"46", 7}, {"51", 3}, {"52", 2}}));
    modules.set("71", makeMap({{"8", 1}}));
}

}  // namespace

Result<Value> loginData(const std::string& tablesDir) {
    Result<Value> handbook = table(tablesDir, "card_handbook");
    if (!handbook) return handbook.error();
    Result<Value> attributes = table(tablesDir, "card_attr");
    if (!attributes) return attributes.error();
    Result<Value> stamina = table(tablesDir, "levelup_stamina");
    if (!stamina) return stamina.error();
    Result<Value> titles = table(tablesDir, "card_title");
    if (!titles) return titles.error();
    Result<Value> rewards = table(tablesDir, "function_on_reward");
    if (!rewards) return rewards.error();
    if (!titles->get(key(kTitle)).isTable())
        return Error{tablesDir + "/card_title.json: no title " + std::to_string(kTitle)};
    const Value staminaRow = stamina->get(key(kLevel));
    if (!staminaRow.isTable())
        return Error{tablesDir + "/levelup_stamina.json: no level " + std::to_string(kLevel)};

    Value cards = makeTable();
    int64_t totalPower = 0;
    for (const auto& [id, top] : rosterStars(*handbook, *attributes)) {
        if (top < 1 || missingHero(id)) continue;
        const int64_t power = heroPower(id);
        cards.set(key(id), hero(id, std::min(kHeroStar, top), power));
        totalPower += power;
    }

    Value player = makeMap({{"playerId", kPlayerId},
                            {"accountId", 10001},
                            {"name", "Demo Player"},
                            {"level", kLevel},
                            {"exp", kExp},
                            {"vip", kVip},
                            {"vipExp", 350},
                            {"avatar", kAvatar},
                            {"privacy", 1},
                            {"cp", totalPower},
                            {"guildId", 0},
                            {"createTime", kLoginTime - 86400 * 12},
                            {"totalRecharge", 300},
                            {"silver", 258000},
                            {"gold", 3200},
                            {"rechargeGold", 600},
                            {"pveStamina", staminaRow.getInt("pve_stamina_max") - kStaminaUsed},
                            {"heroExp", 45000},
                            {"honor", 1200},
                            {"skillPt", 10},
                            {"point", 0}});

    Value chapters = makeTable();
    for (int64_t c = 1; c <= kChaptersPassed; ++c) {
        Value places = makeTable();
        for (int64_t p = 1; p <= kPlacesPerChapter; ++p)
            places.set(key(p), 3);
        chapters.set(key(c), places);
    }
    Value claimed = makeTable();
    rewards->asTable().forEachIndex([&](int64_t i, const Value& row) {
        if (static_cast<size_t>(i) <= kClaimedRewards)
            claimed.asTable().append(row.get("functionId"));
    });
    Value modules = makeMap({{"3", makeMap({{"evaluationReward", 0}})},
                             {"11", makeMap({{"1", chapters}})},
                             {"19", makeMap({{"playerTitle", kTitle}, {"onlineTimer", 0}})},
                             {"69", makeMap({{"rewardLine", claimed}})}});
    // Tasks: the level chain's first five steps claimed; today daily task 3 claimed, 2 and 6
    // complete, 85 activity points and the first two chests claimed.
    modules.set("10", makeMap({{"1", 5}}));
    modules.set("14", makeMap({{"record", makeMap({{"1", 4}, {"2", 5}, {"6", 3}})},
                               {"rewardLine", makeList({3})},
                               {"score", 85},
                               {"scoreRewardLine", makeList({1, 2})}}));
    Value items = makeMap({{"901", 12},
                           {"902", 6},
                           {"903", 4},
                           {"904", 2},
                           {"914", 2},
                           {"601", 30},
                           {"984", 40},
                           {"986", 40},
                           {"101", 3},
                           {"5101", 3}});
    addMissingFragments(items);
    addStarUpHeroes(cards, items);
    addEquipItems(items);

    addProfileRecords(modules);
    addBagRecords(items, modules);
    addGearRecords(items, modules);
    addGemRecords(items, modules);

    Value store = makeMap({{"0", player}, {"1", items}, {"2", cards}, {"3", modules}});
    return makeMap({{"time", kLoginTime},
                    {"autoStore", store},
                    {"status", makeTable()},
                    {"playerId", kPlayerId},
                    {"openServerDate", "2025-12-20"},
                    {"redDot", makeMap({{"mail", 0}})}});
}

namespace {

// The level-up tab: +1 on the demo's hero 65 gains one level, +5 three; hero 1 gains
// experience only; any other request changes nothing. The experience items turn into pool
// experience.
void addLevelUpReplies(Value& replies) {
    constexpr int64_t kHero = 65;
    constexpr int64_t kExpOnlyHero = 1;
    constexpr int64_t kExpGained = 40;
    auto raised = [&](int64_t levels) {
        Value card = hero(kHero, kHeroStar, heroPower(kHero) + 100 * levels);
        card.set(5, kHeroLevel + levels);
        Value store = makeMap({{"2", makeMap({{key(kHero), card}})}});
        return makeMap({{"autoStore", store}});
    };
    Value expCard = heroAt(kExpOnlyHero, kHeroStar);
    expCard.set(6, kExpGained);
    const Value expOnly =
        makeMap({{"autoStore", makeMap({{"2", makeMap({{key(kExpOnlyHero), expCard}})}})}});
    replies.set("heros/useHeroExp",
                makeList({makeMap({{"when", makeMap({{"heroId", kHero}, {"level", 1}})},
                                   {"code", 0},
                                   {"data", raised(1)}}),
                          makeMap({{"when", makeMap({{"heroId", kHero}, {"level", 5}})},
                                   {"code", 0},
                                   {"data", raised(3)}}),
                          makeMap({{"when", makeMap({{"heroId", kExpOnlyHero}})},
                                   {"code", 0},
                                   {"data", expOnly}}),
                          makeMap({{"code", 0}, {"data", makeTable()}})}));
    Value items = makeMap({{"901", 0}, {"902", 0}, {"903", 0}, {"904", 0}});
    replies.set(
        "items/useManyItems",
        makeMap({{"code", 0}, {"data", makeMap({{"autoStore", makeMap({{"1", items}})}})}}));
}

}  // namespace

Value heroReplies() {
    // The summon of the hero at its need: the hero joins at star 1 and its fragments are spent.
    const auto [hero, fragments] = kMissingHeroes[1];
    Value store = makeMap(
        {{"1", makeMap({{key(100 + hero), 0}})}, {"2", makeMap({{key(hero), heroAt(hero, 1)}})}});
    Value replies = makeMap(
        {{"heros/fusion", makeList({makeMap({{"when", makeMap({{"heroId", hero}})},
                                             {"code", 0},
                                             {"data", makeMap({{"autoStore", store}})}})})}});
    addLevelUpReplies(replies);
    addStarUpReplies(replies);
    addSkillReplies(replies);
    addEquipReplies(replies);
    return replies;
}

Value cityReplies() {
    // Listed as 2, 8, 3: the higher order first, then the lower id; 8 carries a reward.
    Value notices =
        makeMap({{"3", makeMap({{"id", 3},
                                {"orderId", 5},
                                {"title", "Welcome to the city"},
                                {"content", "Every feature of the game opens from the city."},
                                {"flag", makeMap({{"leftFlag", 2}})}})},
                 {"8", makeMap({{"id", 8},
                                {"orderId", 9},
                                {"title", "A gift for the new season"},
                                {"content", "Claim the #C3#gift#R# below."},
                                {"flag", makeMap({{"leftFlag", 3}})},
                                {"items", makeMap({{"10002", 100}, {"10001", 5000}})}})},
                 {"2", makeMap({{"id", 2},
                                {"orderId", 9},
                                {"title", "Version 1.2"},
                                {"content", "The rankings and the notice board are open."},
                                {"flag", makeMap({{"leftFlag", 1}})}})}});
    // The merged reply sets the notice's claimed flag, as the game server does.
    const Value claim = makeMap(
        {{"when", makeMap({{"bulletinId", 8}})},
         {"code", 0},
         {"data", makeMap({{"autoStore",
                            makeMap({{"3", makeMap({{"3", makeMap({{"bulletinReward8", 1}})}})}})},
                           {"reward", makeMap({{"10002", 100}, {"10001", 5000}})}})}});
    // The merged reply sets the link's reward flag, as the game server does.
    auto linkReward = [](const char* type, const char* flag) {
        return makeMap(
            {{"when", makeMap({{"linkType", type}})},
             {"code", 0},
             {"data",
              makeMap({{"autoStore", makeMap({{"3", makeMap({{"3", makeMap({{flag, 1}})}})}})},
                       {"reward", makeList({makeList({10002, 50})})}})}});
    };
    return makeMap(
        {{"bulletin/getBulletinList",
          makeMap({{"code", 0}, {"data", makeMap({{"bulletinList", notices}})}})},
         {"bulletin/getBulletinReward", makeList({claim})},
         {"player/getOpenLinkReward", makeList({linkReward("fanpage", "linkRewardfanpage"),
                                                linkReward("facebook", "linkRewardfacebook")})}});
}

}  // namespace demo
