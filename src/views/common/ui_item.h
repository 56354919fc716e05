#pragma once
// UIItem: the item widget, a LayoutNodeTemplate cut from "panel_item" of "ui_common_ui". It draws
// one item's icon (background, clipped picture and frame by item type and quality, the count,
// the treasure, gem and weapon variants) with the kit's item drawing (uieasy/item_easy_art.h),
// and adds the class behaviour: redrawing for another item (onReset), the decorations, and the
// list of the nodes it added outside the layout.
//
//     Ref<UIItem> icon = UIItem::create(Value(901), Value(3), makeMap({{"light1", true}}));
//
// Drawing (onReset): the layout's parts are reset, the item row is read, the base picture is
// drawn, then the variant of the type (treasure, gem, weapon) or the ordinary count, and last the
// decorations the options ask for. Every node the widget adds outside the layout is listed as
// added and belongs to the drawing that made it: the next reset and leaving the scene (onExit)
// remove them all, and onExit empties the icon holder too, so a widget can be reset and used
// again. A screen's node given to addSelectedLightFromOther is the screen's and is not listed.
//
// Pictures: the background, the picture and the frame start as a transparent placeholder and
// load in the background (spritetool::loadImage); a load applies only while the widget is alive
// (held weakly) and still shows the drawing that asked for it, so a reset drops the old picture
// before the new one arrives. A missing picture falls back as the kit's drawing says (quality 3,
// the default frame, the missing-icon picture with the id written on it).

#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/label.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/item_easy_widgets.h"
#include "views/common/layout_node_template.h"

class UIItem final : public LayoutNodeTemplate {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_common_ui";
    static constexpr std::string_view NODE_ROOT_NAME = "panel_item";

    static constexpr std::string_view kTransparentPicture = "3_lingsansucai_yq/toumingtupian.astc";
    static constexpr std::string_view kErrorFrame = "common_icon/equip_stencil.astc";
    static constexpr std::string_view kFragmentMask = "common_yq/card_suipian_ditu.astc";
    static constexpr std::string_view kPlainMask = "common_icon/equip_stencil.astc";
    static constexpr std::string_view kGemPlate = "3_lingsansucai_yq/dt_xinxi_bj.astc";
    static constexpr std::string_view kGemLock = "5_xiaotubiao_yq/suo.astc";
    static constexpr std::string_view kGemMark = "5_xiaotubiao_yq/gem_xilian_%s.astc";
    static constexpr double kClipAlphaThreshold = 0.1;
    static constexpr double kBottomFontSize = 29;
    static constexpr engine::Color3B kDarkColour{135, 135, 135};

    // A widget of the item: (item id, count, options record), as onReset takes them.
    static Ref<UIItem> create(const Value& itemId, const Value& count = Value(),
                              const Value& options = Value());

    const char* typeName() const override { return "UIItem"; }

    // Redraws the widget for the item (see the model above); a count or options left out read
    // as 0 and an empty record.
    UIItem& onReset(const Value& itemId, const Value& count = Value(),
                    const Value& options = Value());

    // The decorations, which the options also ask for.
    UIItem& addBgLight();
    UIItem& addRunLight();
    UIItem& addSelected();
    UIItem& addNameAndCountInBottom();
    UIItem& addItemWithFirstDrop();
    // The dark tick mask of that name on the layout, made once; null without a frame.
    engine::Node* addItemDarkTickMask(std::string_view name = "img_tick_bg",
                                      std::string_view picture = "yaan_dayuanjiao");
    // Moves the node (a selection marker that goes from icon to icon; a new one when null) onto
    // the widget at the frame and returns it; null without a frame.
    engine::Node* addSelectedLightFromOther(engine::Node* node = nullptr);
    // Every child and grandchild of the widget in the colour (grey 135 by default), or white.
    void setItemDarkVisible(uieasy::Dark dark, std::optional<engine::Color3B> colour = {});
    // Keeps the screen's detail node; the widget does nothing else with it.
    void enableTouchShowDetail(engine::Node* node) { detailNode_ = WeakRef<engine::Node>(node); }

    const Value& itemId() const { return itemId_; }
    const Value& count() const { return count_; }
    const Value& params() const { return params_; }
    const Value& itemData() const { return itemData_; }
    int64_t itemType() const { return itemType_; }
    engine::ImageView* imgIcon() const { return imgIcon_.lock().get(); }
    engine::Node* detailNode() const { return detailNode_.lock().get(); }
    // The nodes added outside the layout by the current drawing that are still alive.
    std::vector<engine::Node*> addedNodes() const;

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    std::string_view nodeRootName() const override { return NODE_ROOT_NAME; }
    void onUIBeforeInit() override;
    void onCreate(Args args) override;
    void onExit() override;

private:
    // The layout's parts (onInit); all of them or none.
    struct Parts {
        engine::ImageView* bg = nullptr;
        engine::Text* count = nullptr;
        engine::Node* icon = nullptr;
        engine::ImageView* frame = nullptr;
        engine::Widget* baowu = nullptr;
        engine::Text* level = nullptr;
        engine::Widget* bindHero = nullptr;
        engine::Text* bindName = nullptr;
        engine::Widget* baowuInfo = nullptr;
        engine::Text* baowuName = nullptr;
        engine::Node* stars = nullptr;
        engine::Node* bottomInfo = nullptr;
    };
    bool onInit();

    void removeAddedNodes();
    // Adds a node outside the layout, on the widget or one of its nodes, listed as added.
    engine::Node* addOwn(engine::Node& parent, const Ref<engine::Node>& node, int z = 0);
    // The placeholder now, the picture once it loaded, while this drawing lasts.
    void showLater(engine::ImageView& view, std::string picture);
    // A point of a layout node in the widget's space.
    engine::Vec2 inWidget(const engine::Node& node, engine::Vec2 point) const;
    engine::Vec2 framePosition() const;
    // A light of the row at the frame, on the widget at that z; none for a row without one.
    void addLight(uieasy::ItemLight kind, std::string_view name, int z);

    void drawError();
    void drawBase();
    void drawOrdinary();
    void drawTreasure();
    void drawGem();
    void drawWeapon();
    void decorate();

    Parts parts_;
    bool ready_ = false;
    Value itemId_;
    Value count_ = Value(0);
    Value params_;
    uieasy::ItemIconParams options_;
    Value itemData_;
    int64_t itemType_ = 0;
    WeakRef<engine::ImageView> imgIcon_;
    WeakRef<engine::Node> detailNode_;
    std::vector<WeakRef<engine::Node>> added_;
    // The drawing a background load belongs to; every reset starts a new one.
    uint64_t drawing_ = 0;
    engine::Size layoutSize_;
};
