/*
 * Builds the bar's nodes once and then only re-dresses or animates them: initShow sets fill and
 * percent outright for a new unit, while update slides to a later percent and restarts the hiding.
 */
#include "views/battle/battle_sprite/life_bar.h"

#include <cmath>
#include <string>

#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "utils_ui/ui/node_func.h"

namespace battleview {

namespace {

constexpr int kBarZ = 999;
constexpr int kShowTag = 0x11fe;
constexpr double kComboScale = 0.5;
constexpr double kComboGap = 8;

}  // namespace

CLifeBar::CLifeBar() {
    setName("lifebar");
    background_ = engine::Sprite::createOrPlaceholder(kBackground);
    background_->setName("bg");
    background_->setScale(kScale);
    addChild(background_);
    progressBar_ = engine::ProgressTimer::create(engine::Sprite::createOrPlaceholder(kFillGreen));
    progressBar_->setName("progressBar");
    progressBar_->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 pins the left edge, and the change rate {1, 0} ties only the width to the
    // percent.
    progressBar_->setMidpoint({0, 0.5});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setScale(kScale);
    addChild(progressBar_, kBarZ);
    comboSpr_ = engine::ImageView::create();
    comboSpr_->setName("comboSpr");
    comboSpr_->setScale(kComboScale);
    // The content size is unscaled, hence kScale: a background 100 wide puts the picture at 100 x
    // 0.8 / 2 + 8 = 48.
    comboSpr_->setPosition(background_->getContentSize().width * kScale / 2 + kComboGap, 0);
    comboSpr_->setVisible(false);
    addChild(comboSpr_, kBarZ);
}

double CLifeBar::percentOf(double hpNow, double hp) {
    // The negated test also turns away a NaN hp. By rounding down, 1 of 200 HP shows as 0; 250 of
    // 200 is capped at 100.
    if (!(hp > 0) || !std::isfinite(hpNow)) return 0;
    return std::clamp(std::floor(hpNow * 100 / hp), 0.0, 100.0);
}

void CLifeBar::initShow(int64_t faction, double hpNow, double hp,
                        const std::vector<int64_t>& combos) {
    // A slide left over from the former unit would keep pulling the percent away from the value
    // set below.
    progressBar_->stopAllActions();
    progressBar_->setSprite(
        engine::Sprite::createOrPlaceholder(faction == 2 ? kFillRed : kFillGreen));
    progressBar_->setPercentage(percentOf(hpNow, hp));
    comboSpr_->setVisible(false);
    if (combos.empty()) return;
    const std::string picture = formatText(ui::SKILL_ATTR_PATH, combos.front());
    if (!isImageExist(picture)) return;
    comboSpr_->loadTexture(picture);
    comboSpr_->setVisible(true);
}

void CLifeBar::update(double hpNow, double hp) {
    // Stops only the pending hide, found by its tag. Left running, it would hide a bar hit again
    // after 0.5 s only 0.2 s later.
    stopActionsByTag(kShowTag);
    progressBar_->stopAllActions();
    setVisible(true);
    progressBar_->runAction(engine::actions::progressTo(kSlideSeconds, percentOf(hpNow, hp)));
    Ref<engine::Action> hide =
        engine::actions::sequence({engine::actions::delay(kShowSeconds), engine::actions::hide()});
    hide->setTag(kShowTag);
    runAction(hide);
}

}  // namespace battleview
