#include "battle/battle_model.h"

#include <cmath>
#include <vector>

#include "base/log.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][model]";

const Value& arg(Args a, size_t i) {
    static const Value nil;
    return i < a.size() ? a[i] : nil;
}

int64_t argInt(Args a, size_t i, int64_t def = 0) {
    const Value& v = arg(a, i);
    if (v.isIntegral()) return v.asInt();
    if (v.isNumber() && std::isfinite(v.asNumber())) return static_cast<int64_t>(v.asNumber());
    return def;
}

double argNumber(Args a, size_t i, double def = 0) {
    return arg(a, i).toNumber(def);
}

bool argFlag(Args a, size_t i) {
    return arg(a, i).truthy();
}

Point argPoint(Args a, size_t i) {
    const Value& v = arg(a, i);
    return {v.getNumber("x"), v.getNumber("y")};
}

}  // namespace

BattleModel::BattleModel() = default;
BattleModel::~BattleModel() = default;

void BattleModel::init(const Value& battleData, ViewProxy viewProxy, SceneLinks links) {
    reset();
    battleData_ = battleData.isTable() ? battleData.deepCopy() : makeTable();
    viewProxy_ = viewProxy;
    links_ = std::move(links);
    updateDelta_ = 0;
    logf(LogLevel::Debug, kTag, "battle seed {} scene {} battle {}",
         battleData_.get("randSeed").describe(), battleData_.get("sceneID").describe(),
         battleData_.get("battleId").describe());
    scene_ = std::make_unique<Scene>();
}

void BattleModel::initScene() {
    if (!scene_ || started_) return;
    started_ = true;
    // The record is the model's own copy and is not read again: the scene takes it over.
    scene_->initTakingRecord(std::move(battleData_), viewProxy_, links_);
}

void BattleModel::update(double elapsedMs) {
    if (!scene_) return;
    if (passModel_) {
        scene_->update(game::FRAME_TICK);
        return;
    }
    // A negative or non-finite elapsed time (a clock gone backwards) runs no tick.
    if (!(elapsedMs > 0)) elapsedMs = 0;
    if (elapsedMs > kMaxElapsedMs) elapsedMs = kMaxElapsedMs;
    updateDelta_ += elapsedMs;
    // At the game's frame rate a frame brings 0 or 1 ticks: those counts need no division. The
    // quotient of two positive doubles is below 1 (2) exactly when the dividend is below the
    // divisor (twice it), so the comparisons give the quotient's counts. A negative delta runs
    // no tick either way.
    if (updateDelta_ < game::FRAME_TICK) return;
    // The tick is taken off before it runs, so the scene's update is the call's last step.
    if (updateDelta_ < 2 * game::FRAME_TICK) {
        updateDelta_ -= game::FRAME_TICK;
        scene_->update(game::FRAME_TICK);
        return;
    }
    runWholeTicks();
}

// Out of line, so that update, which most calls leave by its one tick, needs no frame of its own.
[[gnu::noinline]] void BattleModel::runWholeTicks() {
    const double n = std::floor(updateDelta_ / game::FRAME_TICK);
    for (double i = 0; i < n; ++i) {
        scene_->update(game::FRAME_TICK);
        updateDelta_ -= game::FRAME_TICK;
    }
}

void BattleModel::pass() {
    if (!started_) {
        logWarn(kTag, "pass before the battle started: ignored");
        return;
    }
    passModel_ = true;
    scene_->setFightMode("auto", true);
    int64_t ticks = 0;
    while (!scene_->isBattleEnd && ticks < kMaxHeadlessTicks) {
        update(game::FRAME_TICK);
        ++ticks;
    }
    if (!scene_->isBattleEnd)
        logf(LogLevel::Error, kTag, "battle {} did not end within {} ticks; stopped",
             scene_->battleID, kMaxHeadlessTicks);
    scene_->showBattleEndView();
    passModel_ = false;
}

void BattleModel::operateToModel(int64_t code, Args a) {
    if (!scene_) return;
    Scene& s = *scene_;
    switch (code) {
        case BattleOperate["manual"]:
            s.setFightMode("manual", argFlag(a, 0));
            return;
        case BattleOperate["auto"]:
            s.setFightMode("auto", argFlag(a, 0));
            return;
        case BattleOperate["skill"]:
            s.setObjToAttackWithSkill(argInt(a, 0), argInt(a, 1));
            return;
        case BattleOperate["speed"]:
            return;  // the playing speed is the screen's business
        case BattleOperate["pass"]:
            pass();
            return;
        case BattleOperate["addCard"]: {
            const Value& facing = arg(a, 2);
            s.addCardObject(argInt(a, 0), arg(a, 1),
                            facing.isNumber() ? std::optional<int64_t>(argInt(a, 2)) : std::nullopt,
                            arg(a, 3));
            return;
        }
        case BattleOperate["delCard"]:
            s.onDelDeadObjById(argInt(a, 0), argInt(a, 1), argFlag(a, 2));
            return;
        case BattleOperate["move"]:
            s.objMove2Pos(
                argInt(a, 0), argPoint(a, 1),
                arg(a, 2).isNumber() ? std::optional<double>(argNumber(a, 2)) : std::nullopt,
                argFlag(a, 3), argFlag(a, 4));
            return;
        case BattleOperate["addMp"]:
            s.addMp4AllObjs(argInt(a, 0, 1), argFlag(a, 1));
            return;
        case BattleOperate["objSpecialState"]:
            s.setObjSpecialState(argInt(a, 0), arg(a, 1).toString(), argFlag(a, 2));
            return;
        case BattleOperate["objAddBuff"]:
            s.objAddBuff(argInt(a, 0), arg(a, 1));
            return;
        case BattleOperate["objPlayAni"]:
            s.objPlayAni(argInt(a, 0), arg(a, 1).toString(), argFlag(a, 2));
            return;
        case BattleOperate["objFaceTo"]:
            s.objFaceTo(argInt(a, 0), argInt(a, 1, 1));
            return;
        case BattleOperate["objShow"]:
            s.objShow(argInt(a, 0), argFlag(a, 1));
            return;
        case BattleOperate["objInFightCtrl"]:
            s.objInFightCtrl(argInt(a, 0), argFlag(a, 1));
            return;
        case BattleOperate["objSetPos"]:
            // Relative unless the flag is false.
            s.objSetPos(argInt(a, 0), argPoint(a, 1), arg(a, 2) != Value(false));
            return;
        case BattleOperate["objAddMp"]:
            s.addMp4Obj(argInt(a, 0), argFlag(a, 1));
            return;
        case BattleOperate["battleStoryCtrl"]:
            s.setBattleStoryCtrl(argFlag(a, 0));
            return;
        case BattleOperate["gateOpeArgs"]:
            s.setGateOpeArgs(arg(a, 0).isTable() ? arg(a, 0) : makeTable());
            return;
        case BattleOperate["roundLimit"]:
            s.setRoundLimit(argInt(a, 0, 1));
            return;
        case BattleOperate["addOriginRoles"]:
            s.addOriginRoles();
            return;
        case BattleOperate["clearAll"]: {
            std::vector<int64_t> factions;
            if (const Table* t = arg(a, 0).tablePtr())
                t->forEachIndex([&](int64_t, const Value& f) { factions.push_back(f.toInt(0)); });
            s.clearAll(factions);
            return;
        }
        case BattleOperate["resetMapRes"]:
            s.resetMapRes(argNumber(a, 0), argNumber(a, 1));
            return;
        case BattleOperate["goNextState"]:
            s.goNextState(argInt(a, 0, -1), argFlag(a, 1));
            return;
#ifdef GAME_DEVELOPER_BUILD
        case BattleOperate["ppp"]:
            s.printHerosAttrs();
            return;
        case BattleOperate["killAll"]:
            s.killAllObjs(argInt(a, 0, 2));
            return;
        case BattleOperate["addData"]:
            s.addDataData(arg(a, 0), arg(a, 1));
            return;
        case BattleOperate["roleInfo"]:
            // The class-wide switch of the units' debug labels, a call on the screen's sprites.
            viewProxy_.notify("", "setRoleInfoShow", argFlag(a, 0));
            return;
#endif
        default:
            return;  // pause (4) and the codes without an entry
    }
}

void BattleModel::onClean() {
    if (scene_) scene_->onClean();
    reset();
}

void BattleModel::reset() {
    scene_.reset();
    updateDelta_ = 0;
    started_ = false;
    passModel_ = false;
    battleData_ = Value();
    viewProxy_ = ViewProxy();
    links_ = SceneLinks{};
}

}  // namespace battle
