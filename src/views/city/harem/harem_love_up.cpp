/*
 * Compares a companion's figures before a change with those held now. The old levels and combat
 * power arrive as an argument and stay in before_, while the new levels are read from the
 * companion record on opening. onCreate therefore stores both arguments before it calls attribute
 * and showCPChange, which read them.
 */
#include "views/city/harem/harem_love_up.h"

#include <string>

#include "app/game_ui.h"
#include "config/harem.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "uieasy/screen_host.h"
#include "views/city/harem/harem_rules.h"

namespace {

const mvc::ViewRegistration<LoveUp> kRegistration{LoveUp::kViewName};

// Hit points, attack, magic attack, defence, magic defence.
constexpr std::array<std::string_view, 5> kBonusLabels = {
    "panel_bg.lab_hp", "panel_bg.lab_wg", "panel_bg.lab_fg", "panel_bg.lab_wf", "panel_bg.lab_ff"};

}  // namespace

void LoveUp::bindNodes() {
    labLevelBefore_ = bind<engine::Text>("panel_bg.lab_level_befor");
    labLevelLater_ = bind<engine::Text>("panel_bg.lab_level_later");
    labAllBefore_ = bind<engine::Text>("panel_bg.lab_alllevel_befor_1");
    labAllLater_ = bind<engine::Text>("panel_bg.lab_alllevel_later_2");
    for (size_t i = 0; i < kBonusLabels.size(); ++i)
        labBonus_[i] = bind<engine::Text>(kBonusLabels[i]);
}

void LoveUp::onCreate(Args args) {
    cardId_ = !args.empty() && args[0].isNumber() ? args[0].toInt() : 0;
    before_ = args.size() > 1 ? args[1] : Value();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    doEnterAni();
    attribute();
    showCPChange();
}

// The record must already hold the change when the popup opens, since the later labels are read
// from it here and not refreshed afterwards. The bonus texts share the order of kBonusLabels, so
// the first one lands on lab_hp.
void LoveUp::attribute() {
    const Value record = uieasy::hostModule(recordNumber(ModulesRecord::companionModule));
    const int64_t total = harem::totalFavourLevel(record);
    labLevelBefore_->setString(std::to_string(before_.getInt("gfLevel")));
    labLevelLater_->setString(std::to_string(record.get(cardId_).getInt("gfLevel")));
    labAllBefore_->setString(std::to_string(before_.getInt("allLevel")));
    labAllLater_->setString(std::to_string(total));
    const std::array<std::string, 5> bonus = harem_rules::bonusTextsSigned(total);
    for (size_t i = 0; i < labBonus_.size(); ++i)
        labBonus_[i]->setString(bonus[i]);
}

void LoveUp::showCPChange() {
    // Only the old combat power and the place to draw are passed on. On a frame 1280 wide, x is
    // 1280 / 2 - 80 = 560.
    const engine::Size screen = gDisplay.newFrameSize;
    uieasy::showZDLChange(
        makeMap({{"fromCp", before_.get("cp")},
                 {"pos", makeMap({{"x", screen.width / 2 - kCpLeftOfCentre}, {"y", kCpY}})}}));
}
