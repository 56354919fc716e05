#pragma once
// TipsNode: the base of the tips nodes that the tips host (tips_entrance.h) shows, each cut from
// a panel of one of the tips' common layout files by LayoutNodeTemplate. A tips node loads
// nothing during construction: its onCreate loads the panel of its case (loadResNode), fills it
// and sizes itself to it (setItemSizeAndPos). It swallows the touches that fall on it, so only
// its own tappable widgets react inside it.
//
// A tips node class registers its maker under the kit's node name of its types
// (uieasy::tipNodeName), and the kit's getTipsAccType makes it from then on:
//
//     const TipNodeRegistration kRegistration{"views.common.tips.tips_item",
//         [](const Value&, const Value& data) { return TipsItem::create(data); }};

#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/label.h"
#include "engine/ui/text.h"
#include "uieasy/tips_easy.h"
#include "views/common/layout_node_template.h"

class TipsNode : public LayoutNodeTemplate {
public:
    const char* typeName() const override { return "TipsNode"; }

    // The node takes the panel's size (uiWidget's), anchored at its centre, the panel centred in
    // it. Nothing without a panel.
    void setItemSizeAndPos();
    // After the panel grew by `added`: every child of the panel moves up by that much, the
    // panel's background "img_bg" is stretched over the grown panel, and the node takes the
    // panel's size as setItemSizeAndPos does.
    void setItemSizeAndPos2(engine::Node& panel, double added);
    // Grows the panel by `added` and lays it out again (setItemSizeAndPos2).
    void growPanel(engine::Node& panel, double added);

    // A label's lines `height` apart (font line height plus the spacing).
    static void setLineHeight(engine::Label& label, double height);
    // Entry n of ui::TEXT_COLOR, and a colour of the design tables, for labels and rich texts.
    static engine::Color4B textColour(int n);
    static engine::Color4B colour4(ui::Color c) { return {c.r, c.g, c.b, c.a}; }
    static engine::Color3B colour3(ui::Color c) { return {c.r, c.g, c.b}; }
    // The text widget of that name among the node's children; null when there is none.
    static engine::Text* textAt(engine::Node& node, std::string_view name);
    // "pub_pvp" with the grade ("Aptitude 16"), the placeholder's place empty without a number;
    // heroAptitude with the hero's grade at star 1.
    static std::string aptitude(const Value& grade);
    static std::string heroAptitude(const Value& heroId);

protected:
    // Nothing loads during construction; the test layer stays off.
    void onUIBeforeInit() override;
};

// Registers a tips node's maker with the kit, once per program, in a static initialiser.
struct TipNodeRegistration {
    TipNodeRegistration(std::string_view nodeName, uieasy::TipNodeMaker maker) {
        uieasy::registerTipNode(nodeName, std::move(maker));
    }
};
