#include "battle/scene.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/value_order.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle]";
// Battle data from a replay or another player is not trusted: beyond this many units a side
// is cut, so a scene stays small whatever it is given.
constexpr size_t kMaxUnitsPerSide = 256;
constexpr int64_t kShortestBattle = 3 * game::FRAMES;
constexpr int64_t kLongestBattle = 20 * game::FRAMES;

int64_t seedOf(const Value& v) {
    if (v.isIntegral()) return v.asInt();
    if (v.isNumber() && std::isfinite(v.asNumber()) && std::fabs(v.asNumber()) < 9.0e18)
        return static_cast<int64_t>(std::floor(v.asNumber()));
    if (!v.isNil())
        logf(LogLevel::Warn, kTag, "randSeed {} is no number, seeding with {}", v.describe(),
             Scene::kDefaultSeed);
    return Scene::kDefaultSeed;
}

// A unit's weight in the stand-in's outcome: its health and its damage and defence stats, at
// least 1 so that every unit counts.
double strengthOf(const Value& unit) {
    Value a = unit.get("dataTb");
    const double s = a.getNumber("hp") / 10 + a.getNumber("attack") + a.getNumber("magicAttack") +
                     (a.getNumber("defence") + a.getNumber("magicDefence")) / 2;
    return std::isfinite(s) && s > 1 ? s : 1;
}

}  // namespace

Scene::Scene() : random_(static_cast<uint64_t>(kDefaultSeed)), proxy_(makeRef<ViewProxy>()) {}

void Scene::init(const Value& battleData, ViewProxy* proxy) {
    battleData_ = battleData.isTable() ? battleData.deepCopy() : makeTable();
    proxy_ = proxy ? Ref<ViewProxy>(proxy) : makeRef<ViewProxy>();
    random_.seed64(static_cast<uint64_t>(seedOf(battleData_.get("randSeed"))));

    Value sceneId = battleData_.get("sceneID");
    if (sceneId.isNil()) sceneId = battleData_.get("instanceID");
    Value row = sceneId.isNil() ? Value() : tsv::commonRow("instance", sceneId);
    sceneCfg_ = row.isTable() ? row.deepCopy() : makeTable();

    gate_ = Gate{};
    Value gateType = battleData_.get("gateType");
    if (!gateType.isIntegral()) gateType = sceneCfg_.get("dungeonType");
    gate_.gateType = gateType.isIntegral() ? static_cast<int>(gateType.asInt()) : kDefaultGateType;

    units_.clear();
    addUnits(battleData_.get("roleData"), 1);
    addUnits(battleData_.get("roleData2"), 2);

    tick_ = 0;
    elapsed_ = 0;
    battleTime_ = 0;
    ended_ = false;
    endTick_ = random_.nextInt(kShortestBattle, kLongestBattle);

    double one = 0, two = 0;
    int64_t countOne = 0, countTwo = 0;
    for (const Unit& u : units_) {
        (u.faction == 1 ? one : two) += u.strength;
        ++(u.faction == 1 ? countOne : countTwo);
    }
    const double roll = random_.nextDouble();
    if (countOne == 0) {
        sideOneWins_ = false;
    } else if (countTwo == 0) {
        sideOneWins_ = true;
    } else {
        sideOneWins_ = roll < one / (one + two);
    }
    const int64_t winners = sideOneWins_ ? countOne : countTwo;
    winnerLosses_ = winners > 1 ? random_.nextInt(0, winners - 1) : 0;
}

void Scene::addUnits(const Value& side, int faction) {
    const Table* waves = side.get("cards").tablePtr();
    if (!waves) return;
    size_t count = 0;
    for (const Value& w : sortedKeys(*waves)) {
        const Table* wave = waves->get(w).tablePtr();
        if (!wave) continue;
        for (const Value& id : sortedKeys(*wave)) {
            Value unit = wave->get(id);
            if (!unit.isTable()) continue;
            if (++count > kMaxUnitsPerSide) {
                logf(LogLevel::Warn, kTag, "side {} has more than {} units, the rest left out",
                     faction, kMaxUnitsPerSide);
                return;
            }
            units_.push_back({faction, strengthOf(unit), true});
        }
    }
}

void Scene::update(double ms) {
    if (!(ms > 0) || ended_) return;
    elapsed_ += ms;
    while (!ended_ && elapsed_ >= game::FRAME_TICK) {
        elapsed_ -= game::FRAME_TICK;
        step();
    }
}

void Scene::step() {
    ++tick_;
    battleTime_ += game::FRAME_TICK;
    if (tick_ >= endTick_) finish();
}

void Scene::finish() {
    ended_ = true;
    gate_.result = sideOneWins_ ? "win" : "fail";
    const int winner = sideOneWins_ ? 1 : 2;
    int64_t losses = winnerLosses_;
    // The loser's side falls whole; the winner loses its last units in placing order.
    for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
        if (it->faction != winner) {
            it->alive = false;
        } else if (losses > 0) {
            it->alive = false;
            --losses;
        }
    }
    logf(LogLevel::Info, kTag, "battle decided at step {}: {}", tick_, gate_.result);
}

int Scene::getFactionNum(int side) const {
    const int faction = side == 1 ? 1 : 2;
    return static_cast<int>(std::count_if(units_.begin(), units_.end(), [&](const Unit& u) {
        return u.faction == faction && u.alive;
    }));
}

}  // namespace battle
