/*
 * Builds the chest row once from the reward table and kill count handed to onCreate, and leaves
 * later decisions to the click handler. A click reads the opened ids again from the host's record,
 * so it can preview a locked chest, report a received one or start the opening animation. That
 * animation leads to the claim request, whose reply shows the reward. The animation callback and
 * the server reply hold weak references to the panel, because either may arrive after it has
 * closed.
 */
#include "views/city/world_boss/world_boss_qxjj.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "config/records.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/loading_bar.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "views/city/world_boss/world_boss_config.h"

namespace {

const mvc::ViewRegistration<WorldBossQXJJPanel> kRegistration{WorldBossQXJJPanel::kViewName};

namespace wbc = world_boss_config;
using Config = WorldBossQXJJPanel::Config;

constexpr std::string_view kClaim = "worldBoss/getOpenHeroSiteReward";
constexpr std::string_view kSkeletonName = "spine_baoxiang";
constexpr double kChestScale = 0.9;

// With BaseNo 3, chest 1 has id 4 and chest 6 has id 9. The id, not n, is the key in the reward
// table, the opened list and the claim request, so convert before any lookup.
int64_t chestId(int64_t n) {
    return n + Config::BaseNo;
}

// Gives the resting animation for a state. Locked leaves the switch for the final return, so every
// path yields a name. The opening itself, baoxiang_3, is missing here because clickBox handles it.
std::string_view animationOf(WorldBossQXJJPanel::ChestState state) {
    switch (state) {
        case WorldBossQXJJPanel::ChestState::Opened:
            return "baoxiang_4";
        case WorldBossQXJJPanel::ChestState::Ready:
            return "baoxiang_2";
        case WorldBossQXJJPanel::ChestState::Locked:
            break;
    }
    return "baoxiang_1";
}

// Read from the host on each call and not cached, so a click sees ids added since the panel was
// drawn. Nil means there is no module record.
Value rewardLine() {
    const Value record = uieasy::hostModule(wbc::ModuleId);
    return record.isTable() ? record.get("rewardLine") : Value();
}

}  // namespace

// The opened test comes first, so a claimed chest stays Opened whatever the kill count. With 3
// kills and id 4 in the line, chest 1 is Opened, 2 and 3 are Ready, and 4 to 6 are Locked.
WorldBossQXJJPanel::ChestState WorldBossQXJJPanel::chestState(int64_t n, int64_t killTimes,
                                                              const Value& line) {
    if (records::containsId(line, chestId(n))) return ChestState::Opened;
    return n <= killTimes ? ChestState::Ready : ChestState::Locked;
}

bool WorldBossQXJJPanel::anyReady(int64_t killTimes, const Value& line) {
    for (int64_t n = 1; n <= Config::MaxBox; ++n)
        if (chestState(n, killTimes, line) == ChestState::Ready) return true;
    return false;
}

// Spreads the chests evenly, with chest 1 at 0 and chest 6 at 100: 4 kills give 3 / 5 x 100 = 60.
// The casts keep the fraction that integer division would drop.
double WorldBossQXJJPanel::barPercent(int64_t killTimes) {
    return static_cast<double>(killTimes - 1) / static_cast<double>(Config::MaxBox - 1) * 100;
}

void WorldBossQXJJPanel::bindNodes() {
    panelAward_ = bind<engine::Node>("panel_award");
    bar_ = bind<engine::LoadingBar>("panel_award.bar_award");
}

void WorldBossQXJJPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    doEnterAni();
    const Value rewards = args.size() > 0 ? args[0] : Value();
    dAward_ = rewards.isTable() ? rewards.get(wbc::AwardType::TeamNumbers) : Value();
    const Value kills = args.size() > 1 ? args[1] : Value();
    // A missing or non-numeric count becomes 0, which leaves every unopened chest locked.
    killTimes_ = kills.isNumber() ? kills.toInt() : 0;
    if (!dAward_.isTable()) {
        logWarn("[world_boss]", "team-size chests without their reward table");
        // Returning before initView means no click handler is attached, so clickBox can rely on
        // dAward_ being a table.
        closeViewSoon(*this);
        return;
    }
    initView();
}

engine::Node* WorldBossQXJJPanel::chestSkeleton(int64_t n) const {
    engine::Node* node = panelAward_->getChildByName("node_award_" + std::to_string(n));
    return node ? node->getChildByName(kSkeletonName) : nullptr;
}

void WorldBossQXJJPanel::initView() {
    const Value line = rewardLine();
    for (int64_t n = 1; n <= Config::MaxBox; ++n) {
        engine::Node* node = panelAward_->getChildByName("node_award_" + std::to_string(n));
        if (!node) continue;
        node->setTag(static_cast<int>(chestId(n)));
        // Integer division gives two neighbouring chests the same look: 1 and 2 use chest1, 3 and
        // 4 chest2, 5 and 6 chest3.
        const std::string file =
            formatText(ui::SPINE_COMMON_PATH, "chest", "chest" + std::to_string((n + 1) / 2));
        if (Ref<engine::SkeletonAnimation> chest =
                engine::SkeletonAnimation::createWithFile(file)) {
            chest->setName(std::string(kSkeletonName));
            chest->setScale(kChestScale);
            chest->setPosition({node->getContentSize().width / 2, 0});
            const ChestState state = chestState(n, killTimes_, line);
            // An opened chest plays its animation once and rests; the others loop.
            chest->setAnimation(0, animationOf(state), state != ChestState::Opened);
            node->addChild(chest);
        }
        if (engine::Node* label = node->getChildByName("lab_no"))
            labeltool::setString(*label,
                                 langtool::formatStr(Value("tip_number_person"), chestId(n)));
        if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
            widget->setTouchEnabled(true);
            widgetex::onClick(*widget, [this, n](const widgetex::ClickPayload&) { clickBox(n); });
        }
    }
    refreshBar();
}

void WorldBossQXJJPanel::refreshBar() {
    bar_->setPercent(barPercent(killTimes_));
}

void WorldBossQXJJPanel::clickBox(int64_t n) {
    const int64_t id = chestId(n);
    // Map keys come as texts from the server.
    Value row = dAward_.get(id);
    // Tries the numeric key first, then its text form, so both table shapes work.
    if (!row.isTable()) row = dAward_.get(std::to_string(id));
    if (!row.isTable()) return;
    const Value reward = row.get(3);
    // The same test as n > killTimes_: with 2 kills, chest 3 has id 6 and 2 + 3 < 6, so its reward
    // is only previewed.
    if (killTimes_ + Config::BaseNo < id) {
        uieasy::showAwards(reward, Value(false), Value(""));
        return;
    }
    const Value line = rewardLine();
    // Without a record it is unknown whether the chest was claimed, so the click does nothing.
    if (!line.isTable()) return;
    if (records::containsId(line, id)) {
        uieasy::showTip(langtool::getStr("received"));
        return;
    }
    engine::Node* chest = chestSkeleton(n);
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(chest);
    if (!figure) return;
    // The claim goes once: at the event "open", or when the opening ends without it.
    auto sent = std::make_shared<bool>(false);
    const WeakRef<ViewBase> weak = weakSelf();
    // The flag is shared through a pointer, so the copies held by the opening call and by the
    // complete listener see the same value and whichever runs second does nothing.
    auto once = [weak, sent, id] {
        if (*sent) return;
        *sent = true;
        if (auto* self = dynamic_cast<WorldBossQXJJPanel*>(weak.get())) self->claim(id);
    };
    uieasy::openBoxAni(figure, once);
    figure->addAnimation(0, "baoxiang_4", true);
    // The listener also hears the queued baoxiang_4 finish its loops, hence the check on the name.
    figure->setCompleteListener([once](engine::TrackEntry& entry) {
        if (entry.getAnimationName() == "baoxiang_3") once();
    });
}

void WorldBossQXJJPanel::claim(int64_t id) {
    if (!gGameNet) return;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogic(
        kClaim,
        [weak](const Value& reply) {
            auto* self = dynamic_cast<WorldBossQXJJPanel*>(weak.get());
            if (!self) return;
            const Value reward = reply.get("data").get("reward");
            if (!reward.isNil()) uieasy::showAwards(reward, Value(false));
            self->refreshBar();
        },
        {Value(id)}, ReplyOwner(this));
}
