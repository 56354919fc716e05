/*
 * Passes the engine's calls by name to a pooled sprite through a small object that can be cut off
 * when the sprite is reused.
 */
#include "views/battle/battle_sprite/seam_sprite.h"

namespace battleview {

namespace {

class SpriteSeam final : public battle::BattleSprite {
public:
    explicit SpriteSeam(SeamSprite& sprite) : sprite_(&sprite) {}
    void call(std::string_view method, Args args) override {
        if (SeamSprite* sprite = sprite_.get()) sprite->onSeamCall(method, args);
    }
    void detach() { sprite_ = WeakRef<SeamSprite>(); }

private:
    WeakRef<SeamSprite> sprite_;
};

}  // namespace

SeamSprite::SeamSprite() = default;

void SeamSprite::onSeamCall(std::string_view method, Args) {
    if (method == "pauseAnimation") {
        pauseAnimation();
    } else if (method == "resumeAnimation") {
        resumeAnimation();
    }
}

SeamSprite::~SeamSprite() {
    dropSeam();
}

Ref<battle::BattleSprite> SeamSprite::renewSeam() {
    dropSeam();
    seam_ = makeRef<SpriteSeam>(*this);
    return seam_;
}

void SeamSprite::dropSeam() {
    // Detaching comes before the reset, so that a seam still held elsewhere goes silent too. The
    // static cast holds because only renewSeam fills seam_, with a SpriteSeam.
    if (auto* seam = static_cast<SpriteSeam*>(seam_.get())) seam->detach();
    seam_.reset();
}

}  // namespace battleview
