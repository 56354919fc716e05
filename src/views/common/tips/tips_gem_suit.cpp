/*
 * Fills the gem tip in a single pass while the node is being created. The type decides whether a
 * panel is loaded at all, initGem then resolves both ids before it touches the panel, and sizing
 * comes last on every path. Children are found by name, and an absent icon, name or background
 * node is skipped without stopping the rest.
 */
#include "views/common/tips/tips_gem_suit.h"

#include <string>
#include <vector>

#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/gem_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"

namespace {

constexpr std::string_view kBackground = "3_lingsansucai_yq/tips_bj_%s.astc";
constexpr int64_t kInstanceItemSlot = 5;
constexpr int kAttrColour = 1;

const TipNodeRegistration kRegistration{
    TipsGem::kNodeName, [](const Value& type, const Value& data) -> Ref<engine::Node> {
        return TipsGem::create(type, data);
    }};

}  // namespace

Ref<TipsGem> TipsGem::create(const Value& type, const Value& data) {
    return make<TipsGem>({type, data});
}

void TipsGem::onCreate(Args args) {
    const Value type = uieasy::margs::at(args, 0);
    // The && order matters: the panel is loaded only for a matching type, and initGem dereferences
    // uiWidget() at once, so it may run only after a successful load.
    if (type == Value(ui::TIPS_TYPE["gem"]) && loadResNode("panel_gem"))
        initGem(uieasy::margs::at(args, 1));
    setItemSizeAndPos();
}

void TipsGem::initGem(const Value& data) {
    engine::Node& panel = *uiWidget();
    if (!data.isTable()) return;
    const Value itemId = data.get("itemId");
    const Value gemId = data.get("gemId");
    const Value row = itemId.isNil() ? Value() : tsv::commonRow("item", itemId);
    const std::optional<Value> gem = gemId.isNil() ? std::nullopt : uieasy::gemGetOneData(gemId);
    // All checks sit ahead of the first change to the panel, so it is never left half filled. The
    // optional is tested before gem-> is used.
    if (!row.isTable() || !gem || !gem->isTable() || gem->get(kInstanceItemSlot).isNil()) return;
    if (auto* bg = dynamic_cast<engine::ImageView*>(panel.getChildByName("img_bg")))
        bg->loadTexture(formatText(kBackground, row.get("itemQuality")),
                        engine::PictureSource::File);
    if (engine::Node* holder = panel.getChildByName("node_icon")) {
        // Clearing first keeps a repeated fill from stacking a second icon on the old one.
        holder->removeAllChildren();
        uieasy::ItemIconParams params;
        params.showHero = true;
        if (Ref<engine::Node> icon = uieasy::createItem(itemId, gemId, Value(0), params)) {
            icon->setScale(kIconScale);
            holder->addChild(icon);
        }
    }
    if (auto* name = dynamic_cast<engine::Text*>(panel.getChildByName("lab_name"))) {
        // Name and colour come from the same lookup; without a result the label keeps the layout's
        // text and colour.
        if (const std::optional<uieasy::GemUIRes> res = uieasy::getGemUIRes(gemId)) {
            name->setString(res->name);
            name->setTextColor(colour4(res->color));
        }
    }
    // Label names count from 1, so lab_name_1 pairs with lab_value_1. Without node_base the list
    // stays empty.
    std::vector<uieasy::GemBaseLabels> base;
    if (engine::Node* node = panel.getChildByName("node_base"))
        for (int i = 1; i <= 2; ++i)
            base.push_back({node->getChildByName("lab_name_" + std::to_string(i)),
                            node->getChildByName("lab_value_" + std::to_string(i)), nullptr});
    // An extra attribute has one label for the whole line, hence the two null fields.
    std::vector<uieasy::GemExtraLabels> extra;
    if (engine::Node* node = panel.getChildByName("node_xl"))
        for (int i = 1; i <= kExtraLines; ++i)
            extra.push_back({node->getChildByName("lab_" + std::to_string(i)), nullptr, nullptr});
    uieasy::GemLabelStyle style;
    style.fontSize = kAttrFontSize;
    // Both colours are the same entry, so these two settings do not set inactive lines apart.
    style.defColor = ui::TEXT_COLOR[kAttrColour];
    style.unActiveColor = ui::TEXT_COLOR[kAttrColour];
    style.xlColorStyle = uieasy::NameColors::Bright;
    uieasy::gemRefreshAttr(gemId, base, extra, style);
}
