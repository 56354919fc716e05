#include "views/battle/battle_sprite/fly_sprite.h"

#include "battle/skill/fly_obj.h"

namespace battleview {

FlySprite::FlySprite(BattleView& view) : view_(&view) {}

int64_t FlySprite::attachMode(const battle::FlyObj& fly) {
    return fly.addToFlag == 2 || fly.addToFlag == 3 ? fly.addToFlag : 1;
}

void FlySprite::init(const battle::FlyObj& fly) {
    fly_ = &fly;
    id_ = fly.id;
    inWorld_ = attachMode(fly) == 1;
    setName(fly.viewKey);
    renewSeam();
    follow();
}

void FlySprite::clean() {
    dropSeam();
    fly_ = nullptr;
    id_ = 0;
    setPosition(0, 0);
    resume();
}

void FlySprite::update(double) {
    follow();
}

void FlySprite::onSeamCall(std::string_view method, Args args) {
    if (method == "reset") {
        follow();
    } else {
        SeamSprite::onSeamCall(method, args);
    }
}

void FlySprite::follow() {
    if (!fly_ || !inWorld_) return;
    const battle::Point p = fly_->getSelfCurPos();
    setPosition(p.x, p.y);
}

}  // namespace battleview
