// The view seam's contract: every notification and sprite call reaches the view with its
// arguments in order, the battles send nothing outside the contract, and nothing the view
// answers changes a battle.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/view_contract.h"

namespace {

using battle::canonicalText;
using battle::ObjectModel;
using battle::Scene;
using battle::ViewCall;
using namespace battle_test;

// Notifications the engine sends through the scene's proxy (the others are direct calls).
bool isNotification(const battle::ViewContractEntry& e) {
    // These four have virtual methods of their own on BattleView, so the generic loop below leaves
    // them out by method name. Sprite rows are left out because they go through a SpriteProxy.
    return e.target != "sprite" && e.method != "onViewAddObj" && e.method != "onViewAddFlyObj" &&
           e.method != "onWorldTimePause" && e.method != "onWorldTimeResume";
}

class ViewContractTest : public BattleStore {
protected:
    // ViewProxy holds its view weakly, so the fixture must own a strong reference. A proxy built
    // from a temporary view would lose it at once and the log would stay empty.
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
};

TEST_F(ViewContractTest, EveryNotificationAndSpriteCallReachesTheViewWithItsArgumentsInOrder) {
    Scene scene;
    scene.init(battleData(10, {heroCard(1, 1)}, {}), battle::ViewProxy(view));
    // The sprite proxy belongs to the unit, so the scene is stepped until unit 1 exists. It is not
    // stepped again below, which keeps the reference to that proxy valid.
    stepUntil(
        scene, [&] { return scene.getObject(1) != nullptr; }, 100);
    const battle::SpriteProxy& sprite = scene.getObject(1)->body.vproxy;
    const std::string spriteTarget = "sprite:" + scene.getObject(1)->body.viewKey;
    for (const battle::ViewContractEntry& e : battle::kViewContract) {
        if (e.target != "sprite" && !isNotification(e)) continue;
        SCOPED_TRACE(std::string(e.target) + "." + std::string(e.method));
        std::vector<Value> args;
        // Distinct numbers make a lost or swapped argument visible: with maxArgs 3 the list is
        // 100, 101, 102.
        for (int i = 0; i < e.maxArgs; ++i)
            args.push_back(Value(100 + i));
        view->clear();
        if (e.target == "sprite") {
            sprite.call(e.method, ::Args(args.data(), args.size()));
        } else {
            // The view's own methods are sent with an empty module name, which the log writes as
            // "view"; other targets go out under their own name.
            const std::string_view module = e.target == "view" ? "" : e.target;
            scene.vproxy.notify(module, e.method, ::Args(args.data(), args.size()));
        }
        ASSERT_EQ(view->calls().size(), 1u);
        const ViewCall& c = view->calls().front();
        EXPECT_EQ(c.target, e.target == "sprite" ? spriteTarget : std::string(e.target));
        EXPECT_EQ(c.method, e.method);
        EXPECT_EQ(canonicalText(listOf(c.args)), canonicalText(listOf(args)));
    }
    view->clear();
    battle::ViewProxy none;
    none.notify("mainarea", "setRoundNumber", 1, 2);
    EXPECT_TRUE(view->calls().empty()) << "without a view every notification is dropped";
}

TEST_F(ViewContractTest, TheModesSendNothingOutsideTheContract) {
    // Gathered over all the gate types, so an expected call has to occur in just one of them.
    std::set<std::string> seen;
    for (int64_t type : {1, 4, 8, 9, 12, 13, 100, 102}) {
        SCOPED_TRACE(type);
        view->clear();
        // Declared before the scene, which is handed its address, so it is destroyed after it.
        FakeResultLink link;
        Scene scene;
        Value data = battleData(10, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
        data.set("gateType", type);
        data.set("battleExInfo", json(R"({"weather": 3})"));
        scene.init(data, battle::ViewProxy(view), {&link, {}});
        stepUntil(
            scene, [&] { return scene.gate->battleStart; }, 3000);
        step(scene, 200);
        // Unit 1001 is the whole second side, so its death alone can decide the battle. Both death
        // flags are set before onObjDeath is called by hand, which spares the test fighting to the
        // end.
        ObjectModel* foe = scene.getObject(1001);
        foe->setHP(foe->hp() / 2);
        foe->life.isDead = foe->life.isRealDead = true;
        scene.onObjDeath(*foe);
        stepUntil(
            scene, [&] { return !link.sent.empty(); }, 600);
        // front() on an empty list would be undefined, hence the hard stop. The scene runs on
        // after the link's answer, so the calls made at the end are checked too.
        ASSERT_FALSE(link.sent.empty());
        link.sent.front().onOk(makeTable());
        stepUntil(
            scene, [&] { return scene.isAllEnd; }, 600);
        for (const ViewCall& c : view->calls()) {
            const battle::ViewContractEntry* e = battle::findViewContract(c.target, c.method);
            ASSERT_NE(e, nullptr) << c.text();
            EXPECT_GE(static_cast<int>(c.args.size()), e->minArgs) << c.text();
            EXPECT_LE(static_cast<int>(c.args.size()), e->maxArgs) << c.text();
            // The row's target is stored rather than the call's: a call logged under "sprite:"
            // plus a key counts as plain "sprite", the form the names below use.
            seen.insert(std::string(e->target) + "." + c.method);
        }
    }
    // Without this list a battle that sent nothing would pass, since the loop over the log would
    // have nothing to check.
    for (const char* expected :
         {"settings.setOperatorBtns", "mainarea.initWeather", "view.showWeatherAni",
          "view.showBattleTime", "mainarea.setRoundNumber", "objmanager.onViewAddObj",
          "skillinfo.onInit", "skillinfo.onNewRound", "skillinfo.onHPMPChange",
          "mainarea.initWorldBoss", "mainarea.initGuildBoss", "view.onNewGuideCheck",
          "view.bulletTimeShow", "view.plaEndMusic", "view.showEndView", "sprite.update",
          "sprite.setVisible", "sprite.showLifeBar"})
        EXPECT_TRUE(seen.contains(expected)) << expected;
}

// A view that answers every call with something, and hands back sprites that do the same.
class AnsweringView final : public battle::BattleView {
public:
    class Sprite final : public battle::BattleSprite {
    public:
        void call(std::string_view, ::Args) override {}
    };
    Value onProxyNotify(std::string_view, std::string_view, ::Args) override {
        return makeMap({{"stop", true}, {"hp", 0}});
    }
    Ref<battle::BattleSprite> onViewAddObj(const battle::ViewKey&, const ObjectModel&) override {
        sprites.push_back(makeRef<Sprite>());
        return sprites.back();
    }
    Ref<battle::BattleSprite> onViewAddFlyObj(const battle::ViewKey&, const battle::FlyObj&,
                                              const battle::ViewKey&,
                                              const battle::ViewKey&) override {
        // No sprite is handed back here, so flying objects meet an empty reference.
        return {};
    }
    void onWorldTimePause() override {}
    void onWorldTimeResume() override {}

    std::vector<Ref<battle::BattleSprite>> sprites;
};

TEST_F(ViewContractTest, NothingTheViewAnswersFeedsTheBattle) {
    // Each run builds its scene from the same data, so the view is the one difference between
    // them.
    auto run = [&](battle::ViewProxy proxy) {
        Scene scene;
        Value data = battleData(11, {heroCard(1, 1), heroCard(2, 1)},
                                {heroCard(1001, 2), heroCard(1002, 2)});
        scene.init(data, proxy);
        std::string trace;
        scene.setTickObserver([&](const Scene& s, int64_t n) {
            if (n % 60 == 0) trace += battle::sceneStateText(s, n);
        });
        step(scene, 1200);
        // The count of random draws catches an extra draw that has not yet shown in a sampled
        // state.
        return trace + "draws=" + std::to_string(scene.myrandom.draws());
    };
    Ref<AnsweringView> answering = makeRef<AnsweringView>();
    const std::string withNone = run(battle::ViewProxy());
    EXPECT_EQ(run(battle::ViewProxy(answering)), withNone);
    EXPECT_EQ(run(battle::ViewProxy(view)), withNone);
}

}  // namespace
