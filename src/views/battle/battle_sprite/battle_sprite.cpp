#include "views/battle/battle_sprite/battle_sprite.h"

#include "base/value.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "uieasy/sound_easy.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/module/battle_module.h"
#include "views/battle/view.h"

namespace battleview {

BattleSprite::BattleSprite(BattleView& view) : view_(&view) {}

void BattleSprite::init(const battle::ObjectModel& unit) {
    unit_ = WeakRef<const battle::ObjectModel>(&unit);
    id_ = unit.id;
    setName(unit.body.viewKey);
    renewSeam();
    follow();
}

void BattleSprite::clean() {
    dropSeam();
    // The projectiles it held go; their manager still owns them.
    removeAllChildren();
    unit_ = WeakRef<const battle::ObjectModel>();
    id_ = 0;
    resume();
}

void BattleSprite::onDead(std::function<void()> done) {
    if (done) done();
}

void BattleSprite::addFlyObjAni(FlySprite& fly) {
    addChild(Ref<engine::Node>(&fly));
}

void BattleSprite::addFlyObjAni2(FlySprite& fly) {
    addChild(Ref<engine::Node>(&fly));
    if (const battle::ObjectModel* u = unit()) {
        const battle::Point body = u->getOriginBodySpecialPos(2);
        fly.setPosition(body.x, body.y);
    }
}

int64_t BattleSprite::faceTo() const {
    const battle::ObjectModel* u = unit();
    return u ? u->body.faceTo : 1;
}

void BattleSprite::onBeAttackPlayAni(const Value& hit) {
    if (!unit()) return;
    const Value row = tsv::dataRow("skill", hit.get("skillId"));
    if (const Value sound = row.get("hitSound"); !sound.isNil())
        if (std::optional<std::string> name = confinedRes(sound, "[BattleSprite]", "hitSound"))
            uieasy::playSound(*name);
    if (const Value shake = row.get("hitShake"); shake.isNumber())
        view().onEventEffect("shaker", nullptr, nullptr, makeMap({{"idx", shake}}));
}

void BattleSprite::onSeamCall(std::string_view method, Args args) {
    if (method == "onBeAttackPlayAni") {
        onBeAttackPlayAni(argAt(args, 0));
    } else if (method == "update" || method == "setAniMoveToPos") {
        follow();
    } else if (method == "setVisible") {
        setVisible(argAt(args, 0).truthy());
    } else if (method == "onDead") {
        // The engine's own death call: nothing waits for it here.
        onDead({});
    } else {
        SeamSprite::onSeamCall(method, args);
    }
}

std::optional<std::string> BattleSprite::unitKey(const Value& unit) {
    const auto* model = dynamic_cast<const battle::ObjectModel*>(unit.objectPtr());
    if (!model) return std::nullopt;
    return model->body.viewKey;
}

void BattleSprite::follow() {
    if (const battle::ObjectModel* u = unit()) setPosition(u->motion.curPos.x, u->motion.curPos.y);
}

}  // namespace battleview
