/*
 * Builds the game's pop-ups: toasts, dialogs, reward displays, running notices, the combat-power
 * counter and the prop detail card, plus a clipped picture. Full views are opened by name through
 * callbacks of the host, either on the message layer or on the view stack, and a missing callback
 * yields null. The smaller pieces are assembled here from nodes and placed by hand. State lives on
 * the nodes themselves: user fields on the message layer mark recent tips, and child names let the
 * counter and the notice be found and reused. addBoxEasy publishes it all in the table.
 */
#include "uieasy/box_easy.h"

#include <cmath>
#include <string>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "box_easy";
constexpr std::string_view kTag = "[uieasy]";
constexpr std::string_view kMessageLayer = "messageLayer";
constexpr std::string_view kTipsEntrance = "common.tips.tips_entrance";
// Shared by the tip and the running notice so that both draw above their siblings.
constexpr int kToastZ = 999;
constexpr double kDedupSeconds = 4;

// The small reward toast.
constexpr double kSmallFont = 28;
// An index into ui::TEXT_COLOR, as are the two detail colours below.
constexpr int kSmallColor = 24;
constexpr double kSmallIconScale = 0.35;
constexpr double kSmallGap = 20;
constexpr double kSmallRise = 20;

// The combat-power counter.
constexpr std::string_view kHolderName = "nodeZongZL";

// The prop detail card: content 310 wide inside margins of 25 and 20, gaps of 13 and 8.
constexpr double kDetailWidth = 360;
constexpr double kDetailMarginX = 25;
constexpr double kDetailMarginY = 20;
constexpr double kDetailGapX = 13;
constexpr double kDetailGapY = 8;
// The x at which the right-aligned count and price end: 360 - 25 = 335.
constexpr double kDetailRight = kDetailWidth - kDetailMarginX;
// The description wraps at the width between both side margins: 360 - 50 = 310.
constexpr double kDetailTextWidth = kDetailWidth - 2 * kDetailMarginX;
constexpr double kDetailIconScale = 0.6;
constexpr double kDetailDescDrop = 28;
constexpr double kDetailCoinGap = 6.5;
constexpr double kDetailCoinScale = 0.5;
constexpr int kDetailDark = 23;
constexpr int kDetailGold = 17;

// The host may not have set the callback, and the callback may itself return null, so callers have
// to check the result.
engine::Node* messageLayer() {
    const ScreenHost& h = screenHost();
    return h.messageLayer ? h.messageLayer() : nullptr;
}

// A view made on the message layer above its children, or null (logged) without one.
Ref<engine::Node> messageView(std::string_view name, std::vector<Value> args) {
    engine::Node* layer = messageLayer();
    const ScreenHost& h = screenHost();
    if (!layer || !h.createView) {
        logWarn(kTag, formatText("no message layer for the view %s", name));
        return nullptr;
    }
    return h.createView(name, *layer, std::move(args));
}

// The view is registered with the root layer only once it exists, and only if the host offers
// that; without the callback it is still created and returned.
Ref<engine::Node> messageDialog(std::string_view name, std::vector<Value> args) {
    Ref<engine::Node> view = messageView(name, std::move(args));
    if (view && screenHost().addToRootLayer) screenHost().addToRootLayer(*view, kMessageLayer);
    return view;
}

// Opens a view on the host's stack instead of the message layer.
Ref<engine::Node> stacked(std::string_view name, std::vector<Value> args) {
    const ScreenHost& h = screenHost();
    if (!h.stackUI) {
        logWarn(kTag, formatText("no view stack for the view %s", name));
        return nullptr;
    }
    return h.stackUI(name, std::move(args));
}

// One user field for each text, with a prefix that keeps it apart from the layer's other fields:
// "Saved" is marked as "tip_Saved".
std::string dedupMark(std::string_view text) {
    return "tip_" + std::string(text);
}

}  // namespace

// Accepts two shapes, which may be mixed: an integer id mapped to a number, as in {[101] = 5}, or
// an {id, count} pair, as in {{101, 5}}. A text key with a plain number fails, and so does a pair
// with a third element. An empty table passes; a value that is no table does not.
bool isRewardSet(const Value& v) {
    const ::Table* t = v.tablePtr();
    if (!t) return false;
    bool ok = true;
    t->forEach([&](const Value& key, const Value& entry) {
        // forEach has no early exit here, so after the first bad entry the rest are passed over to
        // keep the result false.
        if (!ok) return;
        if (const ::Table* pair = entry.tablePtr()) {
            ok = pair->length() == 2 && entry.get(1).isIntegral() && entry.get(2).isNumber();
        } else {
            ok = key.isIntegral() && entry.isNumber();
        }
    });
    return ok;
}

// Flattens both shapes into (id, count) pairs: {{101, 5}, [102] = 3} gives (101, 5) and (102, 3).
// It does not validate: a pair may have extra elements, and a table with fewer than two is passed
// on whole as the value under its key. Anything but a table gives an empty list.
std::vector<std::pair<Value, Value>> rewardItems(const Value& rewards) {
    std::vector<std::pair<Value, Value>> items;
    const ::Table* t = rewards.tablePtr();
    if (!t) return items;
    t->forEach([&](const Value& key, const Value& value) {
        if (const ::Table* pair = value.tablePtr(); pair && pair->length() >= 2)
            items.emplace_back(value.get(1), value.get(2));
        else
            items.emplace_back(key, value);
    });
    return items;
}

// Null can mean that the tip was suppressed as a repeat as well as that no view could be made, so
// it is not a sure sign of failure. Without a message layer no repeat is tracked.
Ref<engine::Node> showTip(std::string_view text, Dedup dedup) {
    engine::Node* layer = messageLayer();
    if (dedup == Dedup::Yes && layer) {
        const std::string mark = dedupMark(text);
        // A suppressed repeat does not extend the wait: shown at 0 s, the same text is dropped at
        // 3 s and shown again at 5 s.
        if (layer->getUserField(mark).truthy()) return nullptr;
        layer->setUserField(mark, true);
        // The layer's own action: it ends with the layer (a reload rebuilds it unmarked).
        layer->runAction(engine::actions::sequence(
            {engine::actions::delay(kDedupSeconds),
             engine::actions::call([layer, mark] { layer->setUserField(mark, Value()); })}));
    }
    Ref<engine::Node> view = messageView("common.tip", {Value(text)});
    if (!view) {
        // With no view to show it, the text still reaches the log.
        logInfo("[tip]", text);
        return nullptr;
    }
    view->setLocalZOrder(kToastZ);
    return view;
}

Ref<engine::Node> showMessageBox(const Value& params) {
    return messageDialog("common.message_box", {params});
}

// Opens the same view as showAwards2 but on the view stack, where showAwards2 puts it on the
// message layer.
Ref<engine::Node> showAwards(const Value& rewards, const Value& closeParent, const Value& title,
                             const Value& boxType, const Value& boxIndex) {
    return stacked("common.awards_display", {rewards, closeParent, title, boxType, boxIndex});
}

Ref<engine::Node> showAwards2(const Value& rewards, const Value& closeParent, const Value& title,
                              const Value& boxType, const Value& boxIndex) {
    return messageDialog("common.awards_display", {rewards, closeParent, title, boxType, boxIndex});
}

Ref<engine::Node> showPingJiaBox(const Value& params) {
    return messageDialog("common.pingjia_box", {params});
}

// A toast that removes itself after about 0.75 s. If the panel lacks its row or text node it is
// still shown, just not filled in.
Ref<engine::Node> showAwardsSmall(const Value& itemId, const Value& count, engine::Vec2 offset) {
    const ScreenHost& h = screenHost();
    engine::Node* layer = messageLayer();
    Ref<engine::Node> panel =
        h.getCommonUINode ? h.getCommonUINode("ui_other", "panel_tips_small") : nullptr;
    if (!panel || !layer) return nullptr;
    // Hidden while it is filled and placed, so that it is not seen half built or at the wrong
    // spot.
    panel->setVisible(false);
    engine::Node* row = panel->getChildByName("panel_arrange");
    engine::Node* tip = row ? row->getChildByName("lab_tip") : nullptr;
    if (row && tip) {
        const std::string name = langtool::getStr(tsv::commonRow("item", itemId).get("itemName"));
        // A missing count is written as x0.
        const std::string text = formatText("%s x%s", name, count.isNil() ? Value(0) : count);
        labelEffect::size(*tip, kSmallFont);
        labelEffect::color(*tip, parts::color4(ui::TEXT_COLOR[kSmallColor]));
        // The text and its font size have to be set before the row is arranged, because the
        // arrangement measures the label's width.
        labeltool::setString(*tip, text);
        Nodes nodes;
        if (Ref<engine::Node> icon = createItem(itemId, Value(0))) {
            icon->setAnchorPoint({0, 0.5});
            icon->setScale(kSmallIconScale);
            icon->setPosition(tip->getPositionX(), panel->getContentSize().height / 2);
            row->addChild(icon);
            // The list holds bare pointers; the icon outlives its local reference because the row
            // has taken it as a child.
            nodes.push_back(icon.get());
        }
        nodes.push_back(tip);
        // Sets the final x of both: the icon at 0, the text 20 beyond the icon's scaled right
        // edge, or at 0 when there is no icon. The row is then centred on its first x.
        arrangeMulChildInHorCenter(row, nodes, {kSmallGap, 0});
    }
    layer->addChild(panel);
    const engine::Size win = engine::Director::instance().getWinSize();
    // Starts 20 below its goal, which the move then makes up: in a window 720 high with no offset
    // it rises from 340 to 360.
    panel->setPosition(win.width / 2 + offset.x, win.height / 2 + offset.y - kSmallRise);
    panel->setVisible(true);
    panel->setOpacity(255);
    using namespace engine::actions;
    // The steps run one after another: rise for 0.5 s, fade for 0.25 s, then leave the layer. A
    // caller that keeps the returned reference holds a detached node after that.
    panel->runAction(sequence(
        {ease(moveBy(0.5, {0, kSmallRise}), engine::Easing::out(3)), fadeOut(0.25), removeSelf()}));
    return panel;
}

// Only posts the message; what appears is up to whoever listens for it.
void showPaoMaDengNotice(const Value& text) {
    message::postMessage("paomadeng_refresh", text);
}

// Keeps one notice per layout root, found again by its name, so further texts go to the existing
// view instead of stacking new ones.
void showPaoMaDengNoticeInView(engine::Node* view, const Value& text) {
    if (!view) return;
    const ScreenHost& h = screenHost();
    engine::Node* root = h.layoutRoot ? h.layoutRoot(*view) : nullptr;
    if (!root || !h.createView) return;
    const Value shown = text.isNil() ? Value("") : text;
    engine::Node* notice = root->getChildByName("view_pmd_warning");
    if (!notice) {
        Ref<engine::Node> made = h.createView("common.paomadeng", *root, {shown});
        if (!made) return;
        made->setLocalZOrder(kToastZ);
        made->setName("view_pmd_warning");
        // This pointer is used after the local reference is gone, so it relies on the root holding
        // the new view.
        notice = made.get();
    }
    // A child of that name that is not a NoticeView is left alone.
    if (auto* n = dynamic_cast<NoticeView*>(notice)) n->showPMDMsg(shown);
}

// Shows the counter running from fromCp to toCp. fromCp is required; the other options get
// defaults, which are written into options itself because zongZhanLiAni is handed the same table.
void showZDLChange(const Value& options) {
    if (!options.isTable() || options.get("fromCp").isNil()) return;
    engine::Node* layer = messageLayer();
    if (!layer) return;
    if (options.get("toCp").isNil()) options.set("toCp", hostPlayer().getNumber("cp", 0));
    if (options.get("time").isNil()) options.set("time", 0.5);
    if (options.get("pos").isNil()) {
        const engine::Size win = engine::Director::instance().getWinSize();
        // In a window 1280 wide the default x is 640 - 80 = 560.
        options.set("pos", makeMap({{"x", win.width / 2 - 80}, {"y", 0}}));
    }
    if (options.get("fontSize").isNil()) options.set("fontSize", 80);
    const double fontSize = options.getNumber("fontSize");
    const double from = options.getNumber("fromCp");

    // The holder is built on the first call and found by name afterwards. Whatever depends on the
    // options is therefore set again below, outside this block.
    engine::Node* holder = layer->getChildByName(kHolderName);
    if (!holder) {
        Ref<engine::Node> made = engine::Node::create();
        made->setName(std::string(kHolderName));
        made->setVisible(false);
        made->setAnchorPoint({0.5, 0.5});
        SpineParams sp;
        if (Ref<engine::SkeletonAnimation> effect = createCommonSpine(
                formatText(ui::SPINE_CARD_PATH, "card_battle_power", "card_battle_power"), sp)) {
            effect->setName("sp_effect");
            effect->setAnchorPoint({0, 0.5});
            effect->setPosition(-15, 0);
            // Order -1 draws the effect behind the digits.
            made->addChild(effect, -1);
        }
        Ref<engine::Label> label = labeltool::newLabelBMF(
            numberToText(from), fontSize, "res/" + formatText(ui::BATTLE_FNT_PATH, "zhandouliup"));
        // Falls back to an ordinary label when the bitmap font one cannot be made, so there is a
        // label to count on.
        if (!label) label = labeltool::newLabel(numberToText(from), fontSize);
        label->setName("labZZL");
        label->setAnchorPoint({0, 0.5});
        label->setPosition(18, 10);
        made->addChild(label);
        layer->addChild(made);
        holder = made.get();
    }
    auto* label = dynamic_cast<engine::Label*>(holder->getChildByName("labZZL"));
    if (!label) return;
    // Resets what the previous run left in the label. A fraction is rounded up: 1234.2 is shown as
    // 1235.
    label->setString(numberToText(std::ceil(from)));
    label->setAdditionalKerning(-5);
    label->setFontSize(fontSize);
    // The effect is optional. Setting the animation again restarts it from the beginning, and it
    // plays once without looping.
    if (auto* effect =
            dynamic_cast<engine::SkeletonAnimation*>(holder->getChildByName("sp_effect"))) {
        effect->setVisible(true);
        effect->setAnimation(0, "stand", false);
    }
    zongZhanLiAni(holder, label, options);
    // A pos that cannot be read as a point places the counter at 0, 0.
    holder->setPosition(margs::point(options.get("pos")).value_or(engine::Vec2{0, 0}));
    holder->setVisible(true);
}

// Passes its arguments on in this order, which the tips view depends on. The result is a bare
// pointer that gives the caller no ownership.
engine::Node* showTips(const Value& type, const Value& data, engine::Node* node,
                       const Value& placeFn, const Value& options) {
    if (!host().stackUI) {
        logf(LogLevel::Warn, kTag, "no view stack: {} not opened", kTipsEntrance);
        return nullptr;
    }
    return host().stackUI(kTipsEntrance,
                          {type, data, margs::handle(Ref<engine::Node>(node)), placeFn, options});
}

Ref<engine::Sprite> createSprite9BG() {
    Ref<engine::Sprite> bg =
        spritetool::scale9Create("3_lingsansucai_yq/tips.astc", {49, 31, 1, 1}, {440, 98});
    // Anchored at the top left, so a later change of size extends it right and down while that
    // corner stays put.
    bg->setAnchorPoint({0, 1});
    return bg;
}

// Finds the item through the battle's instance row: the entry at propIdx in its items, whose first
// element is the item id. Both are checked before anything is built, so a failed lookup leaves the
// parent untouched.
std::optional<PropDetail> showDetailByProp(engine::Node* parent, const Value& battleId,
                                           const Value& propIdx) {
    if (!parent) return std::nullopt;
    const Value entry = tsv::commonRow("instance", battleId).get("items").get(propIdx);
    const Value itemId = entry.get(1);
    if (!entry.isTable() || itemId.isNil()) return std::nullopt;
    const Value row = tsv::commonRow("item", itemId);

    auto label = [](std::string_view text, double size, int color) {
        Ref<engine::Label> l = labeltool::newLabel(text, size);
        l->setTextColor(parts::color4(ui::TEXT_COLOR[color]));
        return l;
    };
    // Inside the content node the origin is the card's top left corner and y goes negative
    // downwards, which is why the heights below are subtracted.
    Ref<engine::Node> content = engine::Node::create();
    double iconHeight = 0;
    // The name starts at the margin and is pushed right only if there is an icon: one 200 wide
    // takes 120 at scale 0.6, giving 25 + 120 + 13 = 158.
    double nameX = kDetailMarginX;
    if (Ref<engine::Node> icon = createItem(itemId)) {
        icon->setScale(kDetailIconScale);
        icon->setAnchorPoint({0, 1});
        icon->setPosition(kDetailMarginX, -kDetailMarginY);
        content->addChild(icon);
        // The content size ignores the scale, so it is multiplied in by hand here and in the next
        // line.
        iconHeight = icon->getContentSize().height * kDetailIconScale;
        nameX += icon->getContentSize().width * kDetailIconScale + kDetailGapX;
    }
    Ref<engine::Label> name = label(langtool::getStr(row.get("itemName")), 35, kDetailDark);
    name->setAnchorPoint({0, 1});
    name->setPosition(nameX, -kDetailMarginY);
    content->addChild(name);

    const std::string owned =
        formatText(langtool::getUIStr("sm_propNum"), numberToText(hostItemCount(itemId)));
    Ref<engine::Label> count = label(owned, 20, kDetailGold);
    count->setAnchorPoint({1, 1});
    count->setPosition(kDetailRight, -kDetailMarginY);
    content->addChild(count);
    // An item that cannot be sold (-1 or no price) shows no price.
    if (const double price = row.getNumber("itemPrice", -1); price >= 0) {
        Ref<engine::Label> priceLabel = label(numberToText(price), 20, kDetailGold);
        priceLabel->setAnchorPoint({1, 1});
        // One line below the count, using its measured height: a count 24 high gives -20 - 24 - 8
        // = -52.
        const double priceY = -kDetailMarginY - count->getContentSize().height - kDetailGapY;
        priceLabel->setPosition(kDetailRight, priceY);
        content->addChild(priceLabel);
        Ref<engine::Node> coin = spritetool::create("5_xiaotubiao_yq/yinliang.astc");
        coin->setScale(kDetailCoinScale);
        coin->setAnchorPoint({1, 0.5});
        // Follows the price's width so that the coin stays to its left: a price 50 wide puts the
        // coin's right edge at 335 - 50 - 6.5 = 278.5.
        coin->setPosition(kDetailRight - priceLabel->getContentSize().width - kDetailCoinGap,
                          priceY - priceLabel->getContentSize().height / 2);
        content->addChild(coin);
    }
    const ui::Color dark = ui::TEXT_COLOR[kDetailDark];
    richtext::RichBlock desc = richtext::createWithWidth(
        langtool::getStr(row.get("itemDesc")), 20, kDetailTextWidth, {dark.r, dark.g, dark.b});
    desc.widget->setAnchorPoint({0, 1});
    // Measured from the icon's bottom edge: with an icon 120 high this is -20 - 120 - 28 = -168,
    // and without one -48.
    desc.widget->setPosition(kDetailMarginX, -kDetailMarginY - iconHeight - kDetailDescDrop);
    content->addChild(desc.widget);

    // The width is fixed; the height follows the icon and the wrapped description, so the text
    // must be laid out before this is worked out.
    const engine::Size size{kDetailWidth, iconHeight + desc.size.height + 2 * kDetailMarginY};
    Ref<engine::Sprite> background = createSprite9BG();
    background->setContentSize(size);
    // Background and content share this corner, which puts the middle of the card on its own
    // origin: 360 by 220 gives -180, 110.
    background->setPosition(-size.width / 2, size.height / 2);
    content->setPosition(-size.width / 2, size.height / 2);
    Ref<engine::Node> card = engine::Node::create();
    // Added before the content so that it draws behind it.
    card->addChild(background);
    card->addChild(content);
    parent->addChild(card);
    // The card node is given no size of its own, so its dimensions have to be read from the
    // background.
    return PropDetail{card, background};
}

// Shows the cutRes picture only where the stencilRes picture is opaque enough, centred on the
// parent. Without a parent nothing is created.
Ref<engine::Node> createClip(const Value& params) {
    engine::Node* parent = margs::node(params.get("node"));
    if (!parent) return nullptr;
    Ref<engine::Node> stencil = spritetool::create(params.getString("stencilRes"));
    stencil->setAnchorPoint({0.5, 0.5});
    Ref<engine::ClippingNode> clip = engine::ClippingNode::create(stencil);
    // Makes the stencil's alpha count: parts at or below 0.1 hide the picture. Without a threshold
    // the stencil's whole rectangle would let it through.
    clip->setAlphaThreshold(0.1);
    Ref<engine::ImageView> cut = engine::ImageView::create(params.getString("cutRes"));
    // The same anchor as the stencil's, so both pictures share one centre whatever their sizes.
    cut->setAnchorPoint({0.5, 0.5});
    clip->addChild(cut);
    parent->addChild(clip, static_cast<int>(params.getInt("order", 0)));
    nodeex::alignCenter(*clip, *parent);
    return clip;
}

// Results that are nodes go back wrapped as handles, and functions without a result return an
// empty value.
void addBoxEasy(Table& table) {
    // (text, dedup)
    table.setFunction(kModule, "showTip", [](Args args) {
        const Value text = margs::at(args, 0);
        // A missing text becomes an empty tip.
        return margs::handle(showTip(text.isNil() ? "" : text.toString(),
                                     margs::at(args, 1).truthy() ? Dedup::Yes : Dedup::No));
    });
    table.setFunction(kModule, "showMessageBox",
                      [](Args args) { return margs::handle(showMessageBox(margs::at(args, 0))); });
    // (rewards, closeParent, title, boxType, boxIndex)
    table.setFunction(kModule, "showAwards", [](Args args) {
        return margs::handle(showAwards(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2),
                                        margs::at(args, 3), margs::at(args, 4)));
    });
    table.setFunction(kModule, "showAwards2", [](Args args) {
        return margs::handle(showAwards2(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2),
                                         margs::at(args, 3), margs::at(args, 4)));
    });
    // (itemId, count, {offset})
    table.setFunction(kModule, "showAwardsSmall", [](Args args) {
        // The offset is looked up under its key in the third argument and is zero when absent.
        const engine::Vec2 offset =
            margs::point(margs::at(args, 2).get("offset")).value_or(engine::Vec2{0, 0});
        return margs::handle(showAwardsSmall(margs::at(args, 0), margs::at(args, 1), offset));
    });
    table.setFunction(kModule, "showPaoMaDengNotice", [](Args args) {
        showPaoMaDengNotice(margs::at(args, 0));
        return Value();
    });
    // (view, text)
    table.setFunction(kModule, "showPaoMaDengNoticeInView", [](Args args) {
        showPaoMaDengNoticeInView(margs::node(margs::at(args, 0)), margs::at(args, 1));
        return Value();
    });
    table.setFunction(kModule, "showZDLChange", [](Args args) {
        showZDLChange(margs::at(args, 0));
        return Value();
    });
    // (type, data, node, placeFn, options)
    table.setFunction(kModule, "showTips", [](Args args) {
        // showTips returns a bare pointer, so it is put in a reference first, as a handle is made
        // from one.
        return margs::handle(Ref<engine::Node>(showTips(margs::at(args, 0), margs::at(args, 1),
                                                        margs::node(margs::at(args, 2)),
                                                        margs::at(args, 3), margs::at(args, 4))));
    });
    table.setFunction(kModule, "showPingJiaBox",
                      [](Args args) { return margs::handle(showPingJiaBox(margs::at(args, 0))); });
    table.setFunction(kModule, "createSprite9BG",
                      [](Args) { return margs::handle(createSprite9BG()); });
    // (parent, {battleId, propIdx}): the card and its background.
    table.setFunction(kModule, "showDetailByProp", [](Args args) -> Value {
        const Value params = margs::at(args, 1);
        auto detail = showDetailByProp(margs::node(margs::at(args, 0)), params.get("battleId"),
                                       params.get("propIdx"));
        // A caller gets either nothing or both nodes, never the card alone.
        if (!detail) return Value();
        return makeList({margs::handle(detail->card), margs::handle(detail->background)});
    });
    table.setFunction(kModule, "createClip",
                      [](Args args) { return margs::handle(createClip(margs::at(args, 0))); });
    // Members that nothing calls and that do nothing.
    table.setFunction(kModule, "showItemDetail", [](Args) { return Value(); });
    table.setFunction(kModule, "showCardDetail", [](Args) { return Value(); });
}

}  // namespace uieasy
