/*
 * Fills the player tips for three types, each with its own panel: a player with heroes on fixed
 * slots and their summed power, the same without the power, and a row of heroes with a stratagem
 * icon. onCreate loads the panel for the type and calls its init method, then sizes the node. Hero
 * lists from the data pass through heroRecords, which drops malformed entries before a head is
 * made. Both slot panels share showPlayer and showOnSlots, while initTeam lays out its row itself
 * and widens the panel to fit.
 */
#include "views/common/tips/tips_player.h"

#include <algorithm>

#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/trick_easy.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/langtool.h"

namespace {

constexpr std::string_view kTag = "[TipsPlayer]";
constexpr std::string_view kEmptyFrame = "3_lingsansucai_yq/touxiangkuang_xuanze_2.astc";
constexpr int64_t kPowerSlot = 9;
constexpr double kEmptyRowGrowth = 40;
constexpr double kRowGrowthExtra = 10;
constexpr double kTrickIconScale = 0.4;
constexpr double kTrickStarScale = 0.44;
constexpr double kTrickStarShift = -4;

// The type is passed on, because it decides which panel and which record layout onCreate uses.
const TipNodeRegistration kRegistration{
    TipsPlayer::kNodeName, [](const Value& type, const Value& data) -> Ref<engine::Node> {
        return TipsPlayer::create(type, data);
    }};

}  // namespace

Ref<TipsPlayer> TipsPlayer::create(const Value& type, const Value& data) {
    return make<TipsPlayer>({type, data});
}

void TipsPlayer::onCreate(Args args) {
    const Value type = uieasy::margs::at(args, 0);
    const Value data = uieasy::margs::at(args, 1);
    if (type == Value(ui::TIPS_TYPE["pvp"])) {
        if (loadResNode("panel_pvp")) initPVP(data);
    } else if (type == Value(ui::TIPS_TYPE["worldBoss"])) {
        if (loadResNode("panel_world_boss")) initWorldBoss(data);
    } else if (type == Value(ui::TIPS_TYPE["team"])) {
        if (loadResNode("panel_team")) initTeam(data);
    }
    // Must come last: initTeam changes the panel's width directly and leaves the node's size to
    // this call. With an unknown type there is no panel and nothing happens.
    setItemSizeAndPos();
}

// The result closes up over skipped entries, so an index in it is not the position in the source
// list: a good, a bad and a good entry give two records, shown as heroes 1 and 2.
std::vector<Value> TipsPlayer::heroRecords(const Value& heros) {
    std::vector<Value> out;
    if (heros.isNil()) return out;
    if (!heros.isTable()) {
        logf(LogLevel::Warn, kTag, "heros is not a list ({}), no heroes shown", heros.describe());
        return out;
    }
    heros.asTable().forEachIndex([&](int64_t i, const Value& hero) {
        // Trailing empty slots (skin, play state) shorten the list; the card id and the power
        // must be there.
        if (!hero.isTable() || hero.asTable().length() > kServerHeroSlots ||
            !hero.get(1).isNumber() || !hero.get(kPowerSlot).isNumber()) {
            logf(LogLevel::Warn, kTag, "hero {} is not a hero array of {} slots ({}), skipped", i,
                 kServerHeroSlots, hero.describe());
            return;
        }
        out.push_back(formatCardData(hero));
    });
    return out;
}

void TipsPlayer::showPlayer(const Value& data) {
    engine::Node& panel = *uiWidget();
    if (engine::Node* holder = panel.getChildByName("node_icon")) {
        // The holder is emptied first, so the new head replaces what it held instead of lying over
        // it.
        holder->removeAllChildren();
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(data)) {
            head->setScale(kHeadScale);
            holder->addChild(head);
        }
    }
    if (engine::Text* name = textAt(panel, "lab_name"))
        name->setString(data.get("name").isString() ? std::string(data.get("name").asString())
                                                    : std::string());
}

// Returns just the heroes that got a head on a slot, which lets initPVP sum the power of what is
// visible. Records beyond kTeamSize, or without a slot or head, are left out.
std::vector<Value> TipsPlayer::showOnSlots(const Value& heros) {
    std::vector<Value> shown;
    engine::Node* team = uiWidget()->getChildByName("node_team");
    if (!team) return shown;
    const std::vector<Value> records = heroRecords(heros);
    for (size_t k = 0; k < records.size() && k < kTeamSize; ++k) {
        engine::Node* slot = team->getChildByName("img_bg_" + std::to_string(k + 1));
        Ref<engine::Widget> head =
            uieasy::createOtherHeroHead(records[k].get("cardId"), records[k]);
        if (!slot || !head) continue;
        head->setScale(kHeadScale);
        head->setAnchorPoint({0.5, 0.5});
        // The head is a sibling of its slot image, not a child, so it copies the slot's position
        // and goes one step above it in drawing order.
        head->setPosition(slot->getPosition());
        head->setLocalZOrder(slot->getLocalZOrder() + 1);
        head->setName("hero_" + std::to_string(k + 1));
        team->addChild(head);
        shown.push_back(records[k]);
    }
    return shown;
}

void TipsPlayer::initPVP(const Value& data) {
    if (!data.isTable()) return;
    showPlayer(data);
    double power = 0;
    // A record without a numeric "cp" adds 0 to the sum.
    for (const Value& hero : showOnSlots(data.get("heros")))
        power += hero.getNumber("cp", 0);
    engine::Node& panel = *uiWidget();
    if (engine::Text* cp = textAt(panel, "lab_cp"))
        cp->setString(langtool::getStr(Value("zhanli")) + " " + numberToText(power));
    if (engine::Text* memo = textAt(panel, "lab_memo")) {
        memo->setString(uieasy::getRealMemo(data.get("memo")));
        // The wrap width goes to the inner label, so the widget has to refresh its size
        // afterwards.
        memo->getLabel()->setMaxLineWidth(kMemoWidth);
        memo->refreshSize();
    }
}

void TipsPlayer::initWorldBoss(const Value& data) {
    if (!data.isTable()) return;
    showPlayer(data);
    showOnSlots(data.get("lastFightHeros"));
}

void TipsPlayer::initTeam(const Value& data) {
    engine::Node& panel = *uiWidget();
    engine::Node* row = panel.getChildByName("node_heros");
    if (!row || !data.isTable()) return;
    row->removeAllChildren();
    double x = 0;
    // Puts a node at the running x and moves x past it. The scale must be set before the bounding
    // box is read, or the step would use the unscaled width.
    const auto place = [&](Ref<engine::Node> node, double scale) {
        node->setScale(scale);
        node->setAnchorPoint({0, 0.5});
        node->setPosition(x, 0);
        row->addChild(node);
        x += node->getBoundingBox().size.width + kRowGap;
    };
    int heads = 0;
    for (const Value& hero : heroRecords(data.get("heros"))) {
        if (heads == kTeamSize) break;
        // The counter rises only when a head was made, so a hero without one leaves no gap and its
        // place goes to an empty frame.
        if (Ref<engine::Widget> head = uieasy::createOtherHeroHead(hero.get("cardId"), hero)) {
            head->setName("hero_" + std::to_string(++heads));
            place(head, kHeadScale);
        }
    }
    // Fills the row up to kTeamSize with empty frames, numbered on from the last head: after three
    // heads the first is "empty_4".
    for (int i = heads; i < kTeamSize; ++i) {
        Ref<engine::ImageView> frame = engine::ImageView::create(kEmptyFrame);
        frame->setName("empty_" + std::to_string(i + 1));
        place(frame, kFrameScale);
    }
    // x ends one gap past the last node, so that gap is taken off: two nodes 60 wide with a gap of
    // 10 leave x at 140 and the width at 130.
    double width = x > 0 ? x - kRowGap : 0;
    const Value plan = data.get("plan");
    engine::Node* trick = panel.getChildByName("panel_trick");
    // A missing plan is normal and stays silent; one that is present but not two numbers is logged
    // and draws no icon.
    if (!plan.isNil() && !(plan.isTable() && plan.get(1).isNumber() && plan.get(2).isNumber()))
        logf(LogLevel::Warn, kTag, "plan is not a pair ({}), no stratagem", plan.describe());
    else if (plan.isTable() && trick) {
        uieasy::TrickIconOptions options;
        options.scale = kTrickIconScale;
        options.star = uieasy::TrickStarOption{kTrickStarScale, {0, 0}, {kTrickStarShift, 0}};
        uieasy::trickRefreshIcon(trick, {plan.get(1), plan.get(2), true}, options);
        // Placed behind the row's right end. Its gap and width then join the total, so that the
        // panel grows enough to hold it.
        trick->setPositionX(row->getPositionX() + width + kTrickGap);
        width += kTrickGap + trick->getContentSize().width;
    }
    const engine::Size size = panel.getContentSize();
    // The row's width comes on top of the layout width, plus kRowGrowthExtra: a total of 130
    // widens the panel by 140. The height stays.
    panel.setContentSize(
        {size.width + (width > 0 ? width + kRowGrowthExtra : kEmptyRowGrowth), size.height});
    if (engine::Node* bg = panel.getChildByName("img_bg"))
        bg->setContentSize(panel.getContentSize());
}
