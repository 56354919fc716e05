#pragma once
// A scene of four units (1 and 2 on side 1, 1001 and 1002 on side 2) over the sample buff rows,
// with helpers to add buffs, step units and read what their sprites were told.

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/formula_env.h"

namespace battle_test {

class BuffScene : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        a = make(1, R"({"hp": 1000, "attack": 100, "defence": 20})");
        b = make(2, R"({"hp": 1000, "attack": 100})");
        e = make(1001, R"({"hp": 1000, "attack": 100})");
        e2 = make(1002, R"({"hp": 1000, "attack": 100})");
        a->motion.curPos = {500, 500};
        b->motion.curPos = {400, 500};
        e->motion.curPos = {700, 500};
        e2->motion.curPos = {800, 500};
    }
    battle::ObjectModel* make(int64_t id, std::string_view dataTb) {
        Value card = heroCard(id, id > 1000 ? 2 : 1);
        card.set("dataTb", json(dataTb));
        battle::ObjectModel* u = scene.gate->createRoleObjAndInit(id, card);
        EXPECT_NE(u, nullptr);
        return u;
    }
    std::vector<battle::BuffModel*> add(battle::ObjectModel* caster, battle::ObjectModel* target,
                                        const Value& list,
                                        const battle::FormulaEnv* env = nullptr) {
        return battle::targetAddBuffs(caster, *target, list, Value(), env);
    }
    battle::BuffModel* addOne(battle::ObjectModel* caster, battle::ObjectModel* target, int64_t id,
                              const battle::FormulaEnv* env = nullptr) {
        std::vector<battle::BuffModel*> got = add(caster, target, Value(id), env);
        return got.empty() ? nullptr : got.front();
    }
    // An environment of a skill of that level on the caster.
    battle::FormulaEnv skillEnv(battle::ObjectModel* caster, int64_t level,
                                int64_t skillId = 1000) {
        battle::FormulaEnv env(&scene, caster);
        env.set("skillLevel", level);
        env.set("skillId", skillId);
        return env;
    }
    static void tick(battle::ObjectModel* u, int n = 1) {
        for (int i = 0; i < n; ++i)
            u->update(game::FRAME_TICK);
    }
    // The updates of u until buff has ended.
    static int updatesUntilOver(battle::ObjectModel* u, const battle::BuffModel* buff) {
        int n = 0;
        while (!buff->isOver() && n < 100000) {
            tick(u);
            ++n;
        }
        return n;
    }
    // What u's sprite was told by method, each call's arguments in canonical text.
    std::vector<std::string> spriteCalls(const battle::ObjectModel* u,
                                         std::string_view method) const {
        std::vector<std::string> out;
        for (const battle::ViewCall& c : view->callsTo("sprite:" + u->body.viewKey, method)) {
            std::string line;
            for (const Value& v : c.args)
                line += (line.empty() ? "" : " ") + battle::canonicalText(v);
            out.push_back(line);
        }
        return out;
    }
    // The battle texts shown over u, in order.
    std::vector<std::string> texts(const battle::ObjectModel* u) const {
        std::vector<std::string> out;
        for (const battle::ViewCall& c : view->callsTo("mainarea", "onShowBattleText")) {
            if (c.args.empty() || c.args[0] != Value(u->body.viewKey)) continue;
            const Value& t = c.args.size() > 2 && !c.args[2].isNil() ? c.args[2] : c.args[1];
            out.push_back(t.toString());
        }
        return out;
    }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    battle::ObjectModel* a = nullptr;
    battle::ObjectModel* b = nullptr;
    battle::ObjectModel* e = nullptr;
    battle::ObjectModel* e2 = nullptr;
};

}  // namespace battle_test
