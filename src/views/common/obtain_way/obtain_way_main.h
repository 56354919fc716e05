#pragma once
// ObtainWayMain ("common.obtain_way.obtain_way_main"): the sources view of the item-source
// panel, created inside it with (item id, params). It shows the current item's sources list, or
// for equipment and skins with a recipe its recipe (style 1) or its missing materials (style
// 2), under a chain of ingredients the player walks down. The synthesize button sends the
// fusion request and plays the synthesis animation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/equip_easy.h"
#include "views/common/obtain_way/drop_item_info.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class TextField;
class Widget;
}  // namespace engine

namespace obtain_way {

// "own/max", the own part in colour 18 when it is short of max (rich-text markup).
std::string countMarkup(int64_t own, int64_t max);

// The recipe picture of a recipe of that many ingredients: normal and disabled.
struct RecipePicture {
    std::string normal;
    std::string disabled;
};
RecipePicture recipePicture(size_t ingredients);

// The sweep target count of a story level for the item; previousNeed is what the previous chain
// item's plan lists for it in `needItems`, when the item was reached through the chain.
int64_t sweepTargetCount(const Value& itemId, std::optional<int64_t> previousNeed);

}  // namespace obtain_way

class ObtainWayMain final : public ViewBase {
public:
    static constexpr ResourceFile<ObtainWayMain> RESOURCE_FILENAME{"ui_obtain_way_main"};
    static constexpr std::string_view kViewName = "common.obtain_way.obtain_way_main";
    static constexpr double kFlyStep = 0.15;
    static constexpr double kFlyTime = 0.15;
    static constexpr double kLightTime = 1;

    enum class Style { Recipe = 1, Materials = 2 };

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    engine::Size getBgSize() const;
    engine::Node* bg() const { return imgBg_; }

    // The chain: push an ingredient (cuts back when it is already in the chain); tap a cell.
    void pushChain(const Value& itemId);
    void tapChainCell(size_t index);
    void tapReturn();
    void tapSynth();
    void setStyle(Style style);

    const std::vector<Value>& chain() const { return chain_; }
    const Value& currentItem() const { return chain_.back(); }
    const Value& openedItem() const { return openedItem_; }
    const uieasy::SynthPlan& plan() const { return plan_; }
    Style style() const { return style_; }
    const std::vector<drop_item_info::SourceEntry>& entries() const { return entries_; }
    // A tap on the list's entry of that index.
    void tapEntry(size_t index);

private:
    void showCurrent();
    void showChain();
    void showSources();
    void showRecipe();
    void showMaterials();
    void runEntry(const drop_item_info::SourceEntry& entry);
    void runForm(const drop_item_info::DropForm& form);
    void openLevel(const drop_item_info::SourceEntry& entry);
    void synthesize();
    void playSynthesis();
    void endSynthesis();
    void giveForDeveloper();
    Ref<engine::Widget> sourceRow(const drop_item_info::SourceEntry& entry, size_t index);

    engine::Node* imgBg_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labOwn_ = nullptr;
    engine::ListView* liItems_ = nullptr;
    engine::Widget* panelGet_ = nullptr;
    engine::ListView* liGetWay_ = nullptr;
    engine::Widget* panelSynth_ = nullptr;
    engine::Button* imgBtnSynth_ = nullptr;
    engine::Node* nodeResult_ = nullptr;
    engine::ImageView* imgLight_ = nullptr;
    engine::Text* labResultName_ = nullptr;
    engine::Node* nodeItems_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Widget* panelMaterial_ = nullptr;
    engine::Node* nodeItem_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Button* btnReturn_ = nullptr;
    engine::Button* btnSynth_ = nullptr;
    engine::Button* btnMaterial_ = nullptr;
    engine::Button* btnSynRight_ = nullptr;
    engine::TextField* inputCount_ = nullptr;
    engine::Button* btnGetEquip_ = nullptr;
    engine::Widget* templateUp_ = nullptr;
    engine::Widget* templateGet_ = nullptr;
    engine::Widget* templateSynth_ = nullptr;

    Value openedItem_;
    Value params_;
    std::vector<Value> chain_;
    Style style_ = Style::Recipe;
    uieasy::SynthPlan plan_;
    std::vector<drop_item_info::SourceEntry> entries_;
    bool animating_ = false;
};
