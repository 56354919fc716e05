/*
 * Lists the weapons the player can choose from by grade group and shows the selected one in a
 * detail panel with its wear, take-off and train buttons. onCreate groups the weapons, wires the
 * buttons and starts initWeapons, which adds the titles, rows and tiles. Every selection goes
 * through select, which moves the one border frame, stores the id in selected_ and redraws the
 * panel. The panel reads the weapon record anew on each redraw, so initWeaponInfo can be called
 * whenever that record may have changed. The three button actions work on selected_ and do nothing
 * without it.
 */
#include "views/city/weapon/weapon_choose.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config_acc.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/card/card_info/card_info_view.h"

namespace {

const mvc::ViewRegistration<WeaponChoose> kRegistration{WeaponChoose::kViewName};

constexpr std::string_view kTag = "[WeaponChoose]";
constexpr int kTaskBudget = 100000;
// With four groups, groups 4 and 3 are made in one frame and groups 2 and 1 in the next.
constexpr int kStepsPerFrame = 2;
// Group n's title key (group 1 the lowest grade).
constexpr std::string_view kGroupTitles[weapon::kChooseGroups] = {"pt_weapon", "xy_weapon",
                                                                  "ss_weapon", "cs_weapon"};

void setText(engine::Node* node, std::string_view text, ui::Color color) {
    // A null node, or one that is not a text, fails the cast and is passed over, so callers can
    // hand in the result of getChildByName directly.
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setString(text);
    t->setTextColor(uieasy::parts::color4(color));
}

Value weaponRow(int64_t id) {
    return tsv::commonRow("weapon", Value(id));
}

}  // namespace

void WeaponChoose::bindNodes() {
    listWeapons_ = bind<engine::ListView>("list_weapons");
    titleTemplate_ = bind<engine::Widget>("panel_title");
    rowTemplate_ = bind<engine::Widget>("panel_row");
    tileTemplate_ = bind<engine::Widget>("panel_tile");
    frameTemplate_ = bind<engine::Node>("img_select");
    panelDetail_ = bind<engine::Widget>("panel_detail");
    nodeFigure_ = bind<engine::Node>("panel_detail.node_figure");
    labName_ = bind<engine::Node>("panel_detail.lab_name");
    imgQuality_ = bind<engine::ImageView>("panel_detail.img_quality");
    // The node names count from 1 and the arrays from 0, hence the i - 1 here and in the loop
    // below.
    for (int i = 1; i <= weapon::kMaxMainAttr; ++i)
        mains_[i - 1] = bind<engine::Node>(fmt::format("panel_detail.lab_main_{}", i));
    for (int i = 1; i <= weapon::kMaxSecAttr; ++i)
        lines_[i - 1] = bind<engine::Node>(fmt::format("panel_detail.lab_line_{}", i));
    btnWear_ = bind<engine::Button>("panel_detail.btn_wear");
    btnUnWear_ = bind<engine::Button>("panel_detail.btn_unwear");
    btnTrain_ = bind<engine::Button>("panel_detail.btn_train");
}

void WeaponChoose::onCreate(Args args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    // The templates are only sources for clones; each clone is made visible where it is used.
    for (engine::Node* n :
         {static_cast<engine::Node*>(titleTemplate_), static_cast<engine::Node*>(rowTemplate_),
          static_cast<engine::Node*>(tileTemplate_), frameTemplate_})
        n->setVisible(false);
    const Value card = args.empty() ? Value() : args[0];
    // Without a hero there is nobody to wear a weapon, so the view closes before any list or
    // button is set up.
    if (!card.isNumber()) {
        logf(LogLevel::Warn, kTag, "the card id is not a number; closing");
        closeViewSoon(*this);
        return;
    }
    heroId_ = card.toInt();
    // A rebuilt layout holds none of the tiles made before.
    tiles_.clear();
    selected_.reset();
    built_ = false;
    // One frame serves all tiles. The view holds its own reference, which keeps the frame alive
    // while it is moved from one tile to another.
    frame_ = frameTemplate_->clone();
    frame_->setName("img_select");
    frame_->setVisible(true);
    initData();
    initButtons();
    // Nothing is selected yet, so this call just hides the detail panel until the first tile is
    // made.
    initWeaponInfo();
    bool any = false;
    for (const auto& g : groups_)
        any = any || !g.empty();
    // With no weapon to list the task is not started: the panel stays hidden and built_ stays
    // false.
    if (!any) return;
    asyncFor([this]() { return initWeapons(); },
             [this](double, AsyncLoad::Reason) { built_ = true; }, kTaskBudget, kStepsPerFrame);
}

void WeaponChoose::initData() {
    // Grouped once per creation. Wearing or taking off a weapon does not regroup the list; it
    // changes at most a wearer name on a tile.
    groups_ = weapon::chooseGroups(weaponRecord(), tsv::common("weapon"));
}

void WeaponChoose::initButtons() {
    // The two buttons that send a request take the longer-named guard kButtonGuard as their click
    // interval; train only opens a screen and keeps the default.
    widgetex::onClick(
        *btnWear_, [this](const widgetex::ClickPayload&) { wear(); }, kButtonGuard);
    widgetex::onClick(
        *btnUnWear_, [this](const widgetex::ClickPayload&) { unWear(); }, kButtonGuard);
    widgetex::onClick(*btnTrain_, [this](const widgetex::ClickPayload&) { train(); });
}

engine::Task WeaponChoose::initWeapons() {
    listWeapons_->removeAllItems();
    listWeapons_->setScrollBarEnabled(false);
    const double width = listWeapons_->getContentSize().width;
    const double column = width / kTilesPerRow;
    // The groups are numbered from the lowest grade, so counting down puts the highest on top.
    for (int g = weapon::kChooseGroups; g >= 1; --g) {
        const std::vector<int64_t>& ids = groups_[g - 1];
        Ref<engine::Widget> row;
        for (size_t k = 0; k < ids.size(); ++k) {
            // The title is made along with the first weapon, so an empty group leaves no heading
            // behind.
            if (k == 0) {
                Ref<engine::Widget> title = refCast<engine::Widget>(titleTemplate_->clone());
                title->setName(fmt::format("panel_title_{}", g));
                title->setVisible(true);
                setText(title->getChildByName("lab_title"),
                        langtool::getStr(Value(kGroupTitles[g - 1])), ui::TEXT_COLOR[9]);
                listWeapons_->pushBackCustomItem(title);
            }
            // k restarts at 0 in each group, so a group always opens a row of its own. Seven
            // weapons fill a row of five and a row of two; with a list 1000 wide a column is 200,
            // and k = 6 is centred at 200 + 100 = 300.
            if (k % kTilesPerRow == 0) {
                row = refCast<engine::Widget>(rowTemplate_->clone());
                row->setName("panel_row");
                row->setVisible(true);
                listWeapons_->pushBackCustomItem(row);
            }
            Ref<engine::Widget> tile = makeTile(ids[k]);
            tile->setPosition({column * static_cast<double>(k % kTilesPerRow) + column / 2,
                               row->getContentSize().height / 2});
            row->addChild(tile);
            tiles_[ids[k]] = tile.get();
            // Only the first tile finds selected_ empty. It is already in its row and in tiles_ by
            // then, and later tiles leave the player's own selection alone.
            if (!selected_) select(ids[k], *tile);
        }
        if (!ids.empty()) listWeapons_->forceDoLayout();
        co_await asyncYeild();
    }
    // Runs after the last group has been added, since rows added earlier could have moved the
    // list.
    listWeapons_->jumpToTop();
}

Ref<engine::Widget> WeaponChoose::makeTile(int64_t weaponId) {
    Ref<engine::Widget> tile = refCast<engine::Widget>(tileTemplate_->clone());
    tile->setName(fmt::format("tile_{}", weaponId));
    tile->setVisible(true);
    tile->setAnchorPoint({0.5, 0.5});
    const Value row = weaponRow(weaponId);
    uieasy::ItemIconParams params;
    params.iconScale = kIconScale;
    // If the icon cannot be made, the tile is still added and can be selected, just without a
    // picture.
    if (engine::Node* holder = tile->getChildByName("node_item"))
        if (Ref<engine::Node> item = uieasy::createItem(
                row.get("weaponItemId"), Value(1), Value(ui::ITEM_SHOW_TYPE["common"]), params)) {
            item->setName("item");
            holder->addChild(item);
        }
    // The wearer is read from the current record, and 0 stands for nobody, as in drawHolder.
    drawHolder(*tile, weapon::entryOf(weaponRecord(), Value(weaponId)).wearer);
    tile->setTouchEnabled(true);
    // The tap hands over the touched tile itself, so no pointer to it has to be stored in the
    // handler.
    uitool::addUITouchEventListenerEnded(
        tile.get(), [this, weaponId](engine::Widget& t) { select(weaponId, t); }, kPressScale);
    return tile;
}

void WeaponChoose::drawHolder(engine::Widget& tile, int64_t wearer) {
    engine::Node* strip = tile.getChildByName("panel_holder");
    if (!strip) return;
    // The strip is hidden both when nobody wears the weapon and when the wearer's card has no name
    // to show.
    const std::optional<std::string> name =
        wearer != 0 ? uieasy::cardNameText(Value(wearer)) : std::nullopt;
    strip->setVisible(name.has_value());
    if (name) setText(strip->getChildByName("lab_holder"), *name, ui::TEXT_COLOR[9]);
}

engine::Widget* WeaponChoose::tileOf(int64_t weaponId) const {
    const auto it = tiles_.find(weaponId);
    // Null for a weapon that is not in the list or whose tile has not been made yet.
    return it == tiles_.end() ? nullptr : it->second;
}

void WeaponChoose::select(int64_t weaponId, engine::Widget& tile) {
    showSelectKuang(tile);
    // Stored before the panel is redrawn, because initWeaponInfo reads the id from selected_ and
    // not from an argument.
    selected_ = weaponId;
    initWeaponInfo();
}

void WeaponChoose::showSelectKuang(engine::Widget& tile) {
    if (!frame_) return;
    // A node can have one parent at a time, so the frame has to leave the old tile before it is
    // added to the new one.
    frame_->removeFromParent();
    const engine::Size size = tile.getContentSize();
    frame_->setPosition({size.width / 2, size.height / 2});
    // Behind the cell's own pictures, so only its border shows around them.
    frame_->setLocalZOrder(-1);
    tile.addChild(frame_);
}

void WeaponChoose::resetView() {
    // The list is left as it is; only the panel depends on what the weapon screen can have
    // changed, such as the level.
    initWeaponInfo();
}

void WeaponChoose::initWeaponInfo() {
    panelDetail_->setVisible(selected_.has_value());
    if (!selected_) return;
    const int64_t id = *selected_;
    const Value row = weaponRow(id);
    const weapon::Entry entry = weapon::entryOf(weaponRecord(), Value(id));

    // Any wearer counts, not only heroId_: a weapon on another hero also shows take-off and train
    // instead of wear.
    const bool worn = entry.wearer > 0;
    btnUnWear_->setVisible(worn);
    btnTrain_->setVisible(worn);
    btnWear_->setVisible(!worn);

    // The panel is redrawn for each selection, so the previous figure is removed first or the two
    // would overlap.
    nodeFigure_->removeAllChildren();
    uieasy::SpineParams params;
    params.anim = weapon::hasLevelField(entry) ? "stand2" : "stand";
    params.loop = true;
    params.scale = kFigureScale;
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createCommonSpine(
            weapon::figurePath(ui::SPINE_WEAPON_PATH, weapon::figureName(Value(id))), params)) {
        figure->setName("figure");
        nodeFigure_->addChild(figure);
    }

    const Value item = tsv::commonRow("item", row.get("weaponItemId"));
    const Value grade = row.get("weaponQualification");
    const auto colour = ui::QUALIFICATION_COLOR.find(grade.toInt(0));
    // The level is written even when it is 0, so an unforged weapon reads "+0" here.
    setText(labName_, langtool::getStr(item.get("itemName")) + " +" + std::to_string(entry.level),
            colour ? *colour : ui::TEXT_COLOR[9]);
    uieasy::loadQualificationImage(imgQuality_, grade);

    // Without the configuration, or without a row for this level, mainLines is given an empty
    // value in place of the sums.
    const Value levelAttrs =
        accConfigs ? accConfigs->weapon_attr.get(Value(id)).get(Value(entry.level)) : Value();
    const auto mains = weapon::mainLines(row, entry, levelAttrs);
    for (int i = 0; i < weapon::kMaxMainAttr; ++i) {
        // Visibility is set for every line, so that a weapon with fewer attributes does not keep a
        // line of the one shown before.
        mains_[i]->setVisible(mains[i].has_value());
        if (mains[i])
            setText(mains_[i], weapon::attrText(mains[i]->attr, mains[i]->value).value_or(""),
                    ui::TEXT_COLOR[9]);
    }

    const weapon::SecondaryLines lines = weapon::secondaryLines(row, entry);
    for (int i = 0; i < weapon::kMaxSecAttr; ++i) {
        const weapon::SecondaryLine& line = lines[i];
        engine::Node* label = lines_[i];
        // Absent lines are hidden, open ones show their value in the colour of its quality, and
        // locked ones show the level at which they open.
        label->setVisible(line.state != weapon::LineState::Absent);
        if (line.state == weapon::LineState::Open) {
            const auto [attr, quality] = uieasy::getWeaponWashAttrQuality(
                row.get("attrTableId"), line.attr, line.value.toNumber());
            (void)attr;
            const auto lineColour = ui::ITEM_QUALITY_COLOR_DARK.find(quality);
            setText(label, weapon::attrText(line.attr, line.value).value_or(""),
                    lineColour ? *lineColour : ui::TEXT_COLOR[9]);
        } else if (line.state == weapon::LineState::Locked) {
            setText(label, langtool::formatStr(Value("lab_jiesuo"), line.openLevel),
                    ui::TEXT_COLOR[9]);
        }
    }
}

void WeaponChoose::wear() {
    if (!selected_ || !gGameNet) return;
    // Taken before the request is sent, because by the time the reply arrives the player's power
    // may already be the new one.
    const Value fromCp(uieasy::hostPlayer().getNumber("cp", 0));
    gGameNet->doServerLogic(
        "weapon/wear",
        [this, fromCp](const Value&) {
            if (auto* parent = dynamic_cast<CardInfoView*>(getStackParent())) parent->resetView();
            postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", heroId_}}));
            // Copied to a local so that nothing after onClose has to read a member of the view.
            const int64_t hero = heroId_;
            onClose();
            // The voice runs on the kit's timer, so it outlives the closed popup.
            uieasy::playCardSound(Value(hero), "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
        },
        {Value(*selected_), Value(heroId_)}, ReplyOwner(this));
}

void WeaponChoose::unWear() {
    if (!selected_ || !gGameNet) return;
    // The player may select another weapon before the reply comes, so the id is fixed now and the
    // name is cleared on the tile the request was about.
    const int64_t id = *selected_;
    gGameNet->doServerLogic(
        "weapon/unWear",
        [this, id](const Value&) {
            btnUnWear_->setVisible(false);
            btnTrain_->setVisible(false);
            btnWear_->setVisible(true);
            if (engine::Widget* tile = tileOf(id)) drawHolder(*tile, 0);
        },
        {Value(id)}, ReplyOwner(this));
}

void WeaponChoose::train() {
    if (!selected_) return;
    // The second argument, 2, is the mode in which the weapon screen calls this view's resetView
    // when it closes.
    stackFromControl("btn_train", kInfoView, {Value(*selected_), Value(2)});
}
