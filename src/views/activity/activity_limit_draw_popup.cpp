/*
 * Builds the time-limited draw's announcement from one configuration row and hands the player on
 * to the event. onCreate picks the activity from its argument, reads field 4 of the activity's
 * first row and passes it to showItems(), which fills the two item holders and calls showSkills()
 * for the icon row. Both buttons end in close(), which acts once per opening. On go, the request
 * is sent from a callback given to closeInChain, so it works on copied values and not on the view.
 */
#include "views/activity/activity_limit_draw_popup.h"

#include <vector>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/node_func.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<ActivityLDPopupPanel> kRegistration{ActivityLDPopupPanel::kViewName};

constexpr std::string_view kEventView = "activity.activity152";
constexpr std::string_view kBackground = "popup_yq/%s.astc";
constexpr std::string_view kSkillIcon = "res/img/skill_icon/%s.astc";
constexpr std::string_view kUnknownIcon = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr int64_t kDefaultBackground = 23;
constexpr int64_t kFirstSkill = 2;
constexpr int64_t kLastSkill = 5;
constexpr double kSkillGap = 15;
constexpr int kDarkType = 1;

// The skill tip placed beside its icon.
Value style1Placement() {
    // Wraps the placement as a script-style function value, the form showTipsView is given below.
    // Its first three arguments are read as nodes and passed on in the same order.
    return Value::function([](Args args) -> Value {
        uieasy::showItemInfoStyle1(uieasy::margs::node(uieasy::margs::at(args, 0)),
                                   uieasy::margs::node(uieasy::margs::at(args, 1)),
                                   uieasy::margs::node(uieasy::margs::at(args, 2)));
        return Value();
    });
}

// A tappable item icon showing its tip; nothing for an id without a row.
void addItemIcon(engine::Node& holder, const Value& itemId) {
    // Clearing comes before the checks, so an unknown id leaves an empty holder and not the icon
    // of an earlier call.
    holder.removeAllChildren();
    if (!itemId.isNumber() || !tsv::commonRow("item", itemId).isTable()) return;
    uieasy::ItemIconParams params;
    params.light1 = true;
    if (Ref<engine::Node> icon = activity::tipItemIcon(itemId, Value(0), params))
        holder.addChild(icon);
}

}  // namespace

void ActivityLDPopupPanel::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    btnClose_ = bind<engine::Button>("btn_close");
    btnGo_ = bind<engine::Button>("btn_go");
    nodeWeapon_ = bind("node_weapon");
    nodeSkin_ = bind("node_skin");
    nodeSkill_ = bind("node_skill");
}

void ActivityLDPopupPanel::onCreate(Args args) {
    closed_ = false;
    isGlobal_ = args.empty() ? Value(0) : args[0];
    // Only a value that reads as 1 selects 153; a missing argument is taken as 0 and gives 152.
    activityId_ = isGlobal_.toNumber() == 1 ? 153 : 152;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { close(Go::No); });
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { close(Go::Yes); });

    // Field 4 is a list: 1 is the background, 2 the hero's card id, 3 the weapon item and 4 the
    // skin item. An empty table replaces a missing one, so the entries read as nil and the popup
    // still opens, with "popup_yq/23.astc" behind it.
    const Value first = uieasy::activityRows(Value(activityId_)).get(int64_t{1});
    Value fields = first.isTable() ? first.get(4) : Value();
    if (!fields.isTable()) fields = makeTable();
    const Value picture = fields.get(int64_t{1});
    imgBg_->loadTexture(
        formatText(kBackground, picture.isNil() ? Value(kDefaultBackground) : picture));
    showItems(fields);
}

void ActivityLDPopupPanel::showItems(const Value& fields) {
    addItemIcon(*nodeWeapon_, fields.get(int64_t{3}));
    addItemIcon(*nodeSkin_, fields.get(int64_t{4}));
    // Entry 4 serves twice: as an item id for the skin's icon above, and here as the skin whose
    // skills are looked up together with the card.
    showSkills(fields.get(int64_t{2}), fields.get(int64_t{4}));
}

void ActivityLDPopupPanel::showSkills(const Value& cardId, const Value& skinId) {
    nodeSkill_->removeAllChildren();
    const Value skills = uieasy::getCardSkills(cardId, skinId);
    std::vector<engine::Node*> icons;
    for (int64_t entry = kFirstSkill; entry <= kLastSkill; ++entry) {
        const Value skillId = skills.get(entry);
        // A hero may lack some of the four entries; they are skipped and leave no gap in the row.
        if (skillId.isNil()) continue;
        const Value iconName = tsv::dataRow("skill", skillId).get("skillIcon");
        std::string path = iconName.isString() ? formatText(kSkillIcon, iconName) : std::string();
        // A skill without an icon name and one whose picture does not exist both get the
        // placeholder, so the skill can still be tapped for its tip.
        if (path.empty() || !isImageExist(path)) path = std::string(kUnknownIcon);
        Ref<engine::ImageView> icon = engine::ImageView::create(path);
        if (!icon) continue;
        icon->setName("skill_" + std::to_string(entry));
        icon->setTouchEnabled(true);
        // The tip counts skills one lower than the skill list does: entries 2 to 5 are sent as
        // index 1 to 4.
        const Value data = makeMap({{"isLight", true},
                                    {"noUseServerData", true},
                                    {"showSkillName", true},
                                    {"cardId", cardId},
                                    {"index", entry - 1}});
        // The icon's own click handler keeps a plain pointer; a counted reference there would make
        // the icon hold itself alive.
        engine::ImageView* raw = icon.get();
        widgetex::onClick(*icon, [data, raw](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["skill"]), data, raw, style1Placement());
        });
        nodeSkill_->addChild(icon);
        icons.push_back(raw);
    }
    // Placed after the loop because centring needs the final number of icons, which may be below
    // four.
    uieasy::centerDistributeItems(icons, {0, 0}, {kSkillGap, 0});
}

void ActivityLDPopupPanel::close(Go go) {
    // onClose() also leads here, so the flag stops a close that comes back through the view from
    // moving the chain twice.
    if (closed_) return;
    closed_ = true;
    if (go == Go::No) {
        activity::closeInChain(*this, activity::ChainExit::Next);
        return;
    }
    // Copied out of the view because the callback below must not touch its fields once the view
    // has gone.
    const Value isGlobal = isGlobal_;
    const int64_t activityId = activityId_;
    activity::closeInChain(*this, activity::ChainExit::Leave, [isGlobal, activityId] {
        // The event screen is checked before the request goes out, so no data is asked for when
        // there is nothing to show it.
        if (!gGameNet || !viewBuilt(kEventView, "btn_go", MissingView::Tip)) return;
        // The same 0 or 1 that opened the popup is sent with the request and passed on to the
        // event screen, so both speak of the same draw.
        gGameNet->doServerLogic("timeLimitDrawCard/get",
                                [isGlobal, activityId](const Value& reply) {
                                    stackFromControl(
                                        "btn_go", kEventView,
                                        {Value(activityId), reply.get("data"), isGlobal});
                                },
                                {isGlobal});
    });
}
