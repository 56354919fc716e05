/*
 * Fills one hero's page from the design tables. onCreate settles heroId_ and skinId_ and checks
 * that the hero has a card row; initUI then runs one method per section, each writing to its own
 * nodes, which bindNodes must have looked up before. The sections share only the two ids and read
 * nothing from each other, while skills_ and progress_ are stored for the accessors. Click
 * handlers capture plain copies of ids and values, not the page itself.
 */
#include "views/city/card/handbook_item.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/hero_card.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/star_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/card/card_view.h"

namespace {

// The handbook view opens the page by this same string (its kPageView), so a rename has to touch
// both.
const mvc::ViewRegistration<HandBookItem> kRegistration{"city.card.handbookitem"};

constexpr std::string_view kTag = "[HandBookItem]";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kUnknownSkill = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr std::string_view kShadow = "res/img/common/shadow.astc";
constexpr double kNameSize = 40;
constexpr double kSkillScale = 0.75;
constexpr double kWeaponScale = 0.7;
// Used when HERO_MAX_STAR is not a number; it is large so that a missing setting does not hold
// heroes at a low star.
constexpr int64_t kDefaultMaxStar = 999;
// Indexed by the card's `pos` minus 1: pos 1 gives the front label, pos 3 the back one. The range
// check in nameLine has to follow the length of this array.
const char* const kPositionLabels[] = {"combo/label_front.astc", "combo/label_middle.astc",
                                       "combo/label_back.astc"};
// Indexed by role tag minus 1, so tag 4 gives the assistant label; nameLine drops tags outside 1
// to 4 before indexing.
const char* const kRoleLabels[] = {"combo/label_attack.astc", "combo/label_defence.astc",
                                   "combo/label_control.astc", "combo/label_assistant.astc"};

bool frameExists(std::string_view name) {
    return engine::SpriteFrameCache::instance().hasSpriteFrame(name);
}

// Appends a frame sprite at x (its left edge) and returns the x after it.
double appendFrame(engine::Node& parent, std::string_view frame, double x, double gap) {
    Ref<engine::Node> sprite = spritetool::create(frame);
    // A frame that gives no sprite leaves x where it was, so the next label takes its place
    // without a hole.
    if (!sprite) return x;
    sprite->setAnchorPoint({0, 0.5});
    sprite->setPosition(x, 0);
    parent.addChild(sprite);
    // With x 100, a frame 40 wide and a gap of 6, the next label starts at 146.
    return x + sprite->getContentSize().width + gap;
}

// A nil key becomes an empty text, which callers take as the sign to fall back, for example from
// the skin's name to the card's.
std::string textOf(const Value& key) {
    return key.isNil() ? std::string() : langtool::getStr(key);
}

}  // namespace

// The section methods use most of these pointers without a check, so binding has to be done before
// onCreate. Texts, images and the bar are held as plain widgets and cast to their real type where
// they are filled.
void HandBookItem::bindNodes() {
    nodeName_ = bind<engine::Node>("node_name");
    qualification_ = bind<engine::Widget>("img_qualification");
    desc_ = bind<engine::Widget>("lab_desc");
    ability_ = bind<engine::Node>("node_ability");
    skill_ = bind<engine::Node>("node_skill");
    talent_ = bind<engine::Node>("node_talent");
    model_ = bind<engine::Node>("node_model");
    bar_ = bind<engine::Widget>("bar_progress");
    progressLabel_ = bind<engine::Widget>("lab_progress");
    btnAdd_ = bind<engine::Widget>("btn_add");
    weaponCaption_ = bind<engine::Widget>("lab_weapon_caption");
    weaponPanel_ = bind<engine::Widget>("panel_weapon");
}

// Takes the hero id first and the skin id second. A missing or non-numeric hero id becomes 0 and
// goes through the same card row check as any other id.
void HandBookItem::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    const Value id = args.empty() ? Value() : args[0];
    heroId_ = id.isNumber() ? id.toInt() : 0;
    const Value skin = args.size() > 1 ? args[1] : Value();
    skinId_ = 0;
    // A skin of another hero (or no skin row) shows the hero's own look.
    if (skin.isNumber() && alterConfigs &&
        alterConfigs->skinMap.get(Value(heroId_)).get(skin).isTable())
        skinId_ = skin.toInt();
    // Checked before initUI, because the sections read their names, classes and keys from this
    // row.
    if (!tsv::commonRow("card", Value(heroId_)).isTable()) {
        logf(LogLevel::Warn, kTag, "hero {} has no card row: the page closes",
             id.isNil() ? std::string("(none)") : id.describe());
        // A weak reference does not keep the view alive while the close is waiting, and lock()
        // gives nothing if the view has gone in the meantime.
        WeakRef<ViewBase> self = weakSelf();
        // Even a delay of 0 runs as an action later on, so onCreate has returned before onClose is
        // called.
        engine::performWithDelay(
            *this,
            [self] {
                if (Ref<ViewBase> v = self.lock()) v->onClose();
            },
            0);
        // Without initUI, skills_ stays nil and progress_ keeps its zero defaults.
        return;
    }
    initUI();
}

// Reads the card and handbook rows once and hands them on. As no section depends on another's
// result, their order here can change freely.
void HandBookItem::initUI() {
    const Value card = tsv::commonRow("card", Value(heroId_));
    const Value handbook = tsv::commonRow("card_handbook", Value(heroId_));
    nameLine(card, handbook);
    uieasy::loadQualificationImage(dynamic_cast<engine::ImageView*>(qualification_),
                                   CardView::starOneQualification(heroId_));
    // With the hero's own look (skinId_ 0) this row stays nil, so its text comes out empty and the
    // card's own text is used below.
    const Value skinRow =
        skinId_ != 0 && alterConfigs ? alterConfigs->skinData.get(Value(skinId_)) : Value();
    std::string desc = textOf(skinRow.get("skinNotice"));
    if (desc.empty()) desc = textOf(card.get("cardLocation"));
    if (auto* label = dynamic_cast<engine::Text*>(desc_)) label->setString(desc);
    abilities(handbook);
    skillIcons();
    if (auto* caption = dynamic_cast<engine::Text*>(weaponCaption_))
        caption->setString(langtool::getUIStr("sm_shenbin"));
    talents();
    model();
    fragments(card);
    weapon();
}

// Lays the line out from left to right with a running x: combo icons, name, position label, role
// labels. If the combo icons end at 100, the name starts at 88; a name 160 wide then puts the
// position label at 254 (88 + 160 + 6).
void HandBookItem::nameLine(const Value& card, const Value& handbook) {
    nodeName_->removeAllChildren();
    double x = uieasy::createHeroCombo(nodeName_, card.get("comboType"), 1);
    // Only taken off when something was drawn before the name; otherwise the name would start at
    // -12 instead of 0.
    if (x > 0) x -= kNameGapAfterCombo;
    const Value skinRow =
        skinId_ != 0 && alterConfigs ? alterConfigs->skinData.get(Value(skinId_)) : Value();
    std::string name = textOf(skinRow.get("skinName"));
    if (name.empty()) name = textOf(card.get("cardName"));
    Ref<engine::Text> label = engine::Text::create(name, "", kNameSize);
    label->setName("lab_name");
    label->setAnchorPoint({0, 0.5});
    label->setPosition(x, 0);
    label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[1]));
    nodeName_->addChild(label);
    // The width is that of the finished text, so the labels follow names of any length.
    x += label->getContentSize().width + kRoleGap;
    const int64_t pos = card.getInt("pos");
    // A position outside 1 to 3, or one without a loaded frame, ends the line here, so the role
    // labels are left out too.
    if (pos < 1 || pos > 3 || !frameExists(kPositionLabels[pos - 1])) return;
    x = appendFrame(*nodeName_, kPositionLabels[pos - 1], x, kRoleGap);
    for (int64_t role : config::roleTags(handbook))
        if (role >= 1 && role <= 4) x = appendFrame(*nodeName_, kRoleLabels[role - 1], x, kRoleGap);
}

void HandBookItem::abilities(const Value& handbook) {
    // The channel may be unset, hence the test before it is compared. Only on "ulv" do the stars
    // move, 90 to the right.
    const double shift = app::CHANNEL && *app::CHANNEL == "ulv" ? kUlvShift : 0;
    for (const char* rating : {"live", "output", "auxiliary"}) {
        // The same word names the node and the column of the handbook row, so "live" fills
        // node_live; renaming either side alone breaks the pair.
        engine::Node* row = nodetool::get(*ability_, std::string("node_") + rating);
        if (!row) continue;
        row->removeAllChildren();
        // A rating that is not a number is passed on as no rating, which keeps it apart from a
        // rating of 0.
        const Value v = handbook.get(rating);
        uieasy::createHeroAbilityStars(
            row, v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt, 1,
            {kAbilityGap, 0}, {shift, 0});
    }
}

void HandBookItem::skillIcons() {
    skills_ = uieasy::getCardSkills(Value(heroId_), Value(skinId_));
    for (int64_t slot = 1; slot <= 4; ++slot) {
        auto* icon = dynamic_cast<engine::ImageView*>(
            nodetool::get(*skill_, "img_skill_" + std::to_string(slot)));
        if (!icon) continue;
        // The lookup key is one above the slot: slot 1 shows entry 2 and slot 4 shows entry 5, so
        // entry 1 has no icon on this page.
        const Value skillId = skills_.get(Value(slot + 1));
        const Value iconName = tsv::dataRow("skill", skillId).get("skillIcon");
        const std::string path =
            fmt::format("res/img/skill_icon/{}.astc", textOrNumberText(iconName));
        // The unknown-skill picture covers both cases: a skill without an icon name, and a name
        // whose picture is not in the resource manifest.
        icon->loadTexture(!iconName.isNil() && engine::ResourceManifest::instance().hasPicture(path)
                              ? path
                              : std::string(kUnknownSkill));
        icon->setScale(kSkillScale);
        const int64_t hero = heroId_;
        // The tip gets the slot (1 to 4) as `index`, not the shifted key used for the lookup
        // above.
        widgetex::onClick(*icon, [icon, skillId, hero, slot](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["skill"]), skillId, icon, Value(),
                                 makeMap({{"isLight", true},
                                          {"noUseServerData", true},
                                          {"showSkillName", true},
                                          {"cardId", hero},
                                          {"index", slot}}));
        });
    }
}

// Stacks the icons downwards from y 0. With icons 90 high and the gap of 10 they sit at 0, -100
// and -200.
void HandBookItem::talents() {
    talent_->removeAllChildren();
    uieasy::TalentOptions options;
    options.isLight = true;
    const auto icons = uieasy::createHeroTalent(Value(heroId_), options);
    // Without a talent list the panel stays empty, as it was cleared first.
    if (!icons) return;
    double y = 0;
    int64_t idx = 1;
    for (const Ref<engine::ImageView>& icon : *icons) {
        icon->setPosition(0, y);
        talent_->addChild(icon);
        y -= icon->getContentSize().height + kTalentGap;
        engine::ImageView* self = icon.get();
        const int64_t hero = heroId_;
        // Each handler needs its own copy of the 1-based place, because idx moves on with the
        // loop.
        const int64_t at = idx++;
        widgetex::onClick(*icon, [self, hero, at](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["talent"]),
                                 makeMap({{"cardId", hero}, {"idx", at}}), self,
                                 uieasy::styleLRPlacement());
        });
    }
}

void HandBookItem::model() {
    model_->removeAllChildren();
    // Added before the figure so that it is drawn beneath it.
    if (Ref<engine::Node> shadow = spritetool::create(kShadow)) model_->addChild(shadow);
    uieasy::SpineParams params;
    params.effect = true;
    params.scale = 1;
    params.skinId = skinId_;
    params.dir = -1;
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createBigHeroSpine(Value(heroId_), params))
        model_->addChild(figure);
}

// Works out the progress towards the next step and shows it as text and bar. Holding 30 fragments
// of 40 gives "30/40" and a bar at 75.
void HandBookItem::fragments(const Value& card) {
    const std::optional<Value> owned = uieasy::ownedCard(Value(heroId_));
    // Stays empty for a hero the player does not own; an owned card without the fields counts as
    // star 1, step 0.
    std::optional<std::pair<int64_t, int64_t>> standing;
    if (owned && owned->isTable())
        standing = std::pair{static_cast<int64_t>(owned->getNumber("star", 1)),
                             static_cast<int64_t>(owned->getNumber("starStep", 0))};
    const Value q = CardView::starOneQualification(heroId_);
    // Looked up by qualification first, then by the card's classes. The 14 has to agree with
    // handbook_data::kDefaultQualification.
    const Value starAttr =
        alterConfigs ? alterConfigs->card_star_attr.get(q.isNumber() ? q : Value(int64_t{14}))
                           .get(card.get("classes"))
                     : Value();
    // The item row with the hero's own id names the fragment in `attribute1`.
    const Value fragment = tsv::commonRow("item", Value(heroId_)).get("attribute1");
    const uieasy::ScreenHost& host = uieasy::screenHost();
    // Without a fragment id or an item counter in the host, the page shows 0 held.
    const double held = !fragment.isNil() && host.itemCount ? host.itemCount(fragment) : 0;
    const Value max = easy::settingInForce("HERO_MAX_STAR");
    progress_ = handbook_data::fragmentProgress(standing, starAttr, held,
                                                max.isNumber() ? max.toInt() : kDefaultMaxStar);
    auto* label = dynamic_cast<engine::Text*>(progressLabel_);
    if (progress_.atMaxStar) {
        if (label) label->setString(langtool::getUIStr("sm_max_star"));
    } else if (label) {
        label->setString(
            fmt::format("{}/{}", numberToText(progress_.held), numberToText(progress_.cost)));
    }
    // The full bar is set explicitly at the top star, since the percentage is 0 when there is no
    // cost.
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(bar_))
        bar->setPercent(progress_.atMaxStar ? 100 : progress_.percent);
    // The handler is set even without a fragment id, and a tap then does nothing.
    widgetex::onClick(*btnAdd_, [fragment](const widgetex::ClickPayload&) {
        if (!fragment.isNil()) stackFromControl("btn_add", kObtainView, {fragment});
    });
}

void HandBookItem::weapon() {
    const std::optional<int64_t> id = handbook_data::heroWeapon(tsv::common("weapon"), heroId_);
    // Caption and panel exclude each other: the caption shows only for a hero without a weapon.
    weaponCaption_->setVisible(!id);
    weaponPanel_->setVisible(id.has_value());
    if (!id) return;
    const Value row = tsv::commonRow("weapon", Value(*id));
    engine::Node* slot = nodetool::get(*weaponPanel_, "node_weapon");
    slot->removeAllChildren();
    const Value item = row.get("weaponItemId");
    uieasy::ItemIconParams params;
    params.sbId = Value(*id);
    // If no icon can be made, the slot stays empty and the description below is still written.
    if (Ref<engine::Node> icon = uieasy::createItem(item, Value(0), Value(0), params)) {
        icon->setScale(kWeaponScale);
        slot->addChild(icon);
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get()))
            widgetex::onClick(*widget, [widget, item](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), item, widget);
            });
    }
    if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(*weaponPanel_, "lab_weapon_desc")))
        desc->setString(textOf(row.get("desc")));
}
