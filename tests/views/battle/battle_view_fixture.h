#pragma once
// The battle view's fixture: the view stack's fixture with the shipped design tables, the derived
// lookups and the animation event-time tables, battle records of tests/fixtures/battle/, and a
// battle view opened with battle-sim's links (a result request answered at once without a reply,
// a clock that stands still), so a battle on screen runs as battle-sim runs it, at time scale 1.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/game_ui_fixture.h"
#include "base/json.h"
#include "battle/battle_data_check.h"
#include "battle/map_info.h"
#include "battle/result_link.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "engine/director.h"
#include "mvc/view_registry.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "views/battle/view.h"

namespace test {

// The result, stars, ticks and draws battle-sim gives a fixture and seed
// (tests/fixtures/battle/determinism_digests.txt).
inline Value battleSimLine(const std::string& fixture, int64_t seed) {
    std::ifstream in(std::string(GAME_FIXTURES_DIR) + "/battle/determinism_digests.txt");
    const std::string prefix = fixture + " " + std::to_string(seed) + " {";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) return *jsonDecode(line.substr(prefix.size() - 1));
    ADD_FAILURE() << "no line for " << prefix;
    return Value();
}

// Answers every result request at once, without a reply, as battle-sim does.
class HeadlessResultLink final : public battle::ResultLink {
public:
    Posted post(std::string_view request, std::vector<Value>, OnOk onOk, OnErr) override {
        requests.emplace_back(request);
        if (onOk) onOk(Value());
        return Posted::Sent;
    }
    std::vector<std::string> requests;
};

class BattleViewFixture : public GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
        battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
        // The story stages count as cleared, so no boss introduction holds a battle.
        savedHost_ = uieasy::screenHost();
        uieasy::ScreenHost host = savedHost_;
        host.modulesRecord = [](int64_t id) {
            if (id != 11) return Value();
            Value places = makeTable();
            for (int p = 1; p <= 10; ++p)
                places.set(Value(p), 3);
            Value chapters = makeTable();
            chapters.set(Value(1), places);
            Value types = makeTable();
            types.set(Value(1), chapters);
            return types;
        };
        uieasy::setScreenHost(std::move(host));
    }
    void TearDown() override {
        uieasy::setScreenHost(savedHost_);
        for (Ref<battleview::BattleView>& view : views_)
            view->onClose();
        views_.clear();
        easy::resetDerivedLookups();
        battle::resetSpineEvents();
        GameUIFixture::TearDown();
    }

    // A record of tests/fixtures/battle/.
    static Value record(const std::string& name) {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) + "/battle/" + name);
        EXPECT_TRUE(read.ok()) << read.error().message;
        return read.ok() ? *read : Value();
    }
    // The 3 v 3 arena record moved to another stage.
    static Value onStage(int64_t sceneId) {
        Value data = record("arena_3v3.json");
        data.set("sceneID", sceneId);
        return data;
    }

    // A battle view on the view layer, started with the record and battle-sim's links.
    battleview::BattleView& open(const Value& battleData) {
        Ref<battleview::BattleView> view = mvc::makeView<battleview::BattleView>(&app_);
        view->setViewName(std::string(battleview::BattleView::kViewName));
        view->setSceneLinks({&link_, [] { return 0.0; }});
        ui_->viewLayer().addChild(view);
        view->init({battleData});
        // The speed button's first step runs at 1.2; the cases run on the real clock, and the
        // steps' scales are tested on their own.
        director().setTimeScale(1);
        views_.push_back(view);
        return *view;
    }

    // Frames of dt until the battle has shown its end; false at the watchdog.
    bool runToEnd(battleview::BattleView& view, double dt = 1.0 / 60, int64_t maxFrames = 400000) {
        for (int64_t i = 0; i < maxFrames; ++i) {
            const battle::Scene* scene = view.getSceneModel();
            if (scene && scene->isAllEnd) return true;
            director().stepFrame(dt);
        }
        return false;
    }

    HeadlessResultLink link_;
    std::vector<Ref<battleview::BattleView>> views_;
    uieasy::ScreenHost savedHost_;
};

// A scene of a sprite test's own, apart from any view: the 6 v 6 arena stepped until its twelve
// units stand. Its units and the fly objects made on it live until it goes.
class StandingScene {
public:
    StandingScene() {
        scene.init(battle::withMapInfo(BattleViewFixture::record("arena_6v6.json")));
        for (int i = 0; i < 600 && scene.allHerosList().size() < 12; ++i)
            scene.update(game::FRAME_TICK);
        EXPECT_EQ(scene.allHerosList().size(), 12u);
        for (const Ref<battle::ObjectModel>& u : scene.allHerosList())
            units.push_back(u.get());
    }
    ~StandingScene() { scene.onClean(); }
    StandingScene(const StandingScene&) = delete;
    StandingScene& operator=(const StandingScene&) = delete;

    battle::Scene scene;
    std::vector<battle::ObjectModel*> units;
};

}  // namespace test
